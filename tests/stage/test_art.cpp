// The art loader and the symbol library: designed symbols built with their named parts and
// frames, code classes bound to symbols, unknown names, and broken files failing loudly.
#include "stage/Button.h"
#include "stage/Clip.h"
#include "stage/Picture.h"
#include "stage/Runtime.h"
#include "stage/Shape.h"
#include "stage/SymbolLibrary.h"
#include "stage/TextField.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace stage;

namespace {

// DUGBY_FIXTURES has to expand to a string literal, since it is joined to "/art" as adjacent
// literals at compile time.
const QString kFixtureArt = QStringLiteral(DUGBY_FIXTURES "/art");

// Records what its set-up saw.
class BoundClip : public Clip {
public:
    QString captionSeen, nameSeen;
    // Starts at -1 so that a set-up that never ran can't be taken for one that saw a real
    // position.
    double xSeen = -1;
    int setUps = 0;

protected:
    void setUp() override {
        // A count and not a flag: a set-up run twice, say once on creation and once on placement,
        // shows as 2.
        ++setUps;
        // The lookup may find nothing: the same class is also registered as "CodeOnly", which has
        // no designed parts, and then captionSeen stays empty.
        if (auto t = child<TextField>("caption")) captionSeen = t->text();
        // Name and position are copied here because the tests ask what was known at this moment.
        // Read after creation, they would not show whether placement came before or after set-up.
        nameSeen = name();
        xSeen = x();
    }
};

// GoogleTest makes a new fixture object for each test, so the runtime and its symbol library start
// afresh and names registered by one test don't clash with the next.
class ArtTest : public ::testing::Test {
protected:
    void SetUp() override {
        // "Bound" is also designed in the fixture art, so creating it has to give an object of
        // this class that holds the designed parts.
        library().registerClass<BoundClip>("Bound");
        library().loadArt(kFixtureArt);
    }
    SymbolLibrary& library() { return runtime.symbols(); }
    std::shared_ptr<Clip> make(const QString& name) {
        auto c = library().createAs<Clip>(name);
        // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that
        // returns a value. A null clip is therefore handed back, and callers must check it before
        // they use it.
        EXPECT_TRUE(c) << name.toStdString();
        return c;
    }
    Runtime runtime;
};

TEST_F(ArtTest, GridMakesNamedCellsAndTextsInPlaceAndInOrder) {
    auto month = make("Month");
    ASSERT_TRUE(month);
    EXPECT_EQ(month->className(), "Month");
    EXPECT_EQ(month->currentFrame(), 1);
    // One header, then 6 weeks of 7 cells (42), then one text for each cell (42): 85 direct
    // children, with the texts beside the cells and not inside them.
    ASSERT_EQ(month->numChildren(), 1 + 42 + 42);
    const QStringList days = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};
    for (int week = 1; week <= 6; ++week) {
        for (int d = 0; d < 7; ++d) {
            const QString cell = days[d] + QString::number(week);
            SCOPED_TRACE(cell.toStdString());
            auto c = month->child<Clip>(cell);
            ASSERT_TRUE(c);
            EXPECT_EQ(c->className(), "DayCell");
            // Columns are 90 apart from x = 5 and rows 100 apart from y = 200. For "wed3", d = 3
            // and week = 3, so the cell is at (5 + 270, 200 + 200) = (275, 400) and its text,
            // shifted by (4, 2), at (279, 402).
            EXPECT_DOUBLE_EQ(c->x(), 5 + d * 90);
            EXPECT_DOUBLE_EQ(c->y(), 200 + (week - 1) * 100);
            EXPECT_TRUE(c->child<Shape>("box"));
            auto t = month->child<TextField>(cell + "dateH");
            ASSERT_TRUE(t);
            // The text holds the day without the week number, while the name holds both:
            // "tue4dateH" reads "tue".
            EXPECT_EQ(t->text(), days[d]);
            EXPECT_DOUBLE_EQ(t->x(), 5 + d * 90 + 4);
            EXPECT_DOUBLE_EQ(t->y(), 200 + (week - 1) * 100 + 2);
            // Texts of the second grid stack above every cell of the first.
            EXPECT_GT(month->childIndex(t.get()), month->childIndex(month->childByName("sat6").get()));
        }
    }
    EXPECT_EQ(month->childIndex(month->childByName("header1").get()), 0);
}

