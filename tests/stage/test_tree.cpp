// Display tree: child order, stage notices, geometry, hit tests, drawing and text.
#include "stage/Bitmap.h"
#include "stage/Button.h"
#include "stage/Clip.h"
#include "stage/Runtime.h"
#include "stage/Shape.h"
#include "stage/Stage.h"
#include "stage/TextField.h"
#include "tests/common/Cases.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <gtest/gtest.h>

#include <map>

using namespace stage;

static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

std::shared_ptr<Container> named(const QString& n) {
    auto c = std::make_shared<Container>();
    c->setName(n);
    return c;
}

std::shared_ptr<Shape> rect(double x, double y, double w, double h, const QString& n = {}) {
    auto s = std::make_shared<Shape>();
    s->setName(n);
    s->graphics().beginFill(0xff0000);
    s->graphics().drawRect(x, y, w, h);
    s->graphics().endFill();
    return s;
}

QStringList names(const Container& c) {
    QStringList out;
    for (const auto& k : c.children()) out << k->name();
    return out;
}

// Records its notices, and what it saw of the stage at that moment.
class Probe : public Container {
public:
    explicit Probe(QStringList* log, QString n) : log_(log) { setName(n); }
    void onStageChanged(bool on) override { *log_ << (on ? "+" : "-") + name() + (onStage() ? "@" : ""); }
    QStringList* log_;
};

} // namespace

TEST(Tree, ChildOrderOperations) {
    Runtime rt;
    auto p = named("p");
    auto a = named("a"), b = named("b"), c = named("c");
    p->addChild(a);
    p->addChild(b);
    p->addChildAt(c, 0);
    EXPECT_EQ(names(*p), QStringList({"c", "a", "b"}));
    p->addChild(c); // already here: to the top
    EXPECT_EQ(names(*p), QStringList({"a", "b", "c"}));
    p->setChildIndex(c.get(), 0);
    EXPECT_EQ(names(*p), QStringList({"c", "a", "b"}));
    p->swapChildren(c.get(), b.get());
    EXPECT_EQ(names(*p), QStringList({"b", "a", "c"}));
    p->addChildAt(named("d"), 99); // clamped to the top
    EXPECT_EQ(p->childIndex(p->childByName("d").get()), 3);
    EXPECT_EQ(p->childByName("a"), a);
    EXPECT_EQ(p->childByName("zz"), nullptr);
    EXPECT_EQ(p->removeChild(a.get()), a);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(p->removeChild(a.get()), nullptr);

    // Re-parenting takes the child from its old parent.
    auto q = named("q");
    q->addChild(b);
    EXPECT_EQ(b->parent(), q.get());
    EXPECT_EQ(names(*p), QStringList({"c", "d"}));

    // No cycles: an ancestor cannot become its own descendant's child.
    p->addChild(q);
    EXPECT_EQ(b->child<Container>("x"), nullptr);
    EXPECT_EQ(std::static_pointer_cast<Container>(b)->addChild(p), nullptr);
    EXPECT_EQ(p->parent(), nullptr);
    EXPECT_TRUE(p->contains(b.get()));
    EXPECT_EQ(findDescendant(*p, "b"), b);
}

TEST(Tree, StageNoticesReachTheWholeSubtree) {
    Runtime rt;
    QStringList log;
    auto top = std::make_shared<Probe>(&log, "top");
    auto mid = std::make_shared<Probe>(&log, "mid");
    auto leaf = std::make_shared<Probe>(&log, "leaf");
    top->addChild(mid);
    mid->addChild(leaf);
    EXPECT_TRUE(log.isEmpty()); // off the stage: no notices

    int heard = 0;
    leaf->addListener(EventType::AddedToStage, {&heard, "h"}, [&](Event& e) {
        EXPECT_EQ(e.target, leaf.get());
        ++heard;
    });
    rt.stage().addChild(top);
    EXPECT_EQ(log, QStringList({"+top@", "+mid@", "+leaf@"}));
    EXPECT_EQ(heard, 1);

    // Moving between two parents on the stage: off, then on again.
    auto other = named("other");
    rt.stage().addChild(other);
    log.clear();
    other->addChild(mid);
    EXPECT_EQ(log, QStringList({"-mid@", "-leaf@", "+mid@", "+leaf@"})); // removal heard while still on
    log.clear();
    rt.stage().removeChild(other.get());
    EXPECT_EQ(log, QStringList({"-mid@", "-leaf@"}));
    EXPECT_FALSE(leaf->onStage());
}

