// The options panels' menu: the lit button of the page on show, the page jumps through the root
// timeline, the exit, the fixed links, the club's map and rating links once the team data file
// has been read, the two version texts and the feedback e-mail with its encoded subject.
#include "root_harness.h"

#include "shell/Menu.h"
#include "shell/OptionsPanels.h"
#include "stage/TextField.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using platform::Folder;
using roottest::Doubles;
using shell::popUpMenu_155;

const QString kMenu = QStringLiteral("popUpMenu_155");
const QString kDesignedVersion = QStringLiteral("–"); // the version texts as drawn

// infoBody goes in as raw XML, so a caller has to escape its own text: an ampersand in a link or a
// mascot is passed as &amp; and comes back from the parser as a bare one.
QByteArray teamFile(const QByteArray& infoBody) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<mlb><Info>" + infoBody + "</Info><march/></mlb>";
}

// The result follows the order of the names below, not the order of the children, so an expected
// list with several entries would have to use the same order.
QStringList litButtons(const stage::Container& menu) {
    QStringList lit;
    for (const char* name : {"fixt", "news", "scores", "standings", "photo", "onExit", "twitter", "fb", "website",
                             "allMLB", "stadium", "CBR", "rate", "mail"}) {
        const auto b = menu.child<stage::Button>(QString::fromLatin1(name));
        // A missing button fails the test but does not end the loop, hence the second check of the
        // pointer before it is used.
        EXPECT_TRUE(b) << name;
        if (b && b->showPressed())
            lit << QString::fromLatin1(name);
    }
    return lit;
}

// A missing field also gives an empty string, which is what some cases expect; the EXPECT is what
// tells the two apart.
QString textOf(const stage::Container& menu, const char* field) {
    const auto t = menu.child<stage::TextField>(QString::fromLatin1(field));
    EXPECT_TRUE(t) << field;
    return t ? t->text() : QString();
}

// The mascot has to be passed already encoded. An empty one leaves its two neighbouring escapes
// side by side, "-%20%20Edition", and the mail is still expected to open.
QString feedback(const QString& address, const QString& encodedMascot) {
    return "mailto:" + address + "?subject=Feedback%20for%20Dugby%20Fixt%20-%20" + encodedMascot
           + "%20Edition%20on%20Android&body=";
}

// --- the menu in the app's own panels ------------------------------------------------------

// The options panel of a root frame (not the weather pop-up).
const shell::PanelRow& panelOf(int frame) {
    // One frame can own two rows, as the schedule does with its options panel and the weather
    // pop-up. A row with a make-default handler is the options panel.
    for (const auto& r : shell::OptionsPanels::table())
        if (r.frame == frame && r.defaultHandler)
            return r;
    // ADD_FAILURE does not leave the function, and a reference has to be returned, so the first
    // row stands in and the test goes on as failed.
    ADD_FAILURE() << "no options panel on frame " << frame;
    return shell::OptionsPanels::table().front();
}

// Nothing is cached here: each helper starts from the root's current frame, so after a page jump
// the same call reaches the panel and menu of the new page.
struct PanelMenu : Doubles {
    stage::Container* menu() {
        // The path is the panel's clip name, a dot and the menu's name. The cast turns a failed
        // lookup into null, which callers check before use.
        return dynamic_cast<stage::Container*>(find(QString::fromLatin1(panelOf(root->currentFrame()).clip) + "." + kMenu));
    }
    // Opens the page's options panel and lets its slide end.
    void openPanel() {
        const auto& r = panelOf(root->currentFrame());
        // An opener that sits inside the page is reached through it, as in NEWSslide.showPopUp;
        // the others hang on the root and go by their bare name.
        const QString opener = r.openerInPage ? QString::fromLatin1(r.page) + "." + r.opener : QString::fromLatin1(r.opener);
        roottest::tap(stage(), find(opener));
        // The slide takes half a second, so 600 ms carries it past its end, and the y checked next
        // is the resting value and not one on the way.
        runtime.advance(600);
        ASSERT_EQ(find(QString::fromLatin1(r.clip))->y(), shell::OptionsPanels::kShownY);
    }
    void click(const char* button) {
        // A fatal assertion leaves this helper alone, not the test that called it. It is here to
        // keep a null menu from being dereferenced on the next line.
        ASSERT_TRUE(menu());
        roottest::tap(stage(), menu()->childByName(QString::fromLatin1(button)).get());
    }
};

