// Plain text fields, and HTML fields of runs of text in bold, italic and underline with breaks,
// are laid out and drawn line by line without a document. What they give must be what the
// document gives: the same measured height and width, the same pixels, and in the renderer the
// same screen (plain text with a pixmap only as large as the ink). Other HTML keeps its document
// with its shaped glyphs: it draws what a document made afresh draws.
#include "stage/Container.h"
#include "stage/Renderer.h"
#include "stage/TextField.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QRandomGenerator>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <cmath>

using namespace stage;

namespace {

// Rows of the tables fill this aggregate by position, so a new member belongs at the end: put in
// earlier, it would shift the values of every longer row. A row may stop early and take the
// defaults: {"Time", "7:10 PM", "Roboto", 20} is regular type, left-aligned, unwrapped, in a box
// of 300 by 40.
struct FieldCase {
    const char* name;
    QString text;
    QString font = QStringLiteral("Roboto Condensed");
    double size = 24;
    bool bold = false, italic = false;
    Qt::Alignment align = Qt::AlignLeft;
    bool wrap = false;
    double leading = 0;
    // Width and height in the field's own units, before any scale. The width is also what
    // alignment and wrapping work against.
    QSizeF box{300, 40};
    // An expectation, not a setting: field() never passes it on, and MeasuresAsTheDocument
    // compares it with the way the field chose by itself.
    bool lineByLine = true; // false: the text needs the document
    // Set through html() below rather than in the rows, which can then end at the last member they
    // change.
    bool html = false;      // the text is HTML
};

// GoogleTest prints a case's parameter through this; without it a failure would show the struct's
// raw bytes.
std::ostream& operator<<(std::ostream& os, const FieldCase& c) { return os << c.name; }

// Takes the case by value, so a row of a shared table stays as it is. The change has to take its
// argument by reference, or it would alter a copy that is then dropped.
FieldCase with(FieldCase c, auto&& change) {
    change(c);
    return c;
}

// Stands before the table because objects of one source file are initialised in order, and the
// rows copy this string while the table is built.
const QString kLong = QStringLiteral("Mets at Braves, first pitch seven ten, on the radio and on TV");

// The names become the last part of the test names, so they may hold only letters, digits and
// underscores and must differ within a table. The same name may stand in the HTML table too
// ("Justified", "Small"), as that one is instantiated under another prefix.
const FieldCase kCases[] = {
    {"OneWord", QStringLiteral("Braves")},
    {"Time", QStringLiteral("7:10 PM"), QStringLiteral("Roboto"), 20},
    {"Bold", QStringLiteral("FINAL 5-3"), QStringLiteral("Roboto Condensed"), 28, true},
    {"Italic", QStringLiteral("fly ball, left"), QStringLiteral("Roboto"), 22, false, true},
    {"BoldItalicAccents", QStringLiteral("Ångström Éñe ÿ"), QStringLiteral("Roboto"), 30, true, true},
    {"Centred", QStringLiteral("Mets"), QStringLiteral("Roboto Condensed"), 24, false, false, Qt::AlignHCenter},
    {"Right", QStringLiteral("12"), QStringLiteral("Roboto Condensed"), 36, false, false, Qt::AlignRight},
    {"Justified", kLong, QStringLiteral("Roboto"), 18, false, false, Qt::AlignJustify, true, 0, {200, 120}},
    {"CentredTooWide", kLong, QStringLiteral("Roboto"), 24, false, false, Qt::AlignHCenter, false, 0, {120, 40}},
    {"RightTooWide", kLong, QStringLiteral("Roboto"), 24, false, false, Qt::AlignRight, false, 0, {120, 40}},
    {"Wrapped", kLong, QStringLiteral("Roboto Condensed"), 22, false, false, Qt::AlignLeft, true, 0, {160, 200}},
    {"WrappedCentred", kLong, QStringLiteral("Roboto"), 22, false, false, Qt::AlignHCenter, true, 0, {170, 200}},
    {"WrappedLongWord", QStringLiteral("Supercalifragilisticexpialidocious run"), QStringLiteral("Roboto"), 26,
     false, false, Qt::AlignLeft, true, 0, {90, 300}},
    {"Leading", kLong, QStringLiteral("Roboto Condensed"), 20, false, false, Qt::AlignLeft, true, 5, {180, 200}},
    {"FractionalLeading", QStringLiteral("one\ntwo\nthree"), QStringLiteral("Roboto"), 17, false, false,
     Qt::AlignLeft, false, 2.5, {100, 120}},
    {"NewLines", QStringLiteral("Home\nAway\n\nOff day"), QStringLiteral("Roboto"), 20, false, false,
     Qt::AlignHCenter, false, 0, {140, 140}},
    {"CarriageReturns", QStringLiteral("Home\rAway\r\nOff"), QStringLiteral("Roboto"), 20, false, false,
     Qt::AlignRight, false, 4, {140, 140}},
    {"OnlyABreak", QStringLiteral("\n")},
    {"Spaces", QStringLiteral("  two  spaces  ")},
    {"Tab", QStringLiteral("W\tL\t10")},
    {"CutOffBelow", QStringLiteral("one\ntwo\nthree\nfour"), QStringLiteral("Roboto"), 24, false, false,
     Qt::AlignLeft, false, 0, {100, 40}},
    {"Large", QStringLiteral("Sept"), QStringLiteral("Roboto Condensed"), 70, true, false, Qt::AlignHCenter,
     false, 0, {300, 100}},
    // Large type (over 64 pixels on the device at scale 2, or at both): its outlines are filled
    // in pieces of glyphs apart from each other.
    {"LargeHeader", QStringLiteral("SCHEDULE"), QStringLiteral("Roboto"), 42, true, false, Qt::AlignHCenter, false, 0,
     {448, 56}},
    {"LargeTouchingGlyphs", QStringLiteral("AVA WAVY ____ ———"), QStringLiteral("Roboto"), 42, true, false,
     Qt::AlignHCenter, false, 0, {448, 64}},
    {"LargeGlyphsApartAndTouching", QStringLiteral("Tyr ffi ____ ——— LIV"), QStringLiteral("Roboto"), 44, false, false,
     Qt::AlignLeft, false, 0, {560, 64}},
    {"LargeItalic", QStringLiteral("Ballpark weather"), QStringLiteral("Roboto"), 44, true, true, Qt::AlignHCenter,
     false, 0, {448, 64}},
    {"LargeWrapped", QStringLiteral("Standings of the league today"), QStringLiteral("Roboto"), 40, false, false,
     Qt::AlignHCenter, true, 0, {300, 220}},
    {"LargeJustified", QStringLiteral("Mets at Braves on the radio tonight"), QStringLiteral("Roboto Condensed"), 36,
     false, false, Qt::AlignJustify, true, 3, {260, 260}},
    {"LargeCutOffBelow", QStringLiteral("one\ntwo\nthree"), QStringLiteral("Roboto"), 40, true, false, Qt::AlignRight,
     false, 0, {200, 70}},
    {"LargeTabAndSymbols", QStringLiteral("W\t10 72°F – “rain” …"), QStringLiteral("Roboto"), 44, false, false,
     Qt::AlignLeft, false, 0, {560, 64}},
    {"LargeFractional", QStringLiteral("Your City"), QStringLiteral("Roboto Condensed"), 36.6, true, false,
     Qt::AlignHCenter, false, 0, {277.3, 57.7}},
    {"Small", QStringLiteral("W 3-2 (10)"), QStringLiteral("Roboto"), 11},
    {"FractionalSize", QStringLiteral("ESPN"), QStringLiteral("Roboto"), 18.6},
    {"FractionalBox", QStringLiteral("SNY"), QStringLiteral("Roboto"), 19, false, false, Qt::AlignHCenter, false, 0,
     {77.3, 25.7}},
    {"Symbols", QStringLiteral("Mets – Braves • 72°F “rain” …"), QStringLiteral("Roboto"), 20},
    {"ReachingBeyondTheLine", QStringLiteral("ƒj ÅǺ ſf"), QStringLiteral("Roboto"), 60, false, true, Qt::AlignLeft,
     false, 0, {400, 120}},
    {"CombiningMarks", QStringLiteral("Z\u0351\u0352\u0357\u0358\u0300\u0301\u0302o\u0316\u0317\u0318\u0319"),
     QStringLiteral("Roboto"), 24, false, false, Qt::AlignLeft, false, 0, {300, 60}, false},
    {"RightToLeft", QStringLiteral("מטס abc"), QStringLiteral("Roboto"), 20, false, false, Qt::AlignLeft, false, 0,
     {300, 40}, false},
};

// Marks a row as HTML after its members are filled in, so a row that needs the document can end
// with lineByLine = false and still be HTML.
FieldCase html(FieldCase c) {
    c.html = true;
    return c;
}

// Must come before the table of HTML rows, which copies it during initialisation.
const QString kDescription = QStringLiteral("Players and coaches ran <b>hitting, fielding and base-running</b> "
                                            "stations before the game.");

// HTML as the news feeds' rows show it (titles in bold type, descriptions with bold and italic
// runs), and the forms the reader treats apart: white space, breaks, references, paragraphs.
const FieldCase kHtmlLineCases[] = {
    html({"NewsTitle", QStringLiteral("Dove host 300 Little Leaguers for Saturday clinic"), QStringLiteral("Roboto"), 27,
          true, false, Qt::AlignLeft, true, 0, {440, 74}}),
    html({"NewsDescription", kDescription, QStringLiteral("Roboto"), 21, false, false, Qt::AlignLeft, true, 0,
          {440, 58}}),
    html({"BoldRunsInBoldType", QStringLiteral("<b>Jalen Brooks</b>, <b>Kenji Sato</b> and three teammates"),
          QStringLiteral("Roboto"), 27, true, false, Qt::AlignLeft, true, 0, {300, 120}}),
    html({"ItalicUnderlineNested", QStringLiteral("Fans brought <i>canned food</i> and <u>dry goods</u>, "
                                                  "<b><i>bold <u>all</u></i> three</b>"),
          QStringLiteral("Roboto"), 21, false, false, Qt::AlignLeft, true, 0, {260, 160}}),
    html({"Entities", QStringLiteral("Home &amp; away &lt;final&gt; &quot;W&quot; 5&ndash;3 &#8212; it&#x2019;s "
                                     "&lsquo;&rsquo;&ldquo;&rdquo;&hellip; &bull;&middot;&deg;&copy;&reg;&trade;"
                                     "&nbsp;&eacute;&frac12;&apos;"),
          QStringLiteral("Roboto"), 20, false, false, Qt::AlignLeft, true, 0, {300, 120}}),
    html({"Breaks", QStringLiteral("Home<br>Away<br/><br> Off day <br>"), QStringLiteral("Roboto"), 20, false, false,
          Qt::AlignHCenter, false, 0, {160, 160}}),
    html({"BreaksWithLeading", QStringLiteral("one<br><b>two</b><br>three"), QStringLiteral("Roboto Condensed"), 17,
          false, false, Qt::AlignRight, false, 2.5, {100, 120}}),
    html({"WhiteSpace", QStringLiteral("  two  spaces\n\tand <b> tabs </b> \r\n<i> </i>end&nbsp; &nbsp;  "),
          QStringLiteral("Roboto"), 20, false, false, Qt::AlignRight, false, 0, {360, 40}}),
    html({"LongWordsWrapping", QStringLiteral("Supercalifragilistic<b>expialidocious</b> run <i>Wwwwwwwwwwwwwww</i>"),
          QStringLiteral("Roboto"), 26, false, false, Qt::AlignLeft, true, 0, {90, 400}}),
    html({"Justified", kDescription, QStringLiteral("Roboto Condensed"), 18, false, false, Qt::AlignJustify, true, 0,
          {200, 160}}),
    html({"TooWideUnwrapped", kDescription, QStringLiteral("Roboto"), 21, false, false, Qt::AlignHCenter, false, 0,
          {200, 40}}),
    html({"CutOffBelow", kDescription, QStringLiteral("Roboto"), 24, false, false, Qt::AlignLeft, true, 0,
          {150, 50}}),
    html({"UnendedBold", QStringLiteral("Rain <b>delay"), QStringLiteral("Roboto"), 22}),
    html({"Paragraphs", QStringLiteral("<p style=\"margin-top:0;margin-bottom:0\">First pitch at <i>7:10</i>. </p>"
                                       "<p style=\"margin-top:0;margin-bottom:0\"> Gates <b>open</b><br>early</p>"),
          QStringLiteral("Roboto"), 20, false, false, Qt::AlignLeft, true, 3, {200, 200}}),
    html({"LargeBold", QStringLiteral("<b>Sept</b> 7 <i>away</i>"), QStringLiteral("Roboto"), 44, false, false,
          Qt::AlignHCenter, false, 0, {448, 64}}),
    html({"LargeUnderlined", QStringLiteral("<u>SCORES</u> today"), QStringLiteral("Roboto Condensed"), 40, true,
          false, Qt::AlignLeft, true, 0, {300, 140}}),
    html({"Small", QStringLiteral("W <b>3-2</b> (10)"), QStringLiteral("Roboto"), 11}),
    // Forms the document reads in ways of its own.
    html({"MisNested", QStringLiteral("<b>bold <i>both</b> italic</i>"), QStringLiteral("Roboto"), 22, false, false,
          Qt::AlignLeft, false, 0, {300, 40}, false}),
    html({"ParagraphWithMargins", QStringLiteral("<p>First</p><p>Second</p>"), QStringLiteral("Roboto"), 20, false,
          false, Qt::AlignLeft, false, 0, {300, 100}, false}),
    html({"TextBetweenParagraphs", QStringLiteral("<p style=\"margin-top:0;margin-bottom:0\">a</p>b"),
          QStringLiteral("Roboto"), 20, false, false, Qt::AlignLeft, false, 0, {300, 100}, false}),
    html({"Link", QStringLiteral("Read <a href=\"https://example.org/\">the story</a>"), QStringLiteral("Roboto"), 20,
          false, false, Qt::AlignLeft, false, 0, {300, 40}, false}),
    html({"Windows1252Number", QStringLiteral("5&#150;3"), QStringLiteral("Roboto"), 20, false, false, Qt::AlignLeft,
          false, 0, {300, 40}, false}),
    html({"UnknownName", QStringLiteral("&zwsp;x &notaname; y"), QStringLiteral("Roboto"), 20, false, false,
          Qt::AlignLeft, false, 0, {300, 40}, false}),
    html({"EmSpace", QStringLiteral("a\u2003b"), QStringLiteral("Roboto"), 20, false, false, Qt::AlignLeft, false, 0,
          {300, 40}, false}),
    html({"RightToLeft", QStringLiteral("<b>\u05de\u05d8\u05e1</b> abc"), QStringLiteral("Roboto"), 20, false, false,
          Qt::AlignLeft, false, 0, {300, 40}, false}),
};

// Builds the field each check starts from. All the type settings of the case are passed on, with
// one fixed colour for every case; throughDocument() reads that colour back from the field, so it
// is written only here.
std::shared_ptr<TextField> field(const FieldCase& c) {
    auto made = std::make_shared<TextField>();
    TextField& f = *made;
    TextFormat fmt;
    fmt.font = c.font;
    fmt.size = c.size;
    fmt.bold = c.bold;
    fmt.italic = c.italic;
    fmt.align = c.align;
    fmt.leading = c.leading;
    fmt.color = 0x1a4c8b;
    f.setFormat(fmt);
    f.setBox(c.box.width(), c.box.height());
    f.setWordWrap(c.wrap);
    // The same string means different things to the two setters: "<br>" is a break as HTML and
    // four characters as plain text.
    if (c.html)
        f.setHtmlText(c.text);
    else
        f.setText(c.text);
    return made;
}

// A new QImage's pixels are uninitialised. Without the fill, comparisons would count leftover
// memory as differences, and anyInk() could find ink where nothing was drawn.
QImage canvas(QSize size) {
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

// Both sides of a comparison need the same hints: glyphs or edges smoothed on one side only would
// differ along their outlines though the layout is the same.
void hints(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
}

// Rounded up, so that a box ending within a pixel keeps that pixel: 77.3 by 25.7 units gives 78 by
// 26 pixels at scale 1, and 155 by 52 at scale 2.
QSize pixelsOf(const TextField& f, double scale) {
    return {int(std::ceil(f.boxWidth() * scale)), int(std::ceil(f.boxHeight() * scale))};
}

// The field's box at the scale, drawn by its document as a text pixmap always was.
QImage throughDocument(const TextField& f, double scale) {
    // The canvas is already in device pixels; the painter's scale below brings the document's
    // units up to it. The result can therefore be drawn elsewhere without scaling it again.
    QImage img = canvas(pixelsOf(f, scale));
    QPainter p(&img);
    hints(p);
    p.scale(scale, scale);
    const QRectF box = f.ownBounds();
    // The document draws all its lines, however small the box. The clip cuts what runs over, as in
    // "CutOffBelow", where four lines of 24-pixel type meet a box 40 units high. It is set after
    // the scale, so the box is given in units.
    p.setClipRect(box, Qt::IntersectClip);
    QAbstractTextDocumentLayout::PaintContext pc;
    // A document takes the colour of text that names none from the palette at paint time. The
    // field's colour holds only red, green and blue, so the alpha bits are added: 0x1a4c8b becomes
    // 0xff1a4c8b.
    pc.palette.setColor(QPalette::Text, QColor::fromRgb(QRgb(f.textColor() | 0xff000000u)));
    pc.clip = box;
    // This is the field's own document, so both images come from one set of settings, and a
    // difference lies in the way of drawing rather than in how the case was set up.
    f.layout().documentLayout()->draw(&p, pc);
    return img;
}

// Canvas, hints and scale are those of throughDocument(), and must stay so for the images to be
// comparable. No clip is set here: the box goes to draw() as an argument instead.
QImage throughField(const TextField& f, double scale) {
    QImage img = canvas(pixelsOf(f, scale));
    QPainter p(&img);
    hints(p);
    p.scale(scale, scale);
    f.draw(p, f.ownBounds());
    return img;
}

// Images of different sizes give -1, which fails a check for 0 differences as well as a check for
// more than 0. Otherwise each differing pixel adds one, with no tolerance for close colours.
int differingPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

// Relies on canvas() starting fully transparent: a pixel with any alpha at all was drawn on,
// whatever the text's colour.
bool anyInk(const QImage& img) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y))) return true;
    return false;
}