TEST(Tree, NoticeHandlerMayTakeTheSubtreeOffAgain) {
    Runtime rt;
    QStringList log;
    auto top = std::make_shared<Probe>(&log, "top");
    auto leaf = std::make_shared<Probe>(&log, "leaf");
    top->addChild(leaf);
    top->addListener(EventType::AddedToStage, {nullptr, "bounce"},
                     [&](Event&) { rt.stage().removeChild(top.get()); });
    rt.stage().addChild(top);
    // The leaf never heard "added": by its turn the subtree was gone again.
    EXPECT_EQ(log, QStringList({"+top@", "-top@"}));
    EXPECT_EQ(top->parent(), nullptr);
}

// A handler deep in a subtree that is being told "added" takes a part above it away: the
// parts after it that are off the stage by then hear nothing, those still on it hear "added".
struct TakeAwayCase {
    const char* label;
    const char* takenAway; // by a's handler, from its parent
    QStringList log;
    friend void PrintTo(const TakeAwayCase& c, std::ostream* os) { *os << c.label; }
};

class NoticeHandlerTakesAnAncestor : public ::testing::TestWithParam<TakeAwayCase> {};

TEST_P(NoticeHandlerTakesAnAncestor, OnlyPartsStillOnTheStageHearAdded) {
    Runtime rt;
    QStringList log;
    // top: [mid: [a, b: [c]], d]
    auto top = std::make_shared<Probe>(&log, "top");
    auto mid = std::make_shared<Probe>(&log, "mid");
    auto a = std::make_shared<Probe>(&log, "a");
    auto b = std::make_shared<Probe>(&log, "b");
    auto c = std::make_shared<Probe>(&log, "c");
    auto d = std::make_shared<Probe>(&log, "d");
    top->addChild(mid);
    mid->addChild(a);
    mid->addChild(b);
    b->addChild(c);
    top->addChild(d);
    const std::map<QString, std::shared_ptr<Probe>> parts = {{"top", top}, {"mid", mid}, {"b", b}};
    const auto taken = parts.at(GetParam().takenAway);
    a->addListener(EventType::AddedToStage, {nullptr, "take"}, [&](Event&) { taken->parent()->removeChild(taken.get()); });
    rt.stage().addChild(top);
    EXPECT_EQ(log, GetParam().log);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoticeHandlerTakesAnAncestor,
    ::testing::Values(TakeAwayCase{"Sibling", "b", {"+top@", "+mid@", "+a@", "+d@"}},
                      TakeAwayCase{"Parent", "mid", {"+top@", "+mid@", "+a@", "-mid@", "-a@", "+d@"}},
                      TakeAwayCase{"Top", "top", {"+top@", "+mid@", "+a@", "-top@", "-mid@", "-a@"}}),
    cases::ByLabel());

TEST(Tree, TransformsComposeTranslateRotateScale) {
    Runtime rt;
    auto outer = named("outer");
    auto inner = named("inner");
    outer->setPosition(100, 50);
    outer->setRotation(90);
    inner->setPosition(10, 0);
    inner->setScaleX(2);
    outer->addChild(inner);
    rt.stage().addChild(outer);

    // inner (5, 1): scaled (10, 1), moved (20, 1); outer turns it clockwise to (-1, 20) and moves.
    QPointF s = inner->localToStage({5, 1});
    EXPECT_NEAR(s.x(), 99, 1e-9);
    EXPECT_NEAR(s.y(), 70, 1e-9);
    QPointF back = inner->stageToLocal(s);
    EXPECT_NEAR(back.x(), 5, 1e-9);
    EXPECT_NEAR(back.y(), 1, 1e-9);

    // Same matrix as Qt's own calls in this order.
    QTransform q;
    q.translate(100, 50);
    q.rotate(90);
    EXPECT_TRUE(qFuzzyCompare(outer->localTransform(), q));
}

