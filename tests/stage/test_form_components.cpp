// The form components: the drop-down list (rows, the change notice, opening and closing, text
// formats) and the scroll pane (drag, taps through to the content, scroll bars).
#include "stage/DropDownList.h"
#include "stage/Runtime.h"
#include "stage/ScrollPane.h"
#include "stage/Shape.h"
#include "stage/Stage.h"
#include "stage/SymbolLibrary.h"
#include "stage/TouchScroll.h"

#include <gtest/gtest.h>

using namespace stage;

namespace {

// Builds a drop-down list and a scroll pane from the runtime's symbols, puts them on the stage and
// works them as a user would, through pointer presses, moves and releases. The set-up of each
// fixture fixes sizes and positions, and the tests' tap points and expected numbers are worked out
// from them, so a changed size has to be followed through. State is then read back from the
// component, and notices from what the listeners recorded.
class DropDown : public ::testing::Test {
protected:
    void SetUp() override {
        list = runtime.symbols().createAs<DropDownList>(QStringLiteral("DropDownList"));
        ASSERT_TRUE(list);
        // The field covers x 20 to 220 and y 100 to 160; tapField() and the expected dropdown
        // position rely on these numbers.
        list->setComponentWidth(200);
        list->setFieldHeight(60);
        list->setRowHeight(50);
        list->setRowCount(4);
        list->setPosition(20, 100);
        runtime.stage().addChild(list);
        list->addListener(EventType::Change, {this, "first"}, [this](Event&) { heard << "first"; });
        list->addListener(EventType::Change, {this, "second"}, [this](Event&) { heard << "second"; });
    }
    void tap(QPointF p) {
        runtime.stage().pointerDown(p);
        runtime.stage().pointerUp(p);
    }
    void tapField() { tap({100, 130}); }
    // Gives the middle of a row in stage units, ready for tap(). It needs a dropdown to look in,
    // so the tests open the list first. A row not found gives a point far off the stage, so the
    // tap misses and the test's own checks fail.
    QPointF rowAt(int n) {
        auto row = findDescendant(*list->dropdown(), QStringLiteral("row%1").arg(n));
        return row ? row->bounds(nullptr).center() : QPointF(-1000, -1000);
    }
    void addRows(int n) {
        for (int i = 0; i < n; ++i) list->addItem(QStringLiteral("Row %1").arg(i), QString::number(i));
    }

