// The scroll pages: the set-up each time a member is put on the screen, and the resize step.
#include "platform/testing/FakeServices.h"
#include "schedule/ScheduleScroll.h"
#include "shell/ScrollPage.h"
#include "stage/Runtime.h"
#include "stage/Shape.h"
#include "stage/Stage.h"
#include "stage/SymbolLibrary.h"
#include "stage/TouchScroll.h"

#include <gtest/gtest.h>

using shell::ScrollPage;
using stage::TouchScroll;

namespace {

// Checks one table of scroll pages against the values each must end up with. Every test walks the
// whole table, making each page by name from the symbol library. Making a page does not set it up:
// its scroller and content appear when it is added to the holder clip, which is already on the
// stage. The tests therefore steer the set-up by adding and removing the page, and drive the
// resize step by changing the stage's screen size.
struct Member {
    const char* name;
    const char* content;
    double maskHeight;
    bool stickTouch;
    bool followsResizes;
    double wheelSpeed;
    TouchScroll::BitmapMode bitmapMode = TouchScroll::BitmapMode::Normal;
};
// Main2nd is the one row that does not follow resizes, and Schedule the one that replaces the
// default bitmap mode.
const Member kMembers[] = {
    {"Info", "mapContent", 840, false, true, 2},
    {"Main", "Content", 860, true, true, 2},
    {"Main2nd", "Content2", 750, true, false, 5},
    // The season schedule's member, under the schedule page's month bar.
    {"Schedule", "fixtContent", 880, false, true, 2, TouchScroll::BitmapMode::Strong},
};

class ScrollPages : public ::testing::Test {
protected:
    // The art and both sets of classes must be in the library before make() asks for a page by
    // name. With the holder on the stage from here on, adding a page to it puts that page on the
    // screen.
    ScrollPages() {
        rt.symbols().loadArt(stage::SymbolLibrary::defaultArtFolder());
        shell::registerListClasses(rt.symbols());
        schedule::registerScrollClasses(rt.symbols());
        rt.stage().addChild(holder);
    }
    // A failed creation is recorded but null is still returned, so callers assert on the result
    // before using it.
    std::shared_ptr<ScrollPage> make(const char* name) {
        auto page = rt.symbols().createAs<ScrollPage>(QString::fromLatin1(name));
        EXPECT_TRUE(page) << name;
        return page;
    }
    // Counts only direct children; each successful cast adds 1 to the sum.
    static int scrollers(const stage::Container& c) {
        int n = 0;
        for (const auto& child : c.children()) n += dynamic_cast<TouchScroll*>(child.get()) != nullptr;
        return n;
    }

    // Declared before the runtime, so the fakes exist before it is built and outlive it.
    platform::testing::FakeServices fakes;
    stage::Runtime rt;
    std::shared_ptr<stage::Clip> holder = std::make_shared<stage::Clip>();
};

} // namespace

TEST_F(ScrollPages, AResizeBeforeTheFirstSetUpDoesNothing) {
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.name);
        auto page = make(m.name);
        ASSERT_TRUE(page);
        const int designed = page->numChildren();
        // The page was never given to the holder, so it has no scroller yet when these two changes
        // of size arrive. The child count taken before them shows that nothing was added.
        rt.stage().setScreenSize({800, 1200});
        rt.stage().setScreenSize({640, 1136});
        EXPECT_FALSE(page->scroller());
        EXPECT_FALSE(page->content());
        EXPECT_EQ(page->numChildren(), designed);
    }
}