TEST(Tree, BoundsInAnySpaceIncludeHiddenPartsAndIgnoreMasks) {
    Runtime rt;
    auto p = named("p");
    p->setPosition(10, 20);
    p->setScaleX(2);
    auto a = rect(0, 0, 50, 10);
    auto hidden = rect(0, 0, 10, 100);
    hidden->setVisible(false);
    p->addChild(a);
    p->addChild(hidden);
    auto m = rect(0, 0, 5, 5);
    p->addChild(m);
    a->setMask(m);
    rt.stage().addChild(p);

    EXPECT_EQ(p->bounds(p.get()), QRectF(0, 0, 50, 100));
    EXPECT_EQ(p->bounds(nullptr), QRectF(10, 20, 100, 100));
    EXPECT_DOUBLE_EQ(p->width(), 100);
    EXPECT_DOUBLE_EQ(p->height(), 100);
    EXPECT_EQ(a->bounds(hidden.get()), QRectF(0, 0, 50, 10));
    p->setWidth(50);
    EXPECT_DOUBLE_EQ(p->scaleX(), 1);
}

TEST(Tree, PointerTargets) {
    Runtime rt;
    Stage& st = rt.stage();
    // A turned and scaled panel with a button clip, a label over it, and parts below.
    auto panel = named("panel");
    panel->setPosition(200, 200);
    panel->setRotation(90);
    panel->setScaleY(2);
    auto btn = named("btn");
    btn->addChild(rect(0, 0, 100, 20, "face"));
    auto label = std::make_shared<TextField>();
    label->setName("label");
    label->setBox(100, 20);
    panel->addChild(btn);
    panel->addChild(label);
    st.addChild(panel);
    // Panel point (50, 10) is at stage (200 - 20, 250).
    const QPointF onBtn(180, 250);

    EXPECT_EQ(st.pointerTarget(onBtn), label.get());
    label->setMouseEnabled(false); // lets the pointer through to the button beneath
    EXPECT_EQ(st.pointerTarget(onBtn), btn.get()); // a hit on a shape is a hit on its clip
    EXPECT_EQ(st.pointerTarget({150, 250}), nullptr); // beside the scaled panel
    EXPECT_EQ(st.pointerTarget({165, 250}), btn.get()); // y 17.5 in the panel, scaled by 2

    panel->setMouseChildren(false);
    EXPECT_EQ(st.pointerTarget(onBtn), panel.get());
    panel->setMouseEnabled(false);
    EXPECT_EQ(st.pointerTarget(onBtn), nullptr);
    panel->setMouseEnabled(true);
    panel->setMouseChildren(true);

    btn->setVisible(false);
    EXPECT_EQ(st.pointerTarget(onBtn), nullptr);
    btn->setVisible(true);

    // A mask clips hit tests of what it masks; the mask itself takes none.
    auto m = rect(170, 200, 20, 40); // covers stage y 200..240 only
    st.addChild(m);
    btn->setMask(m);
    EXPECT_EQ(st.pointerTarget(onBtn), nullptr);
    EXPECT_EQ(st.pointerTarget({180, 230}), btn.get());
    EXPECT_TRUE(m->isMask());
    btn->setMask(nullptr);
    EXPECT_FALSE(m->isMask());
    EXPECT_EQ(st.pointerTarget({180, 230}), &st); // a shape on the stage: the stage's hit
}