TEST_F(ArtTest, TextFieldsTakeTheirFormatBoxAndFlags) {
    auto month = make("Month");
    ASSERT_TRUE(month);
    // One cell from the middle of the grid stands for the repeated texts: its format has to come
    // through the grid's repetition as it would for a single text.
    auto date = month->child<TextField>("wed3dateH");
    ASSERT_TRUE(date);
    EXPECT_DOUBLE_EQ(date->format().size, 20);
    EXPECT_TRUE(date->format().bold);
    EXPECT_EQ(date->textColor(), 0x0b2545u);
    EXPECT_EQ(date->format().align, Qt::AlignRight);
    EXPECT_DOUBLE_EQ(date->boxWidth(), 40);
    EXPECT_DOUBLE_EQ(date->boxHeight(), 24);
    // Checked off here and on for "month1" below, so a loader that ignored the flag or gave every
    // text the same value would fail one of the two.
    EXPECT_FALSE(date->mouseEnabled());

    auto label = month->child<Clip>("header1");
    ASSERT_TRUE(label);
    auto inner = label->child<Clip>("aprLB");
    ASSERT_TRUE(inner);
    auto monthText = inner->child<TextField>("month1");
    auto yearText = inner->child<TextField>("year1");
    ASSERT_TRUE(monthText && yearText);
    EXPECT_EQ(monthText->format().font, "DejaVu Sans");
    EXPECT_TRUE(monthText->wordWrap());
    EXPECT_TRUE(monthText->multiline());
    EXPECT_EQ(monthText->text(), "April");
    EXPECT_TRUE(monthText->mouseEnabled());
    EXPECT_TRUE(yearText->isHtml());
    // htmlText gives the markup back with its tags, so the source must be kept and not just the
    // plain text drawn from it.
    EXPECT_EQ(yearText->htmlText(), "<b>2024</b>");
    EXPECT_TRUE(yearText->format().italic);
}

TEST_F(ArtTest, PartsComeAndGoWithTheirFrameSpans) {
    auto pages = make("Pages");
    ASSERT_TRUE(pages);
    EXPECT_EQ(pages->totalFrames(), 4);
    // Labels resolve to frame numbers counted from 1, the same numbers gotoAndStop takes.
    EXPECT_EQ(pages->frameOfLabel("start"), 1);
    EXPECT_EQ(pages->frameOfLabel("news"), 3);
    EXPECT_FALSE(pages->isPlaying());

    // Lists the children in stacking order, so each comparison below checks both which parts are
    // present and how they are layered.
    auto names = [&] {
        QStringList n;
        for (const auto& c : pages->children()) n << c->name();
        return n;
    };
    EXPECT_EQ(names(), QStringList({"always", "first"}));
    // Holding the pointer keeps the object alive. Were it dropped and built again, the new one
    // could not take the same address and pass the comparison by chance.
    const auto always = pages->childByName("always");

    // Jumps over frame 2. What counts is the parts spanning frame 3, not the frames passed on the
    // way: "first" goes, "middle" and "tail" come.
    pages->gotoAndStop(3);
    EXPECT_EQ(names(), QStringList({"always", "middle", "tail"}));
    EXPECT_EQ(pages->childByName("always"), always); // its span holds both frames: kept
    const auto tail = pages->childByName("tail");

    pages->gotoAndStop(4);
    EXPECT_EQ(names(), QStringList({"always", "tail"}));
    EXPECT_EQ(pages->childByName("tail"), tail);

    // Going back has to build "first" again, since it was dropped on the way to frame 3, and it
    // must come back as an instance of its symbol.
    pages->gotoAndStop(1);
    EXPECT_EQ(names(), QStringList({"always", "first"}));
    EXPECT_EQ(pages->child<Clip>("first")->className(), "DayCell");
}