// The promotions page has no button of its own in the menu, so its panel is expected to light
// nothing.
TEST(MenuInPanels, EachPanelLightsThePageOnShowOnly) {
    const struct {
        int pageCode;
        QStringList lit;
    } cases[] = {
        {shell::pages::kCodeSchedule, {"fixt"}},
        {shell::pages::kCodeNews, {"news"}},
        {shell::pages::kCodeScores, {"scores"}},
        {shell::pages::kCodePromos, {}},
        {shell::pages::kCodeStandings, {"standings"}},
        {shell::pages::kCodePhoto, {"photo"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pageCode);
        // A new app for each code, so that no lit button can be left over from the case before.
        PanelMenu app;
        app.launchOn(c.pageCode);
        ASSERT_TRUE(app.menu());
        EXPECT_EQ(litButtons(*app.menu()), c.lit);
    }
}

// The app starts on the scores, and the steps are ordered so that each leads to a page other than
// the one on show; the last returns to the start.
TEST(MenuInPanels, PageButtonsGoToTheirFramesAndStop) {
    PanelMenu app;
    app.launchOn(shell::pages::kCodeScores);
    // Each jump is made from the menu of the page the one before led to.
    const struct {
        const char* button;
        int frame;
    } steps[] = {
        {"fixt", shell::pages::kSchedule},   {"news", shell::pages::kNews},   {"standings", shell::pages::kStandings},
        {"photo", shell::pages::kPhoto},     {"scores", shell::pages::kScores},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.button);
        app.openPanel();
        // The root is set playing first; otherwise the later check that it stands still would pass
        // even if the click had stopped nothing.
        app.root->play();
        app.click(s.button);
        EXPECT_EQ(app.root->currentFrame(), s.frame);
        EXPECT_FALSE(app.root->isPlaying());
        // The new page's waiting reads are completed before its menu is looked at. The menu is
        // looked up afresh, since the jump has changed the panel.
        app.fakes.deliver();
        EXPECT_EQ(litButtons(*app.menu()), QStringList{s.button});
    }
}

TEST(MenuInPanels, AClickOnThePageOnShowOnlyStopsTheRoot) {
    PanelMenu app;
    app.launchOn(shell::pages::kCodeScores);
    app.openPanel();
    // Reads still waiting from the launch are completed before the counts below are taken, so that
    // they cannot be mistaken for work started by the click.
    app.fakes.deliver();
    // These two pointers are kept for their identity: a panel or menu built again would be found
    // under the same name at another address.
    const auto* panel = app.find("popUpMonthsScores");
    const auto* menu = app.menu();
    const size_t reads = app.fakes.storage->reads().size();
    const int downloads = app.teamRequests();
    app.root->play(); // so that the click's stop can be seen

    app.click("scores"); // the lit one
    EXPECT_EQ(app.root->currentFrame(), shell::pages::kScores);
    EXPECT_FALSE(app.root->isPlaying());
    app.runtime.advance(600);
    app.fakes.deliver();
    // No part was built again and no set-up ran: the same panel, still open, and no read or
    // download started.
    EXPECT_EQ(app.find("popUpMonthsScores"), panel);
    EXPECT_EQ(app.menu(), menu);
    EXPECT_EQ(panel->y(), shell::OptionsPanels::kShownY);
    EXPECT_EQ(app.find("alphaBG")->x(), shell::OptionsPanels::kDimmingInUseX);
    EXPECT_EQ(app.fakes.storage->reads().size(), reads);
    EXPECT_EQ(app.teamRequests(), downloads);
}