TEST_F(ScrollPages, SetUpGivesEachMemberItsValuesAndResizesRestoreTheMasksOfThoseThatFollow) {
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.name);
        auto page = make(m.name);
        ASSERT_TRUE(page);
        // This is the step that sets the page up; the scroller is read only after it.
        holder->addChild(page);
        const auto& s = page->scroller();
        ASSERT_TRUE(s);
        ASSERT_TRUE(page->content());
        EXPECT_EQ(page->content()->className(), QString::fromLatin1(m.content));
        EXPECT_EQ(page->content()->name(), "_content"); // scripted runs find it by its field's name
        EXPECT_EQ(s->content(), page->content());
        EXPECT_EQ(s->maskWidth(), 640);
        EXPECT_EQ(s->maskHeight(), m.maskHeight);
        EXPECT_EQ(QPointF(s->x(), s->y()), QPointF(0, 0));
        EXPECT_EQ(s->stickTouch(), m.stickTouch);
        EXPECT_EQ(s->mouseWheelSpeed(), m.wheelSpeed);
        EXPECT_TRUE(s->touchScrolling());
        EXPECT_FALSE(s->mouseScrolling());
        EXPECT_TRUE(s->virtualBackground());
        EXPECT_EQ(s->holdArea(), 7);
        EXPECT_EQ(s->bitmapMode(), m.bitmapMode);
        EXPECT_EQ(s->easing(), stage::Transition::StrongOut);

        // Something else moved and sized the container; a resize of any size puts it back only
        // for the members that follow resizes.
        for (QSize screen : {QSize(320, 480), QSize(1242, 2688)}) {
            // Values that differ from the set-up ones, so a restored container can be told from an
            // untouched one. After the resize Info must be back at 640 x 840 and (0, 0), while
            // Main2nd must still be 100 x 100 at (5, 9).
            s->setMaskWidth(100);
            s->setMaskHeight(100);
            s->setPosition(5, 9);
            rt.stage().setScreenSize(screen);
            if (m.followsResizes) {
                EXPECT_EQ(QSizeF(s->maskWidth(), s->maskHeight()), QSizeF(640, m.maskHeight));
                EXPECT_EQ(QPointF(s->x(), s->y()), QPointF(0, 0));
            } else {
                EXPECT_EQ(QSizeF(s->maskWidth(), s->maskHeight()), QSizeF(100, 100));
                EXPECT_EQ(QPointF(s->x(), s->y()), QPointF(5, 9));
            }
        }
        // Takes the page off the screen so that the next member is tested without it in the
        // holder.
        holder->removeChild(page.get());
    }
}

TEST_F(ScrollPages, ASecondTimeOnTheScreenKeepsOneContainerOnTopWithTheSameContent) {
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.name);
        auto page = make(m.name);
        ASSERT_TRUE(page);
        holder->addChild(page);
        const auto scroller = page->scroller();
        const auto content = page->content();
        ASSERT_TRUE(scroller && content);
        content->setY(-120); // scrolled by hand
        // Without this extra part the scroller would still be the last child, and the check for it
        // being on top would prove nothing.
        page->addChild(std::make_shared<stage::Shape>()); // a part added above it meanwhile

        // Leaving the holder and coming back runs the set-up a second time on the same page. It
        // must reuse the scroller and content held above, not build new ones.
        holder->removeChild(page.get());
        holder->addChild(page);
        EXPECT_EQ(page->scroller(), scroller);
        EXPECT_EQ(page->content(), content);
        EXPECT_EQ(scrollers(*page), 1);
        // The last child is drawn on top, so the scroller must have moved above the added shape.
        EXPECT_EQ(page->childAt(page->numChildren() - 1), scroller);
        EXPECT_EQ(scroller->content(), content);
        EXPECT_EQ(content->parent(), scroller.get());
        EXPECT_EQ(content->y(), 0); // the start position is given again
        EXPECT_EQ(scroller->maskHeight(), m.maskHeight);
    }
}

TEST_F(ScrollPages, AMemberThatIsGoneNoLongerFollowsResizes) {
    {
        auto info = make("Info");
        auto main = make("Main");
        // Neither page was added to the holder, so listening starts when a page is made, not at
        // its set-up.
        EXPECT_TRUE(rt.stage().hasListener(stage::EventType::Resize));
    }
    // The block held the last references to both pages, so they are destroyed at its end and must
    // take their listeners with them.
    EXPECT_FALSE(rt.stage().hasListener(stage::EventType::Resize));
    rt.stage().setScreenSize({700, 1000});
    auto more = make("Main2nd");
    // Main2nd does not follow resizes, so making it leaves the stage without such a listener.
    EXPECT_FALSE(rt.stage().hasListener(stage::EventType::Resize));
}