TEST_F(ArtTest, ButtonsPicturesShapesAndInlineClips) {
    auto looks = make("Looks");
    ASSERT_TRUE(looks);

    auto go = looks->child<Button>("go");
    ASSERT_TRUE(go);
    EXPECT_DOUBLE_EQ(go->x(), 100);
    EXPECT_DOUBLE_EQ(go->y(), 50);
    EXPECT_TRUE(std::dynamic_pointer_cast<Shape>(go->upLook()));
    // The up look is a bare shape, but this look has two parts, so they arrive together in a
    // container.
    auto down = std::dynamic_pointer_cast<Container>(go->downLook());
    ASSERT_TRUE(down);
    ASSERT_EQ(down->numChildren(), 2);
    EXPECT_TRUE(down->child<TextField>("label"));
    ASSERT_TRUE(go->hitArea());
    // The hit area is an object of its own here, so a button that fell back on its up look would
    // fail.
    EXPECT_NE(go->hitArea(), go->upLook());

    auto dot = looks->child<Picture>("dot");
    ASSERT_TRUE(dot);
    EXPECT_EQ(dot->box(), QRectF(0, 0, 40, 30)); // the picture's own size
    EXPECT_DOUBLE_EQ(dot->x(), 5);
    auto big = looks->child<Picture>("bigDot");
    ASSERT_TRUE(big);
    // Twice the natural 40 x 30. The scale of 2 checked below is kept apart from the box: had it
    // been folded in, the box would be 160 wide.
    EXPECT_EQ(big->box(), QRectF(0, 0, 80, 60));
    EXPECT_EQ(big->svg(), dot->svg()); // one renderer per picture file
    EXPECT_DOUBLE_EQ(big->alpha(), 0.5);
    EXPECT_DOUBLE_EQ(big->rotation(), 90);
    EXPECT_DOUBLE_EQ(big->scaleX(), 2);
    EXPECT_FALSE(big->visible());

    auto rule = looks->child<Shape>("rule");
    ASSERT_TRUE(rule);
    EXPECT_FALSE(rule->graphics().empty());
    EXPECT_NEAR(rule->graphics().bounds().width(), 100, 2.5);
    EXPECT_TRUE(looks->child<Shape>("arrow"));

    auto inl = looks->child<Clip>("inline");
    ASSERT_TRUE(inl);
    // A clip written out in place comes from no named symbol, so its class name is empty.
    EXPECT_EQ(inl->className(), "");
    EXPECT_FALSE(inl->mouseChildren());
    EXPECT_EQ(inl->totalFrames(), 2);
    EXPECT_TRUE(inl->childByName("a"));
    // "a" and "b" belong to one frame each, so an inline clip has to swap parts by frame just as a
    // symbol's clip does.
    inl->gotoAndStop(2);
    EXPECT_FALSE(inl->childByName("a"));
    EXPECT_TRUE(inl->childByName("b"));
}

TEST_F(ArtTest, BoundClassSeesItsDesignedPartsAndPlacementInSetUp) {
    // First the symbol is made directly by name, then, through "HoldsBound", as a part of another.
    // Both ways must give the bound class and run its set-up once.
    auto direct = std::dynamic_pointer_cast<BoundClip>(library().create("Bound"));
    ASSERT_TRUE(direct);
    EXPECT_EQ(direct->className(), "Bound");
    EXPECT_EQ(direct->setUps, 1);
    EXPECT_EQ(direct->captionSeen, "designed");

    auto holder = make("HoldsBound");
    ASSERT_TRUE(holder);
    auto inner = holder->child<BoundClip>("inner");
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->setUps, 1);
    EXPECT_EQ(inner->captionSeen, "designed");
    EXPECT_EQ(inner->nameSeen, "inner");
    // 12 was recorded during set-up, so the part had its name and position before setUp ran. The y
    // on the next line is read afterwards and shows just the final placement.
    EXPECT_DOUBLE_EQ(inner->xSeen, 12);
    EXPECT_DOUBLE_EQ(inner->y(), 34);
}

TEST_F(ArtTest, UnknownNamesGiveNullAndCodeOnlyClassesWork) {
    EXPECT_FALSE(library().has("NoSuchSymbol"));
    EXPECT_EQ(library().create("NoSuchSymbol"), nullptr);
    EXPECT_EQ(library().create(""), nullptr);

    // No art designs this name: registering a class is enough for has() and create(), and the clip
    // comes with its class name set, its set-up run and no children.
    library().registerClass<BoundClip>("CodeOnly");
    EXPECT_TRUE(library().has("CodeOnly"));
    auto c = std::dynamic_pointer_cast<BoundClip>(library().create("CodeOnly"));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->className(), "CodeOnly");
    EXPECT_EQ(c->setUps, 1);
    EXPECT_EQ(c->numChildren(), 0);

    // A factory may return null. create() has to pass that on and not put a plain clip in its
    // place.
    library().registerClass("Declines", [] { return std::shared_ptr<Clip>(); });
    EXPECT_EQ(library().create("Declines"), nullptr);
}