TEST(Tree, ButtonHitAreaAndLooks) {
    Runtime rt;
    auto b = std::make_shared<Button>();
    auto up = rect(0, 0, 40, 40);
    auto down = rect(0, 0, 60, 60);
    auto hit = rect(0, 0, 10, 10);
    hit->setPosition(100, 0);
    b->setUpLook(up);
    b->setDownLook(down);
    b->setPosition(10, 10);
    rt.stage().addChild(b);
    EXPECT_EQ(rt.stage().pointerTarget({30, 30}), b.get()); // default hit area: the up look
    b->setHitArea(hit);
    EXPECT_EQ(rt.stage().pointerTarget({30, 30}), nullptr);
    EXPECT_EQ(rt.stage().pointerTarget({115, 15}), b.get());

    EXPECT_EQ(b->currentLook(), up);
    EXPECT_EQ(b->bounds(nullptr), QRectF(10, 10, 40, 40));
    b->setShowPressed(true);
    EXPECT_EQ(b->currentLook(), down);
    EXPECT_EQ(b->bounds(nullptr), QRectF(10, 10, 60, 60));
}

TEST(Tree, SettersMarkChangesOnlyWhenTheValueChanges) {
    Runtime rt;
    auto o = named("o");
    o->setX(5);
    quint64 before = DisplayObject::changeCounter();
    o->setX(5);
    o->setAlpha(1);
    o->setVisible(true);
    o->setColorTransform(std::nullopt);
    EXPECT_EQ(DisplayObject::changeCounter(), before);
    o->setRotation(30);
    EXPECT_GT(DisplayObject::changeCounter(), before);
}

TEST(Tree, ColorTransformFromColor) {
    auto ct = ColorTransform::fromColor(0x12ab0f);
    EXPECT_EQ(ct.redMultiplier, 0);
    EXPECT_EQ(ct.greenMultiplier, 0);
    EXPECT_EQ(ct.blueMultiplier, 0);
    EXPECT_EQ(ct.alphaMultiplier, 1);
    EXPECT_EQ(ct.redOffset, 0x12);
    EXPECT_EQ(ct.greenOffset, 0xab);
    EXPECT_EQ(ct.blueOffset, 0x0f);
    EXPECT_EQ(ct.alphaOffset, 0);
    EXPECT_EQ(ct.tint(), 0x12ab0fu);
    ct.alphaMultiplier = 0.5;
    EXPECT_EQ(ct.tint(), std::nullopt);
    EXPECT_TRUE(ColorTransform{}.isIdentity());
    EXPECT_EQ(ColorTransform{}.tint(), std::nullopt);
}

TEST(Tree, GraphicsRunsBoundsAndHits) {
    Shape s;
    Graphics& g = s.graphics();
    g.beginFill(0x00ff00, 0.5);
    g.drawRect(10, 10, 20, 20);
    g.drawRoundRect(40, 10, 20, 20, 8, 8);
    g.endFill();
    g.lineStyle(4, 0x0000ff);
    g.moveTo(0, 100);
    g.curveTo(50, 50, 100, 100);
    ASSERT_EQ(g.runs().size(), 2u);
    EXPECT_TRUE(g.runs()[0].filled);
    EXPECT_EQ(g.runs()[0].fill.alpha(), 128);
    EXPECT_FALSE(g.runs()[1].filled);
    EXPECT_EQ(g.runs()[1].lineWidth, 4);
    EXPECT_EQ(s.ownBounds(), QRectF(-2, 10, 104, 92));

    EXPECT_TRUE(s.hitTestLocal({15, 15}));
    EXPECT_FALSE(s.hitTestLocal({35, 15}));     // between the two rectangles
    EXPECT_TRUE(s.hitTestLocal({100, 101}));    // on the line's end
    EXPECT_FALSE(s.hitTestLocal({50, 90}));     // under the curve: a line has no inside
    g.clear();
    EXPECT_TRUE(g.empty());
    EXPECT_TRUE(s.ownBounds().isNull());
}

