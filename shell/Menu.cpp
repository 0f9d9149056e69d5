#include "shell/Menu.h"

#include "platform/LifeCycle.h"
#include "platform/Links.h"
#include "platform/Services.h"
#include "platform/Settings.h"
#include "shell/PageMap.h"
#include "shell/RootTimeline.h"
#include "shell/StoredFiles.h"
#include "shell/TeamData.h"
#include "stage/Button.h"
#include "stage/TextField.h"

#include <string_view>

namespace shell {

namespace {

// The store's own scheme for an app's details page; the package identifier follows it.
const QString kStoreDetails = QStringLiteral("market://details?id=");

bool keptByEncodeURI(char32_t c) {
    constexpr std::string_view kMarks = ";/?:@&=+$,#-_.!~*'()";
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
           || (c > 0 && c < 0x80 && kMarks.find(char(c)) != std::string_view::npos);
}

void appendEscaped(QString& out, unsigned byte) {
    constexpr char kHex[] = "0123456789ABCDEF";
    out += QLatin1Char('%');
    out += QLatin1Char(kHex[byte >> 4]);
    out += QLatin1Char(kHex[byte & 0xF]);
}

void setTextOf(stage::Container& menu, const QString& field, const QString& text) {
    if (const auto t = menu.child<stage::TextField>(field))
        t->setText(text);
}

} // namespace

QString encodeURI(QStringView text) {
    QString out;
    out.reserve(text.size());
    // toUcs4 turns a lone surrogate, which no XML text can hold, into U+FFFD, so every code point
    // below has a UTF-8 form.
    for (const char32_t c : text.toUcs4()) {
        if (keptByEncodeURI(c)) {
            out += QChar(char16_t(c));
        } else if (c < 0x80) {
            appendEscaped(out, c);
        } else if (c < 0x800) {
            appendEscaped(out, 0xC0 | (c >> 6));
            appendEscaped(out, 0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            appendEscaped(out, 0xE0 | (c >> 12));
            appendEscaped(out, 0x80 | ((c >> 6) & 0x3F));
            appendEscaped(out, 0x80 | (c & 0x3F));
        } else {
            appendEscaped(out, 0xF0 | (c >> 18));
            appendEscaped(out, 0x80 | ((c >> 12) & 0x3F));
            appendEscaped(out, 0x80 | ((c >> 6) & 0x3F));
            appendEscaped(out, 0x80 | (c & 0x3F));
        }
    }
    return out;
}

QString popUpMenu_155::litButtonOf(int rootFrame) {
    switch (rootFrame) {
    case pages::kSchedule:
    case pages::kInfo: // the info page has no button of its own; it counts as the schedule's
        return QStringLiteral("fixt");
    case pages::kNews:
        return QStringLiteral("news");
    case pages::kScores:
        return QStringLiteral("scores");
    case pages::kStandings:
        return QStringLiteral("standings");
    case pages::kPhoto:
        return QStringLiteral("photo");
    default:
        return {};
    }
}

QString popUpMenu_155::feedbackLink(const QString& address, const QString& mascot) {
    const QString subject =
        QStringLiteral("Feedback for Dugby Fixt - ") + mascot + QStringLiteral(" Edition on Android");
    return QStringLiteral("mailto:") + address + QStringLiteral("?subject=") + encodeURI(subject)
           + QStringLiteral("&body=");
}

void popUpMenu_155::attachClick(const char* part, const char* handler, Method m) {
    const auto control = childByName(QString::fromLatin1(part));
    if (!control)
        return;
    std::weak_ptr<stage::DisplayObject> weak = weak_from_this();
    // A page jump drops the panel that holds this menu while the handler runs; the lock keeps
    // the menu alive until the handler returns.
    control->addListener(stage::EventType::Click, {this, handler}, [weak, m](stage::Event& e) {
        if (const auto self = weak.lock())
            (static_cast<popUpMenu_155*>(self.get())->*m)(e);
    });
}

void popUpMenu_155::setUp() {
    // The lit button is chosen when the menu first comes on the stage (onStageChanged): a menu
    // is built before its panel places it in the root timeline, within the same frame entry, so
    // only then can it see the frame on show.
    attachClick("standings", "GoToMLBstandings", &popUpMenu_155::GoToMLBstandings);
    attachClick("fixt", "GoToMLBstFixt", &popUpMenu_155::GoToMLBstFixt);
    attachClick("onExit", "closeApp", &popUpMenu_155::closeApp);
    attachClick("scores", "GoToMLBscFixt", &popUpMenu_155::GoToMLBscFixt);
    attachClick("news", "GoToNewsscFixt", &popUpMenu_155::GoToNewsscFixt);
    attachClick("photo", "GoToPhoto", &popUpMenu_155::GoToPhoto);
    attachClick("twitter", "gototwitter", &popUpMenu_155::gototwitter);
    attachClick("fb", "gotofb", &popUpMenu_155::gotofb);
    attachClick("website", "gotoweb", &popUpMenu_155::gotoweb);
    attachClick("allMLB", "gotoALL", &popUpMenu_155::gotoALL);

    std::weak_ptr<stage::DisplayObject> weak = weak_from_this();
    files::readDocument(platform::Folder::App, files::kSettings, [weak](const TeamData& doc) {
        if (const auto self = weak.lock())
            static_cast<popUpMenu_155*>(self.get())->onXMLsetLoaded(doc);
    });
    // An empty stored file reads as a document without Info: empty links and version.
    files::readDocument(
        platform::Folder::Storage, files::kTeamData,
        [weak](const TeamData& doc) {
            if (const auto self = weak.lock())
                static_cast<popUpMenu_155*>(self.get())->onXMLmapLoaded(doc);
        },
        files::EmptyFile::IsEmptyDocument);

    attachClick("mail", "gotoEmail", &popUpMenu_155::gotoEmail);
}

void popUpMenu_155::onStageChanged(bool nowOnStage) {
    Clip::onStageChanged(nowOnStage);
    if (nowOnStage && !litChosen_) {
        litChosen_ = true;
        lightPageOnShow();
    }
}

void popUpMenu_155::lightPageOnShow() {
    const stage::Clip* root = RootTimeline::of(*this);
    if (!root || root == this)
        return;
    const QString lit = litButtonOf(root->currentFrame());
    if (lit.isEmpty())
        return;
    // Shown pressed for the menu's life; the button still takes clicks.
    if (const auto button = child<stage::Button>(lit))
        button->setShowPressed(true);
}

void popUpMenu_155::onXMLsetLoaded(const TeamData& settings) {
    setTextOf(*this, QStringLiteral("thisVersion"), settings.text(u"Info/version"));
}

void popUpMenu_155::onXMLmapLoaded(const TeamData& teamData) {
    map1_ = teamData.attribute(u"Info/homeAddressAND", u"link");
    map2_ = teamData.attribute(u"Info/springAddressAND", u"link");
    rateURL_ = teamData.attribute(u"Info/rateAND", u"link");
    mascot_ = teamData.text(u"Info/mascot");
    setTextOf(*this, QStringLiteral("availableV"), teamData.text(u"Info/version"));

    // Each opens what its field holds at the click, as written.
    const struct {
        const char* part;
        const char* handler;
        QString popUpMenu_155::*link;
    } links[] = {
        {"stadium", "openMap1", &popUpMenu_155::map1_},
        {"CBR", "openMap2", &popUpMenu_155::map2_},
        {"rate", "openRateURL", &popUpMenu_155::rateURL_},
    };
    std::weak_ptr<stage::DisplayObject> weak = weak_from_this();
    for (const auto& l : links)
        if (const auto control = childByName(QString::fromLatin1(l.part)))
            control->addListener(stage::EventType::Click, {this, l.handler}, [weak, field = l.link](stage::Event&) {
                if (const auto self = weak.lock())
                    open(static_cast<popUpMenu_155*>(self.get())->*field);
            });
}

void popUpMenu_155::jump(int frame) {
    if (stage::Clip* root = RootTimeline::of(*this); root && root != this)
        root->gotoAndStop(frame);
}

void popUpMenu_155::open(const QString& address) {
    // An empty address opens nothing (the links service hands over none).
    if (const auto& links = platform::Services::current().links)
        links->open(address);
}

void popUpMenu_155::GoToMLBstFixt(stage::Event&) { jump(pages::kSchedule); }
void popUpMenu_155::GoToNewsscFixt(stage::Event&) { jump(pages::kNews); }
void popUpMenu_155::GoToMLBscFixt(stage::Event&) { jump(pages::kScores); }
void popUpMenu_155::GoToMLBstandings(stage::Event&) { jump(pages::kStandings); }
void popUpMenu_155::GoToPhoto(stage::Event&) { jump(pages::kPhoto); }

void popUpMenu_155::closeApp(stage::Event&) {
    if (const auto& lifeCycle = platform::Services::current().lifeCycle)
        lifeCycle->exit(0);
}

void popUpMenu_155::gototwitter(stage::Event&) {
    if (const auto& s = platform::Services::current().settings)
        open(s->makerSocialPage1);
}

void popUpMenu_155::gotofb(stage::Event&) {
    if (const auto& s = platform::Services::current().settings)
        open(s->makerSocialPage2);
}

void popUpMenu_155::gotoweb(stage::Event&) {
    if (const auto& s = platform::Services::current().settings)
        open(s->makerWebsite);
}

void popUpMenu_155::gotoALL(stage::Event&) {
    if (const auto& s = platform::Services::current().settings)
        open(kStoreDetails + s->storePackage);
}

void popUpMenu_155::gotoEmail(stage::Event&) {
    // Before the team data file has been read the mascot is empty.
    if (const auto& s = platform::Services::current().settings)
        open(feedbackLink(s->feedbackAddress, mascot_));
}

} // namespace shell