TEST_F(ArtTest, ClipsKeepBuildingTheirFramesAfterTheirLibraryIsGone) {
    std::shared_ptr<Clip> pages;
    {
        // A library of its own, so that it can be destroyed at the closing brace while the clip
        // lives on.
        SymbolLibrary own;
        own.loadArt(kFixtureArt);
        pages = own.createAs<Clip>("Pages");
    }
    ASSERT_TRUE(pages);
    pages->gotoAndStop(1);
    // The first entry to frame 2, and so the first build of "middle", happens after the library is
    // destroyed. What a clip needs to build later frames must be owned by the clip or shared with
    // it, never reached through a pointer to the library.
    pages->gotoAndStop(2);
    EXPECT_TRUE(pages->child<TextField>("middle"));
}

TEST_F(ArtTest, TheShippedArtLoads) {
    // Separate from the fixture's library: a symbol declared twice is an error, so a name found in
    // both the shipped and the fixture art would make the load fail.
    SymbolLibrary shipped;
    // The ":/" prefix is Qt's resource system, so this reads the art built into the test binary
    // and not a folder on disk.
    ASSERT_NO_THROW(shipped.loadArt(QStringLiteral(":/art")));
    // The symbol the app starts on.
    EXPECT_TRUE(shipped.has(QStringLiteral("RootTimeline")));
    // Day symbols, which a team file may name, are marked so; pages are not.
    EXPECT_EQ(shipped.role(QStringLiteral("HomeDayBall")), QStringLiteral("day"));
    // QString compares null and empty as equal, so this accepts either. A symbol without a role
    // and a name that doesn't exist give the same answer.
    EXPECT_EQ(shipped.role(QStringLiteral("RootTimeline")), QString());
    EXPECT_EQ(shipped.role(QStringLiteral("NoSuchSymbol")), QString());
}

// A clip's parts as built: each part's name and class, nested parts in brackets, "*" after a
// clip that plays.
QString shapeOf(const DisplayObject& o) {
    // An unnamed clip begins with a bare colon. A playing one that holds a shape "g" and a text
    // "t" reads ":clip*[g:shape t:text]".
    QString s = o.name() + u':' + QLatin1String(DisplayObject::typeName(o.type()));
    if (const auto* clip = dynamic_cast<const Clip*>(&o); clip && clip->isPlaying()) s += u'*';
    // Brackets appear just for a container with children, so an empty clip and a plain part are
    // written without them.
    if (const auto* c = dynamic_cast<const Container*>(&o); c && c->numChildren()) {
        QStringList parts;
        for (const auto& child : c->children()) parts << shapeOf(*child);
        s += u'[' + parts.join(u' ') + u']';
    }
    return s;
}

// The symbol text starts inside the opening tag, after class="A". Each case can thus add
// attributes such as frames="2" and must write the closing ">" itself.
struct BuiltCase {
    const char* what;
    const char* symbol; // the body of <symbol class="A" ...>
    const char* built;  // shapeOf the made clip
    const char* atLast; // shapeOf it after a go-to to its last frame
};