TEST(Tree, TextFieldPlainAndHtml) {
    Runtime rt;
    TextField t;
    t.setText("a <b>bold</b> & more");
    EXPECT_EQ(t.text(), "a <b>bold</b> & more");
    EXPECT_EQ(t.layout().toPlainText(), "a <b>bold</b> & more");
    EXPECT_FALSE(t.isHtml());

    quint64 rev = t.revision();
    t.setHtmlText("<p>one <b>two</b></p><p>three&amp;</p>");
    EXPECT_GT(t.revision(), rev);
    EXPECT_TRUE(t.isHtml());
    EXPECT_EQ(t.text(), "one two\nthree&");
    rev = t.revision();
    t.setHtmlText("<p>one <b>two</b></p><p>three&amp;</p>");
    EXPECT_EQ(t.revision(), rev);
}

TEST(Tree, TextFieldLayoutIsComplete) {
    Runtime rt;
    TextField t;
    TextFormat f;
    f.size = 20;
    f.bold = true;
    f.color = 0x336699;
    f.align = Qt::AlignHCenter;
    t.setFormat(f);
    t.setBox(300, 30);
    t.setHtmlText("plain <font color=\"#ff0000\">red</font>");
    const QTextDocument& d = t.layout();
    EXPECT_EQ(d.documentMargin(), 0);
    EXPECT_EQ(d.textWidth(), 300);
    EXPECT_EQ(d.defaultFont().family(), "Roboto");
    EXPECT_EQ(d.defaultFont().pixelSize(), 20);
    EXPECT_TRUE(d.defaultFont().bold());
    QTextBlock b = d.begin();
    QList<QColor> colors;
    for (auto it = b.begin(); !it.atEnd(); ++it) colors << it.fragment().charFormat().foreground().color();
    ASSERT_EQ(colors.size(), 2);
    EXPECT_EQ(colors[0], QColor(0x33, 0x66, 0x99));
    EXPECT_EQ(colors[1], QColor(0xff, 0, 0));
    // Centred in the box: the line starts well right of the left edge.
    QTextLine line = b.layout()->lineAt(0);
    ASSERT_TRUE(line.isValid());
    EXPECT_NEAR(line.naturalTextRect().center().x(), 150, 1.5);

    // Word wrap at the box width makes the text taller, and auto size follows it.
    double oneLine = t.textHeight();
    EXPECT_GT(oneLine, 15);
    t.setText("many words that will never fit on a single line of this narrow box at all");
    double unwrapped = t.textHeight();
    EXPECT_GT(t.textWidth(), 300);
    t.setWordWrap(true);
    EXPECT_GT(t.textHeight(), 2 * unwrapped);
    EXPECT_LE(t.textWidth(), 300);
    EXPECT_EQ(t.ownBounds().height(), 30);
    t.setAutoSize(true);
    EXPECT_DOUBLE_EQ(t.ownBounds().height(), t.textHeight());
}

TEST(Tree, HostileHtmlLoadsNothing) {
    Runtime rt;
    TextField t;
    t.setHtmlText("<img src=\"file:///etc/passwd\"><img src=\"/etc/hostname\" width=\"10\" height=\"10\">x");
    EXPECT_EQ(t.text().right(1), "x");
    EXPECT_GE(t.textHeight(), 0);
}

TEST(Tree, BitmapBoundsAndHit) {
    Runtime rt;
    auto b = std::make_shared<Bitmap>(QImage(30, 20, QImage::Format_ARGB32), true);
    b->setPosition(5, 5);
    EXPECT_EQ(b->ownBounds(), QRectF(0, 0, 30, 20));
    EXPECT_TRUE(b->smoothing());
    auto holder = named("holder");
    holder->addChild(b);
    rt.stage().addChild(holder);
    EXPECT_EQ(rt.stage().pointerTarget({10, 10}), holder.get());
    EXPECT_EQ(rt.stage().pointerTarget({40, 10}), nullptr);
}