// Holds no state; each test builds its own field. The parameterised tests run as
// "Fields/TextLines" and "Html/TextLines", so the plain TESTs further down can use the bare suite
// name without clashing with this class.
class TextLines : public ::testing::TestWithParam<FieldCase> {};

// Measures are compared exactly, with no tolerance: the line layout has to round its heights and
// widths just as the document does, since an error of a fraction of a unit already fails.
TEST_P(TextLines, MeasuresAsTheDocument) {
    const FieldCase& c = GetParam();
    const auto made = field(c);
    const TextField& f = *made;
    // For plain text, ink bounds are a second sign of the way taken: empty means the document.
    // "OnlyABreak" expects bounds that aren't empty although it draws nothing, so empty bounds
    // don't mean a text without ink. HTML is left out, as it keeps its whole box.
    if (!c.html) {
        EXPECT_EQ(!f.inkBounds().isEmpty(), c.lineByLine) << "which way the field is laid out";
    }
    EXPECT_EQ(f.laidOutLineByLine(), c.lineByLine) << "which way the field is laid out";
    const QTextDocument& d = f.layout();
    EXPECT_EQ(f.textHeight(), d.size().height());
    // The ideal width is that of the text as laid out, not the width of the box the document was
    // given.
    EXPECT_EQ(f.textWidth(), d.idealWidth());
}