// Clips of one frame have their parts built at once, clips of several as their frames are
// entered: either way a symbol gives the parts of its first frame in designed order, plays or
// stays as designed, and keeps them through its frame entries.
TEST_F(ArtTest, ClipsHoldTheirFirstFramesPartsInDesignedOrder) {
    const BuiltCase cases[] = {
        {"one frame", ">\n<rect name=\"g\" w=\"1\" fill=\"#000000\"/><text name=\"t\">x</text>"
                      "<clip name=\"c\" symbol=\"DayCell\"/><picture name=\"p\" file=\"pictures/dot.svg\"/>",
         ":clip*[g:shape t:text c:clip*[box:shape] p:picture]", ":clip[g:shape t:text c:clip*[box:shape] p:picture]"},
        {"one frame, stopped", " stopped=\"true\">\n<rect name=\"g\" w=\"1\" fill=\"#000000\"/>"
                               "<clip name=\"in\" stopped=\"true\"><text name=\"t\">x</text></clip>",
         ":clip[g:shape in:clip[t:text]]", ":clip[g:shape in:clip[t:text]]"},
        {"nested clips of one frame and of two", ">\n<clip name=\"one\"><clip name=\"two\" frames=\"2\">"
                                                 "<rect name=\"a\" frame=\"1\" w=\"1\" fill=\"#000000\"/>"
                                                 "<rect name=\"b\" frame=\"2\" w=\"1\" fill=\"#000000\"/></clip>"
                                                 "<rect name=\"after\" w=\"1\" fill=\"#000000\"/></clip>",
         ":clip*[one:clip*[two:clip*[a:shape] after:shape]]", ":clip[one:clip*[two:clip*[a:shape] after:shape]]"},
        {"two frames", " frames=\"2\" stopped=\"true\">\n<rect name=\"both\" w=\"1\" fill=\"#000000\"/>"
                       "<rect name=\"first\" frame=\"1\" w=\"1\" fill=\"#000000\"/>"
                       "<rect name=\"second\" frame=\"2\" w=\"1\" fill=\"#000000\"/>",
         ":clip[both:shape first:shape]", ":clip[both:shape second:shape]"},
        {"two frames, the second adding nothing", " frames=\"2\" stopped=\"true\">\n"
                                                  "<rect name=\"both\" w=\"1\" fill=\"#000000\"/>"
                                                  "<rect name=\"first\" frame=\"1\" w=\"1\" fill=\"#000000\"/>",
         ":clip[both:shape first:shape]", ":clip[both:shape]"},
    };
    for (const BuiltCase& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir().mkpath(dir.filePath("pictures")));
        // Picture paths are resolved within the art folder being loaded, so the temporary folder
        // needs its own copy for the case that names it.
        ASSERT_TRUE(QFile::copy(kFixtureArt + "/pictures/dot.svg", dir.filePath("pictures/dot.svg")));
        QFile f(dir.filePath("a.xml"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("<art>\n<symbol class=\"A\"") + c.symbol + "\n</symbol>\n</art>\n");
        // Closing writes out the buffered bytes. Without it, loadArt could read an empty or
        // partial file.
        f.close();
        SymbolLibrary own;
        // The fixture goes first because a case uses its DayCell, and a clip naming an unknown
        // symbol makes the load fail.
        own.loadArt(kFixtureArt);
        own.loadArt(dir.path());
        const auto a = own.createAs<Clip>("A");
        ASSERT_TRUE(a);
        EXPECT_EQ(shapeOf(*a).toStdString(), c.built);
        EXPECT_EQ(a->currentFrame(), 1);
        const auto firstPart = a->children().front();
        // For a clip of one frame this targets the frame already shown, so its parts stay and just
        // its own "*" goes. Nested clips keep theirs, as the stop isn't passed down. With two
        // frames, "first" gives way to "second" or to nothing.
        a->gotoAndStop(a->totalFrames());
        EXPECT_EQ(shapeOf(*a).toStdString(), c.atLast);
        a->gotoAndStop(1);
        EXPECT_EQ(a->children().front(), firstPart); // a part spanning every frame stays itself
    }
}

struct BrokenCase {
    const char* what;
    const char* xml;
    int line;
    const char* says;
};