// The exit button of the real app ends the run at once with code 0: the step after it would
// fail the run with code 2 if the app were still running.
TEST(MenuInPanels, ExitEndsTheAppAtOnceWithCodeZero) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto write = [&dir](const QString& name, const QByteArray& bytes) {
        // The names carry a folder, such as app/ or storage/, and opening a file for writing does
        // not create one.
        QDir().mkpath(QFileInfo(dir.filePath(name)).path());
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write("app/settings.xml", roottest::settingsFile(roottest::kSettingsLink));
    write("app/defaultView.xml", roottest::kShippedStartPage);
    // The script taps a part of the standings panel, so the stored start page has to name the
    // standings; the shipped file stays in the app folder beside it.
    write("storage/defaultView.xml", shell::StartPage::text(shell::pages::kCodeStandings));
    write("script.txt", "wait 500\n"
                        "tapname showPopUp\n"
                        "wait 800\n"
                        "tapname popUpMonthsStandings.popUpMenu_155.onExit\n"
                        "tapname no.such.part\n");
    QProcess app;
    // The script is passed by its bare name, which resolves against this folder.
    app.setWorkingDirectory(dir.path());
    app.start(QStringLiteral(DUGBY_APP_BINARY),
              {"--app-folder", dir.filePath("app"), "--storage", dir.filePath("storage"), "--content-server",
               "http://127.0.0.1:9", "--script", "script.txt"});
    // The limit keeps an app that never exits from hanging the test run.
    ASSERT_TRUE(app.waitForFinished(60000));
    const QString errors = QString::fromUtf8(app.readAllStandardError());
    // Checked before the code, because the exit code means something only after a normal exit; a
    // crash has none that can be relied on.
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.exitCode(), 0) << errors.toStdString();
    EXPECT_FALSE(errors.contains("finds nothing")) << errors.toStdString();
}

// --- one menu on a bare root timeline ------------------------------------------------------

class LooseMenu : public ::testing::Test {
protected:
    // The app is not launched here: its stage and services are used, but the timeline is the
    // fixture's own. The frame count comes first so that the frame asked for next exists.
    LooseMenu() {
        root->setTotalFrames(shell::pages::kFrameCount);
        root->gotoAndStop(shell::pages::kScores);
        app.stage().addChild(root);
    }
    // Taken off the stage while the whole fixture is still alive. The members then go in reverse
    // order, menu and root before the app that holds the stage.
    ~LooseMenu() override { app.stage().removeChild(root.get()); }

    // A menu built while the root shows the frame; its reads wait for deliver().
    stage::Container& show(int rootFrame = shell::pages::kScores) {
        // The menu before is removed so that a tap meets the new one and not an old one lying in
        // the same place.
        if (menu)
            root->removeChild(menu.get());
        // The frame is set before the menu is built, because the lit button follows the frame the
        // root shows at that time. Lighting needs no file, so tests may check it without
        // deliver().
        root->gotoAndStop(rootFrame);
        menu = app.runtime.symbols().createAs<popUpMenu_155>(kMenu);
        EXPECT_TRUE(menu);
        root->addChild(menu);
        return *menu;
    }
    void click(const char* button) {
        roottest::tap(app.stage(), menu->childByName(QString::fromLatin1(button)).get());
    }
    // Call it before show(), which starts the read; the new content reaches the menu with the
    // deliver() that follows.
    void storeTeamFile(const QByteArray& bytes) { app.fakes.storage->put(Folder::Storage, "data/currentMLB.xml", bytes); }
    const QStringList& opened() const { return app.fakes.links->opened(); }