TEST_P(TextLines, DrawsThePixelsOfTheDocument) {
    const auto made = field(GetParam());
    const TextField& f = *made;
    // For HTML the source can't tell whether anything shows, since tags and references are
    // characters too; the document's plain text can.
    const QString shown = GetParam().html ? f.layout().toPlainText() : GetParam().text;
    // The two scales put some type on both sides of the 64-pixel limit: size 42 is 42 pixels, then
    // 84, while size 70 is above it at both.
    for (double scale : {1.0, 2.0}) {
        const QImage want = throughDocument(f, scale);
        // Checks the reference before it is used: if the document drew nothing, two blank images
        // would agree and the case would pass without testing anything. "OnlyABreak" is blank once
        // trimmed, so there the reference has to be blank.
        ASSERT_EQ(anyInk(want), !shown.trimmed().isEmpty()) << "at scale " << scale;
        EXPECT_EQ(differingPixels(throughField(f, scale), want), 0) << "at scale " << scale;
    }
}

// Through the renderer, at a place with fractions of a pixel, at both scales: the screen is
// the document's box pixmap drawn on whole pixels, as before the pixmaps were cut to the ink.
TEST_P(TextLines, RendersTheScreenOfTheWholeBox) {
    for (double scale : {1.0, 2.0}) {
        // A new field for each scale, so nothing kept from drawing at scale 1 can take part at
        // scale 2.
        auto f = field(GetParam());
        // Chosen so that rounding goes both ways: (13.3, 7.6) lands on pixel (13, 8) at scale 1,
        // and at scale 2 (26.6, 15.2) lands on (27, 15).
        f->setX(13.3);
        f->setY(7.6);
        auto root = std::make_shared<Container>();
        root->addChild(f);
        // Leaves room around the box, 16.7 units on the right and 12.4 below, so that ink drawn
        // outside it shows up as a difference instead of falling off the screen.
        const QSize screen(int(std::ceil((f->boxWidth() + 30) * scale)), int(std::ceil((f->boxHeight() + 20) * scale)));
        const QTransform base = QTransform::fromScale(scale, scale);

        QImage got = canvas(screen);
        {
            // The inner block ends the painter before the image is read.
            QPainter p(&got);
            Renderer r;
            r.render(p, *root, base);
            // A new renderer has no pixmap to reuse, so exactly one must be made. This shows that
            // the screen came through a pixmap and not from drawing the text directly.
            EXPECT_EQ(r.lastStats().textsRasterised, 1);
        }
        QImage want = canvas(screen);
        {
            QPainter p(&want);
            // The expected place is the field's origin in device pixels, rounded to the nearest
            // whole one. The painter stays unscaled because the box's image already has the scale
            // in it.
            const QPointF at = base.map(QPointF(f->x(), f->y()));
            p.drawImage(QPoint(int(std::lround(at.x())), int(std::lround(at.y()))), throughDocument(*f, scale));
        }
        EXPECT_EQ(differingPixels(got, want), 0) << "at scale " << scale;
    }
}