    Runtime runtime;
    std::shared_ptr<DropDownList> list;
    QStringList heard;
};

TEST_F(DropDown, AddingRowsSendsNoNoticeAndSelectsTheFirst) {
    addRows(3);
    EXPECT_EQ(list->length(), 3);
    EXPECT_EQ(list->selectedIndex(), 0);
    EXPECT_EQ(list->textField()->text(), QStringLiteral("Row 0"));
    // Choosing a row from code is silent as well; the notice belongs to a user's choice.
    list->setSelectedIndex(2);
    EXPECT_TRUE(heard.isEmpty());
}

TEST_F(DropDown, AUsersChoiceNotifiesEveryListenerOnceInOrder) {
    addRows(3);
    tapField();
    ASSERT_TRUE(list->isOpen());
    const auto dropdown = list->dropdown();
    EXPECT_EQ(dropdown->parent(), &runtime.stage());
    EXPECT_DOUBLE_EQ(dropdown->y(), 160); // right under the field
    tap(rowAt(2));
    EXPECT_FALSE(list->isOpen());
    EXPECT_EQ(heard, (QStringList{"first", "second"}));
    EXPECT_EQ(list->selectedItem()->data, QStringLiteral("2"));
    // The row already chosen closes the list and says nothing.
    tapField();
    tap(rowAt(2));
    EXPECT_FALSE(list->isOpen());
    EXPECT_EQ(heard.size(), 2);
}

TEST_F(DropDown, APressElsewhereOrTheFieldAgainClosesIt) {
    addRows(2);
    tapField();
    // Two rows reach down to y 260, so this point lies outside both the field and the rows.
    tap({600, 900});
    EXPECT_FALSE(list->isOpen());
    tapField();
    tapField();
    EXPECT_FALSE(list->isOpen());
    tapField();
    // The open dropdown is a child of the stage, not of the list, so removing the list has to take
    // it away too; hence the count of 0 below.
    runtime.stage().removeChild(list.get());
    EXPECT_FALSE(list->isOpen());
    EXPECT_EQ(runtime.stage().numChildren(), 0);
    EXPECT_TRUE(heard.isEmpty());
}

TEST_F(DropDown, MoreRowsThanShownScrollInsideTheShownRows) {
    addRows(9);
    tapField();
    auto scroll = std::dynamic_pointer_cast<TouchScroll>(list->dropdown()->childByName(QStringLiteral("rows")));
    ASSERT_TRUE(scroll);
    // Nine rows need 450 units, but four rows of 50 show, and the rest has to be reached by
    // scrolling.
    EXPECT_EQ(scroll->maskHeight(), 4 * 50);
    EXPECT_GT(scroll->scrollRange(1), 0);
}

TEST_F(DropDown, OpensAboveTheFieldWhereBelowWouldRunOffTheScreen) {
    // The 640 x 1136 screen shows the stage down to y 1136.
    list->setY(1000);
    addRows(3);
    // The field ends at 1060 and three rows need 150, which would reach 1210, past 1136. The
    // height comes from the rows present, not from the row count of 4.
    list->open();
    ASSERT_TRUE(list->isOpen());
    EXPECT_DOUBLE_EQ(list->dropdown()->y(), 1000 - 150);
}

TEST_F(DropDown, AMissingFontFallsBackToTheBoldDefaultAndAnUnnamedEmbeddedOneShowsNothing) {
    TextFormat f;
    f.font = QStringLiteral("No Such Face ITC");
    f.size = 40;
    list->setListTextFormat(f);
    EXPECT_EQ(list->listTextFormat().font, TextFormat{}.font);
    EXPECT_TRUE(list->listTextFormat().bold);
    TextFormat none;
    none.font.clear();
    list->setFieldTextFormat(none, true);
    addRows(1);
    EXPECT_FALSE(list->fieldTextShown());
    // The field keeps its text even while it is not shown.
    EXPECT_EQ(list->textField()->text(), QStringLiteral("Row 0"));
    list->setFieldTextFormat(none, false);
    EXPECT_TRUE(list->fieldTextShown());
}

class Pane : public ::testing::Test {
protected:
    void SetUp() override {
        pane = runtime.symbols().createAs<ScrollPane>(QStringLiteral("ScrollPane"));
        ASSERT_TRUE(pane);
        pane->setSize(300, 400);
        content = std::make_shared<Container>();
        // The last row ends at 900 + 96 = 996, so a window of 400 leaves 596 to scroll. The rows
        // are as wide as the pane, so there is nothing to scroll sideways.
        for (int i = 0; i < 10; ++i) {
            auto row = std::make_shared<Shape>();
            row->graphics().beginFill(0x336699);
            row->graphics().drawRect(0, i * 100, 300, 96);
            row->graphics().endFill();
            content->addChild(row);
        }
        button = std::make_shared<Container>();
        auto face = std::make_shared<Shape>();
        face->graphics().beginFill(0xff0000);
        face->graphics().drawRect(0, 0, 100, 50);
        button->addChild(face);
        // The button covers x 100 to 200 and y 20 to 70, so a tap at (150, 45) hits its middle.
        button->setPosition(100, 20);
        button->addListener(EventType::Click, {this, "click"}, [this](Event&) { ++clicks; });
        content->addChild(button);
        pane->setSource(content);
        pane->setScrollDrag(true);
        runtime.stage().addChild(pane);
    }
    // Spreads the movement over ten steps of 16 ms. The last step lands on the end point, so the
    // release adds no jump, and the 3 seconds after it give any remaining motion time to settle
    // before positions are read.
    void drag(QPointF from, QPointF to) {
        runtime.stage().pointerDown(from);
        for (int i = 1; i <= 10; ++i) {
            runtime.advance(16);
            runtime.stage().pointerMove(from + (to - from) * i / 10.0);
        }
        runtime.stage().pointerUp(to);
        runtime.advance(3000);
    }
    Runtime runtime;
    std::shared_ptr<ScrollPane> pane;
    std::shared_ptr<Container> content, button;
    int clicks = 0;
};

TEST_F(Pane, ADragScrollsTheContentUpAndATapStillClicksItsParts) {
    EXPECT_DOUBLE_EQ(pane->maxVerticalScrollPosition(), 1000 - 4 - 400);
    runtime.stage().pointerDown({150, 45});
    runtime.stage().pointerUp({150, 45});
    EXPECT_EQ(clicks, 1);
    drag({150, 350}, {150, 150});
    // The finger travels 200 units; the bound leaves room for what is used up before the drag
    // takes hold.
    EXPECT_GT(pane->verticalScrollPosition(), 100);
    EXPECT_EQ(content->x(), 0);
    EXPECT_EQ(clicks, 1);
    pane->setVerticalScrollPosition(0);
    EXPECT_EQ(pane->verticalScrollPosition(), 0);
}

TEST_F(Pane, BarsFollowTheirPolicies) {
    runtime.advanceFrames(1);
    EXPECT_TRUE(pane->barShown(1));  // auto: the content is taller
    EXPECT_FALSE(pane->barShown(0)); // auto: it is not wider
    // A policy overrides what the content needs: Off hides the bar though the content is taller,
    // and On shows one though there is nothing to scroll.
    pane->setVerticalScrollPolicy(ScrollPane::ScrollPolicy::Off);
    pane->setHorizontalScrollPolicy(ScrollPane::ScrollPolicy::On);
    EXPECT_FALSE(pane->barShown(1));
    EXPECT_TRUE(pane->barShown(0));
    // A sideways drag of a content as wide as the window moves nothing sideways.
    drag({250, 200}, {50, 210});
    EXPECT_EQ(content->x(), 0);
}

} // namespace