    Doubles app;
    std::shared_ptr<stage::Clip> root = std::make_shared<stage::Clip>();
    std::shared_ptr<popUpMenu_155> menu;
};

// The info frame has no button of its own and borrows the schedule's. The other three frames are
// not pages of the menu and leave every button dark.
TEST_F(LooseMenu, TheInfoFrameLightsScheduleAndFramesWithoutAPageNothing) {
    const struct {
        int frame;
        QStringList lit;
    } cases[] = {
        {shell::pages::kInfo, {"fixt"}},
        {shell::pages::kStartUp, {}},
        {shell::pages::kChooser, {}},
        {shell::pages::kTransit, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        EXPECT_EQ(litButtons(show(c.frame)), c.lit);
    }
}

TEST_F(LooseMenu, ExitAsksForCodeZero) {
    show();
    click("onExit");
    EXPECT_EQ(app.fakes.lifeCycle->exitCode(), 0);
}

TEST_F(LooseMenu, FixedLinksOpenTheSettingsAndTheStoreDetailsPage) {
    // The settings are filled in before the menu is built. The first three links are opened as
    // they stand, while the package name is put behind the store's details prefix.
    app.fakes.settings->makerSocialPage1 = "https://social-one.example/maker";
    app.fakes.settings->makerSocialPage2 = "https://social-two.example/maker";
    app.fakes.settings->makerWebsite = "https://maker.example";
    app.fakes.settings->storePackage = "com.example.allclubs";
    show();
    for (const char* b : {"twitter", "fb", "website", "allMLB"})
        click(b);
    EXPECT_EQ(opened(), QStringList({"https://social-one.example/maker", "https://social-two.example/maker",
                                     "https://maker.example", "market://details?id=com.example.allclubs"}));
    EXPECT_EQ(root->currentFrame(), shell::pages::kScores);
}

TEST_F(LooseMenu, MapAndRateButtonsOpenTheLinksReadAndNothingBefore) {
    // Three forms of link: one with an escaped ampersand, one with plain spaces and a comma, and a
    // rating element without a link attribute. The first is expected with a bare &, the second
    // untouched.
    const QByteArray good = teamFile("<version>15.0.1</version>"
                                     "<homeAddressAND link=\"geo:40.757,-73.846?q=Citi%20Field&amp;z=16\"/>"
                                     "<springAddressAND link=\"https://maps.example/?q=Clover Park, Port St. Lucie\"/>"
                                     "<rateAND/>");
    const struct {
        const char* label;
        std::optional<QByteArray> file;
        QStringList opened;
        QString available;
    } cases[] = {
        {"read", good,
         {"geo:40.757,-73.846?q=Citi%20Field&z=16", "https://maps.example/?q=Clover Park, Port St. Lucie"},
         "15.0.1"},
        {"noFile", std::nullopt, {}, kDesignedVersion},
        {"notXml", good.left(good.size() / 2), {}, kDesignedVersion},
        // A stored file with nothing in it is a document without Info: empty version and links.
        {"emptyFile", QByteArray(), {}, ""},
        {"onlyDeclaration", QByteArray("<?xml version=\"1.0\"?>\r\n  "), {}, ""},
    };
    // A file cut in half is not well-formed and ends like no file, with the drawn version kept. An
    // empty file counts as read, so the version text is cleared.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.file)
            storeTeamFile(*c.file);
        else
            app.fakes.storage->remove(Folder::Storage, "data/currentMLB.xml");
        // All cases share one list of opened links that keeps growing, so each compares just the
        // part added after this size.
        const qsizetype before = opened().size();
        auto& m = show();
        // The reads have not been delivered yet, so these clicks find no links and the version
        // text is still the drawn one.
        for (const char* b : {"stadium", "CBR", "rate"})
            click(b);
        EXPECT_EQ(opened().size(), before);
        EXPECT_EQ(textOf(m, "availableV"), kDesignedVersion);

        app.fakes.deliver();
        // The app's own version does not come from the team file, so it is the same in every case,
        // with or without one.
        EXPECT_EQ(textOf(m, "thisVersion"), "14.5.0");
        EXPECT_EQ(textOf(m, "availableV"), c.available);
        // The same three clicks again, now after the read: in the first case they open two links,
        // since the rating link is empty.
        for (const char* b : {"stadium", "CBR", "rate"})
            click(b);
        // Unchanged, unencoded; the rating link is empty and opens nothing.
        EXPECT_EQ(opened().mid(before), c.opened);
    }
}