INSTANTIATE_TEST_SUITE_P(Fields, TextLines, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });
// Runs the same three tests over the HTML rows; the prefix keeps equal case names in the two
// tables apart.
INSTANTIATE_TEST_SUITE_P(Html, TextLines, ::testing::ValuesIn(kHtmlLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

// HTML that holds no text: nothing to measure or draw, as its document is empty; a break is text.
// Mixes of the pieces the reader treats apart (white space at every place, tags around it, breaks,
// references, paragraphs), in varied type, boxes and alignments, from a fixed seed: every mix is
// laid out line by line and gives the document's measures and pixels.
TEST(TextLines, HtmlMixesGiveTheDocumentsMeasuresAndPixels) {
    // There are 18 pieces. A pick below 18 adds one of them; the four picks above that steer the
    // tags.
    const QString pieces[] = {QStringLiteral("Mets"), QStringLiteral("win"), QStringLiteral(" "), QStringLiteral("  "),
                              QStringLiteral("\n"), QStringLiteral("\t"), QStringLiteral("<br>"), QStringLiteral("<br/>"),
                              QStringLiteral("&amp;"), QStringLiteral("&nbsp;"), QStringLiteral("&rsquo;"),
                              QStringLiteral("&#8212;"), QStringLiteral("Supercalifragilistic"), QStringLiteral(","),
                              QStringLiteral("5-3"), QStringLiteral("\u00e9"), QStringLiteral("ffi"), QStringLiteral("W")};
    const char looks[] = {'b', 'i', 'u'};
    const Qt::Alignment aligns[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
    // The margins are zero because paragraphs with margins go to the document, as
    // "ParagraphWithMargins" expects, and this test demands line layout for every mix.
    const QString paragraph = QStringLiteral("<p style=\"margin-top:0;margin-bottom:0\">");
    // Every choice below draws from this one sequence, so adding a piece or a draw changes all the
    // mixes after it. A failure is best identified by the HTML in its message, not by the number
    // of the mix.
    QRandomGenerator random(24);
    for (int mix = 0; mix < 300; ++mix) {
        const bool paragraphs = random.bounded(3) == 0;
        QString html = paragraphs ? paragraph : QString();
        // The tags now open, innermost last. Closing from the back keeps them properly nested;
        // crossed tags, as in "MisNested", would need the document.
        std::vector<char> open;
        for (int n = random.bounded(1, 20); n > 0; --n) {
            // Runs from 0 to 21: below 18 a piece, 18 closes a tag, 19 starts a new paragraph, 20
            // and 21 open a tag. When 18 finds no tag open, or 19 isn't allowed, the pick opens a
            // tag as well.
            const int pick = random.bounded(int(std::size(pieces)) + 4);
            if (pick < int(std::size(pieces))) {
                html += pieces[pick];
            } else if (pick == int(std::size(pieces)) && !open.empty()) {
                html += QStringLiteral("</%1>").arg(QChar(open.back()));
                open.pop_back();
            } else if (pick == int(std::size(pieces)) + 1 && paragraphs && open.empty()) {
                // Done only with no tag open, so that no run crosses a paragraph's end. The "x"
                // gives the paragraph visible text whatever white space came before, and the next
                // one opens at once, since text between paragraphs goes to the document.
                html += QStringLiteral("x</p>") + paragraph;
            } else {
                open.push_back(looks[random.bounded(3)]);
                html += QStringLiteral("<%1>").arg(QChar(open.back()));
            }
        }
        // Closes what is left, innermost first, before the last paragraph ends.
        for (; !open.empty(); open.pop_back()) html += QStringLiteral("</%1>").arg(QChar(open.back()));
        if (paragraphs) html += QStringLiteral("y</p>");

        // Sizes run from 12 to 41, and boxes from 60 to 459 wide and 20 to 219 high, so many mixes
        // wrap, run over or are cut off. Two in three wrap; the leading is 0 in two of three and
        // otherwise a whole number from 0 to 4.
        FieldCase c{"Mix", html, random.bounded(2) ? QStringLiteral("Roboto") : QStringLiteral("Roboto Condensed"),
                    double(12 + random.bounded(30)), random.bounded(2) == 0, random.bounded(4) == 0,
                    aligns[random.bounded(4)], random.bounded(3) != 0, random.bounded(3) ? 0.0 : double(random.bounded(5)),
                    QSizeF(60 + random.bounded(400), 20 + random.bounded(200))};
        c.html = true;
        const auto f = field(c);
        const std::string what = html.toStdString();
        // Stops the whole test at the first mix that went to the document: its measures and pixels
        // would then be compared with themselves and prove nothing.
        ASSERT_TRUE(f->laidOutLineByLine()) << what;
        const QTextDocument& d = f->layout();
        EXPECT_EQ(f->showsNothing(), d.isEmpty()) << what;
        // An empty document still has the height of one line, while a field that shows nothing
        // measures 0, so the two are compared only when there is text. A mix of nothing but spaces
        // and tags outside paragraphs gets here empty.
        EXPECT_EQ(f->textHeight(), d.isEmpty() ? 0 : d.size().height()) << what;
        EXPECT_EQ(f->textWidth(), d.isEmpty() ? 0 : d.idealWidth()) << what;
        for (double scale : {1.0, 2.0})
            EXPECT_EQ(differingPixels(throughField(*f, scale), throughDocument(*f, scale)), 0) << what << " at scale " << scale;
    }
}

TEST(TextLines, HtmlWithoutTextShowsNothing) {
    // White space collapses in HTML, so spaces, line ends and tabs count as no text, inside tags
    // or between them.
    for (const char* html : {"", " ", "<b></b>", "<b> </b>\n<i>\t</i>"}) {
        // Only the text is replaced; the bold 27-pixel type and the wrapping box of the first row
        // stay, so the zeros below come from the text and not from an empty format.
        const auto f = field(with(kHtmlLineCases[0], [&](FieldCase& c) { c.text = QString::fromUtf8(html); }));
        EXPECT_TRUE(f->laidOutLineByLine()) << html;
        EXPECT_TRUE(f->showsNothing()) << html;
        EXPECT_TRUE(f->layout().isEmpty()) << html;
        EXPECT_EQ(f->textHeight(), 0) << html;
        EXPECT_EQ(f->textWidth(), 0) << html;
        EXPECT_FALSE(anyInk(throughField(*f, 1))) << html;
    }
    // The opposite case: a lone break draws no ink either, yet it counts as text and takes the
    // document's height instead of 0.
    const auto br = field(with(kHtmlLineCases[0], [](FieldCase& c) { c.text = QStringLiteral("<br>"); }));
    EXPECT_FALSE(br->showsNothing());
    EXPECT_EQ(br->textHeight(), br->layout().size().height());
}

// Checked against 0 and not against the document, which would give an empty text the height of a
// line.
TEST(TextLines, EmptyTextMeasuresNothingAndDrawsNothing) {
    const auto f = field({"Empty", QString()});
    EXPECT_EQ(f->textHeight(), 0);
    EXPECT_EQ(f->textWidth(), 0);
    EXPECT_FALSE(anyInk(throughField(*f, 1)));
}

TEST(TextLines, ChangesAreLaidOutAnew) {
    const auto made = field({"Changing", QStringLiteral("one")});
    TextField& f = *made;
    // Reading the measures here has the first text laid out before anything changes, so the checks
    // below would catch a layout kept too long.
    const double oneLine = f.textHeight();
    const double narrow = f.textWidth();
    f.setText(QStringLiteral("one\ntwo"));
    EXPECT_EQ(f.textHeight(), f.layout().size().height());
    EXPECT_GT(f.textHeight(), oneLine);
    // Changes the type alone: the size goes from the default 24 to 48 while the text stays, so the
    // greater width can only come from a new layout.
    TextFormat larger = f.format();
    larger.size = 48;
    f.setFormat(larger);
    EXPECT_GT(f.textWidth(), narrow);
    EXPECT_EQ(f.textWidth(), f.layout().idealWidth());
    f.setText(QStringLiteral("מטס")); // now through the document
    // The field was laid out by lines until now, so this also checks that the old ink bounds are
    // gone after the switch.
    EXPECT_TRUE(f.inkBounds().isEmpty());
    EXPECT_EQ(f.textHeight(), f.layout().size().height());
}

// ---- HTML: the field's kept document against one made afresh, in the field's colour ----

struct HtmlCase {
    const char* name;
    QString html;
    // Wraps unless told otherwise, the reverse of FieldCase.
    bool wrap = true;
    Qt::Alignment align = Qt::AlignLeft;
    QSizeF box{260, 160};
};

std::ostream& operator<<(std::ostream& os, const HtmlCase& c) { return os << c.name; }

// The rows don't say which way each is laid out: the test asks only for pixels and empty ink
// bounds, which have to hold either way.
const HtmlCase kHtmlCases[] = {
    {"Title", QStringLiteral("<b>Mets take the opener</b> in Atlanta")},
    {"Paragraphs", QStringLiteral("<p>First pitch at <i>7:10</i>.</p><p>Gates open an hour before.</p>")},
    {"BreaksAndEntities", QStringLiteral("Home &amp; away<br>W&nbsp;5&ndash;3<br/>&lt;final&gt;"), false,
     Qt::AlignHCenter},
    {"LinkInTheFieldsColour", QStringLiteral("Read <a href=\"https://example.org/\">the story</a> <u>now</u>"), true,
     Qt::AlignRight},
    {"LongWrapped", QStringLiteral("<p>A long description that runs over several lines of the list's row, "
                                   "with <b>bold</b> and <i>italic</i> words along the way.</p>"),
     true, Qt::AlignLeft, {180, 220}},
};

// Sets neither bold, italic nor leading, and a whole size. throughFreshDocument() carries over
// none of those three and cuts the size to a whole number, so a case using them would need both
// functions extended.
std::shared_ptr<TextField> htmlField(const HtmlCase& c) {
    auto f = std::make_shared<TextField>();
    TextFormat fmt;
    fmt.font = QStringLiteral("Roboto");
    fmt.size = 20;
    fmt.align = c.align;
    fmt.color = 0x8b1a4c;
    f->setFormat(fmt);
    f->setBox(c.box.width(), c.box.height());
    f->setWordWrap(c.wrap);
    f->setHtmlText(c.html);
    return f;
}

// Builds its document from the field's public settings and never asks for layout(), so a stale or
// wrongly set document inside the field can't slip into the expected image.
QImage throughFreshDocument(const TextField& f, double scale) {
    QTextDocument d;
    // A QTextDocument has a margin of its own by default, which would move the text away from the
    // box's corner.
    d.setDocumentMargin(0);
    QFont font(f.format().font);
    font.setPixelSize(int(f.format().size));
    d.setDefaultFont(font);
    QTextOption option;
    option.setAlignment(f.format().align);
    option.setWrapMode(f.wordWrap() ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    d.setDefaultTextOption(option);
    const QColor color = QColor::fromRgb(QRgb(f.textColor() | 0xff000000u));
    // Has to come before setHtml(): a default style sheet applies only to HTML set after it. It
    // gives links the field's colour, here #8b1a4c, and no underline, where they would otherwise
    // take the palette's link colour.
    d.setDefaultStyleSheet(QStringLiteral("a { text-decoration: none; color: %1; }").arg(color.name()));
    d.setHtml(f.htmlText());
    // Without a width the document has nothing to wrap in and nothing to centre or right-align
    // against.
    d.setTextWidth(f.boxWidth());
    QImage img = canvas(pixelsOf(f, scale));
    QPainter p(&img);
    hints(p);
    p.scale(scale, scale);
    p.setClipRect(f.ownBounds(), Qt::IntersectClip);
    QAbstractTextDocumentLayout::PaintContext pc;
    pc.palette.setColor(QPalette::Text, color);
    pc.clip = f.ownBounds();
    d.documentLayout()->draw(&p, pc);
    return img;
}

class HtmlText : public ::testing::TestWithParam<HtmlCase> {};

// One field serves both scales and is drawn twice at each, so a draw that leaves something changed
// in the field shows up in the next one.
TEST_P(HtmlText, DrawsWhatAFreshDocumentDraws) {
    const auto f = htmlField(GetParam());
    EXPECT_TRUE(f->inkBounds().isEmpty()) << "HTML keeps its whole box";
    for (double scale : {1.0, 2.0}) {
        const QImage want = throughFreshDocument(*f, scale);
        ASSERT_TRUE(anyInk(want));
        EXPECT_EQ(differingPixels(throughField(*f, scale), want), 0) << "at scale " << scale;
        EXPECT_EQ(differingPixels(throughField(*f, scale), want), 0) << "drawn again at scale " << scale;
    }
}

INSTANTIATE_TEST_SUITE_P(Fields, HtmlText, ::testing::ValuesIn(kHtmlCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HtmlText, NewHtmlIsDrawnAnew) {
    const auto f = htmlField(kHtmlCases[0]);
    // Drawn before the change, so that whatever the field keeps for drawing the old HTML exists
    // and would show if it were used again.
    const QImage first = throughField(*f, 1);
    f->setHtmlText(QStringLiteral("<i>Rain delay</i>"));
    const QImage second = throughField(*f, 1);
    // The box is unchanged, so the images have one size and the count is of pixels. This alone
    // shows only that something changed; the comparison after it shows that the new HTML is what
    // was drawn.
    EXPECT_GT(differingPixels(first, second), 0);
    EXPECT_EQ(differingPixels(second, throughFreshDocument(*f, 1)), 0);
}

} // namespace