TEST_F(ArtTest, BrokenFilesFailNamingFileAndLine) {
    const BrokenCase cases[] = {
        {"malformed XML", "<art>\n<symbol class=\"A\">\n<rect w=\"1\" h=\"1\" fill=\"#000000\">\n</symbol>\n</art>\n", 4, ""},
        {"unknown element", "<art>\n<symbol class=\"A\">\n  <rectangle w=\"1\"/>\n</symbol>\n</art>\n", 3, "unknown element <rectangle>"},
        {"unknown attribute", "<art>\n<symbol class=\"A\">\n  <rect w=\"1\" fill=\"#000000\" colour=\"#ffffff\"/>\n</symbol>\n</art>\n", 3, "colour"},
        {"bad alignment", "<art>\n<symbol class=\"A\">\n\n  <text align=\"centre\">x</text>\n</symbol>\n</art>\n", 4, "centre"},
        {"bad colour", "<art>\n<symbol class=\"A\">\n  <circle r=\"3\" fill=\"red\"/>\n</symbol>\n</art>\n", 3, "red"},
        {"bad number", "<art>\n<symbol class=\"A\">\n  <rect w=\"wide\" fill=\"#000000\"/>\n</symbol>\n</art>\n", 3, "wide"},
        {"bad boolean", "<art>\n<symbol class=\"A\">\n  <rect visible=\"yes\" fill=\"#000000\"/>\n</symbol>\n</art>\n", 3, "yes"},
        {"missing picture", "<art>\n<symbol class=\"A\">\n  <picture file=\"pictures/none.svg\"/>\n</symbol>\n</art>\n", 3, "pictures/none.svg"},
        {"picture outside the folder", "<art>\n<symbol class=\"A\">\n  <picture file=\"../x.svg\"/>\n</symbol>\n</art>\n", 3, "../x.svg"},
        {"unknown symbol", "<art>\n<symbol class=\"A\">\n  <clip name=\"c\"\n        symbol=\"Ghost\"/>\n</symbol>\n</art>\n", 3, "Ghost"},
        {"symbol holding itself", "<art>\n<symbol class=\"A\">\n  <clip symbol=\"B\"/>\n</symbol>\n<symbol class=\"B\">\n  <clip symbol=\"A\"/>\n</symbol>\n</art>\n", 6, "hold itself"},
        {"symbol declared twice", "<art>\n<symbol class=\"A\"/>\n<symbol class=\"A\"/>\n</art>\n", 3, "twice"},
        {"symbol of the fixture declared again", "<art>\n<symbol class=\"Month\"/>\n</art>\n", 2, "twice"},
        {"span past the last frame", "<art>\n<symbol class=\"A\" frames=\"2\">\n  <rect frame=\"3\" w=\"1\" fill=\"#000000\"/>\n</symbol>\n</art>\n", 3, "last frame"},
        {"shape that draws nothing", "<art>\n<symbol class=\"A\">\n  <rect w=\"1\" h=\"1\"/>\n</symbol>\n</art>\n", 3, "draws nothing"},
        {"button without up look", "<art>\n<symbol class=\"A\">\n  <button>\n    <down><rect w=\"1\" fill=\"#000000\"/></down>\n  </button>\n</symbol>\n</art>\n", 3, "<up>"},
        {"instance with parts", "<art>\n<symbol class=\"A\">\n  <clip symbol=\"Month\">\n    <rect w=\"1\" fill=\"#000000\"/>\n  </clip>\n</symbol>\n</art>\n", 4, "takes no parts"},
        {"not a layout file", "<svg/>\n", 1, "<art>"},
        {"unknown role", "<art>\n<symbol class=\"A\"\n role=\"page\"/>\n</art>\n", 2, "page"},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        QFile f(dir.filePath("broken.xml"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.xml);
        f.close();
        try {
            // Loads into the library that already holds the fixture's symbols. The case that
            // declares "Month" again depends on that, and so does the check that earlier symbols
            // survive.
            library().loadArt(dir.path());
            // Not fatal, so the remaining cases still run after one that was wrongly accepted.
            ADD_FAILURE() << "no ArtError";
        } catch (const ArtError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(dir.filePath("broken.xml").toStdString() + ":" + std::to_string(c.line) + ":"),
                      std::string::npos) << what;
            EXPECT_NE(what.find(c.says), std::string::npos) << what;
        }
        // A broken folder adds nothing and leaves what was loaded before.
        EXPECT_FALSE(library().has("A"));
        EXPECT_TRUE(library().create("Month"));
    }
}

TEST_F(ArtTest, AFolderGivenRelativeToTheWorkingFolderLoads) {
    SymbolLibrary own;
    // The relative path is worked out from the current folder at run time, so the test doesn't
    // depend on where it is started.
    ASSERT_NO_THROW(own.loadArt(QDir::current().relativeFilePath(kFixtureArt)));
    EXPECT_TRUE(own.create("Month"));
}

TEST_F(ArtTest, MissingArtFolderFails) {
    // A missing folder has to throw and not pass for a folder with no art in it.
    EXPECT_THROW(library().loadArt(QStringLiteral("/nonexistent/art")), ArtError);
}

} // namespace