TEST_F(LooseMenu, FeedbackMailCarriesTheMascotEncoded) {
    app.fakes.settings->feedbackAddress = "fans@maker.example";
    // The mascot is trimmed and then encoded: " Dove " gives Dove, while the inner space of Red
    // Sox becomes %20. Reserved characters stay as they are, so A&amp;B is read as A&B and sent
    // so.
    const struct {
        const char* label;
        std::optional<QByteArray> info; // none: the mail is sent before the file is read
        QString encodedMascot;
    } cases[] = {
        {"blank", "<mascot>Red Sox</mascot>", "Red%20Sox"},
        {"plain", "<mascot> Dove </mascot>", "Dove"},
        {"outsideAscii", "<mascot>Mariñeros Ñ€</mascot>", "Mari%C3%B1eros%20%C3%91%E2%82%AC"},
        {"reserved", "<mascot>A&amp;B=C?D#E;F/G:H@I+J$K,L-_.!~*'()</mascot>", "A&B=C?D#E;F/G:H@I+J$K,L-_.!~*'()"},
        {"noMascot", "<version>1</version>", ""},
        {"beforeTheRead", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The case without info still stores a file with a mascot, Cubs. Its absence from the mail
        // shows that the click uses what has been read so far and does not wait.
        storeTeamFile(teamFile(c.info.value_or("<mascot>Cubs</mascot>")));
        const qsizetype before = opened().size();
        show();
        if (c.info)
            app.fakes.deliver();
        click("mail");
        // Fatal, because back() on the next line needs an entry, and an old one would otherwise be
        // compared.
        ASSERT_EQ(opened().size(), before + 1);
        EXPECT_EQ(opened().back(), feedback("fans@maker.example", c.encodedMascot));
        // Completes the read left waiting by the last case, so that a test body never ends a round
        // with one pending.
        app.fakes.deliver();
    }
}

// Escapes are made per UTF-8 byte, not per character: é is C3 A9 and gives two, € is E2 82 AC and
// gives three. The emoji is two QChars but one code point, so its pair has to be joined first to
// give the four bytes F0 9F 98 80.
TEST(EncodeURI, KeepsTheUriCharactersAndEscapesTheRestAsUtf8) {
    const struct {
        QString text;
        QString encoded;
    } cases[] = {
        {"", ""},
        {"AZaz09", "AZaz09"},
        {";/?:@&=+$,#", ";/?:@&=+$,#"},
        {"-_.!~*'()", "-_.!~*'()"},
        {"a b", "a%20b"},
        {"%41", "%2541"}, // an escape already written is escaped again
        {"\"<>\\^`{|}[]", "%22%3C%3E%5C%5E%60%7B%7C%7D%5B%5D"},
        {QString("\t\n") + QChar(0x7F), "%09%0A%7F"},
        {QString::fromUtf8("é"), "%C3%A9"},
        {QString::fromUtf8("€"), "%E2%82%AC"},
        {QString::fromUtf8("⚾ 😀"), "%E2%9A%BE%20%F0%9F%98%80"},
        {QString(QChar(0xD83D)) + "x", "%EF%BF%BDx"}, // a lone surrogate stands for U+FFFD
    };
    for (const auto& c : cases)
        EXPECT_EQ(shell::encodeURI(c.text), c.encoded) << c.text.toStdString();
}

} // namespace
