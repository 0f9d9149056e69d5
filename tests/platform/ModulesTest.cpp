// Modules opened ahead on a thread of their own: whoever waits for one is told on its own thread,
// after the load has ended, never inside the call; a waiter that withdraws is told nothing.
#include "platform/DesktopHttp.h"
#include "platform/Modules.h"
#include "Support.h"
#include "tests/common/Cases.h"

#include <QObject>
#include <QThread>
#include <gtest/gtest.h>


using testsupport::waitUntil;

namespace {

struct AheadCase {
    const char* label;
    const char* module;
    const char* entry;
    bool loads;
    friend void PrintTo(const AheadCase& c, std::ostream* os) { *os << c.label; }
};

class ModuleOpenedAhead : public ::testing::TestWithParam<AheadCase> {};

TEST_P(ModuleOpenedAhead, TellsItsWaiterLaterOnItsThreadAndResolvesItsEntry) {
    const AheadCase& c = GetParam();
    platform::openModuleAhead(c.module);
    platform::openModuleAhead(c.module); // a second opening starts nothing more
    QObject context;
    QThread* toldOn = nullptr;
    int told = 0;
    platform::whenModuleTried(c.module, &context, [&] {
        ++told;
        toldOn = QThread::currentThread();
    });
    EXPECT_EQ(told, 0); // never inside the call, even when the load has ended already
    ASSERT_TRUE(waitUntil([&] { return told > 0; }));
    EXPECT_TRUE(platform::moduleTried(c.module));
    EXPECT_EQ(toldOn, context.thread());
    EXPECT_EQ(platform::moduleFunction(c.module, c.entry) != nullptr, c.loads);
    QCoreApplication::processEvents();
    EXPECT_EQ(told, 1);
}

INSTANTIATE_TEST_SUITE_P(Modules, ModuleOpenedAhead,
                         ::testing::Values(AheadCase{"NetworkStack", platform::DesktopHttp::kModule,
                                                     platform::DesktopHttp::kEntry, true},
                                           AheadCase{"MissingModule", "dugby-no-such-module", "entry", false}),
                         cases::ByLabel());

TEST(ModuleWaiter, OneThatWithdrawsIsToldNothing) {
    const char* module = "dugby-no-such-module-either";
    auto* context = new QObject;
    bool told = false;
    platform::openModuleAhead(module);
    platform::whenModuleTried(module, context, [&told] { told = true; });
    platform::forgetModuleWaiter(context);
    delete context; // a notice already posted to it goes with it
    ASSERT_TRUE(waitUntil([&] { return platform::moduleTried(module); }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(told);
    // One asked for after the load has ended is told too.
    QObject later;
    platform::whenModuleTried(module, &later, [&told] { told = true; });
    EXPECT_TRUE(waitUntil([&] { return told; }));
}

} // namespace
