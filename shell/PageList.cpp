/*
 * Wires the list's controls to jumps of the root timeline and places the start-page marker from
 * the stored file. Set-up binds whatever parts it finds and then starts the read; a click ends in
 * one shared jump that looks the root up through the list's parents. The standings control takes
 * part twice, with press and release for its highlight and a click for the jump.
 */
#include "shell/PageList.h"

#include "shell/PageMap.h"
#include "shell/RootTimeline.h"
#include "shell/StoredFiles.h"
#include "shell/TeamData.h"

namespace shell {


void Content::setUp() {
    using stage::EventType;
    auto weak = std::weak_ptr<stage::DisplayObject>(weak_from_this());
    // Handlers run while the list lives; a part kept alive past it does nothing.
    auto bind = [weak](void (Content::*m)(stage::Event&)) {
        return [weak, m](stage::Event& e) {
            if (auto self = weak.lock()) (static_cast<Content*>(self.get())->*m)(e);
        };
    };
    if (auto st = childByName(QStringLiteral("mlbstandings"))) {
        st->addListener(EventType::Press, {this, "mouseDownST"}, bind(&Content::mouseDownST));
        st->addListener(EventType::Release, {this, "mouseUpST"}, bind(&Content::mouseUpST));
    }
    const struct {
        const char* part;
        const char* handler;
        void (Content::*method)(stage::Event&);
    } clicks[] = {
        {"LADfixt", "GoToLAD", &Content::GoToLAD},
        {"mlbstandings", "GoToMLBst", &Content::GoToMLBst},
        {"ladpromo", "GoToLADpromo", &Content::GoToLADpromo},
        {"mlbScores", "GoToMLBsc", &Content::GoToMLBsc},
        {"news", "GoToNewssc", &Content::GoToNewssc},
        {"ladInfo", "GoToInfo", &Content::GoToInfo},
    };
    // A part missing from the layout is passed over, and the remaining controls still work.
    for (const auto& c : clicks)
        if (auto part = childByName(QString::fromLatin1(c.part)))
            part->addListener(EventType::Click, {this, c.handler}, bind(c.method));

    // A read that completes after the list is gone finds the weak reference empty and places
    // nothing.
    files::readDocument(platform::Folder::Storage, files::kStartPage, [weak](const TeamData& doc) {
        if (auto self = weak.lock()) static_cast<Content*>(self.get())->onXMLFavBTNFile(doc);
    });
}

void Content::mouseDownST(stage::Event&) {
    if (auto st = child<stage::Container>(QStringLiteral("mlbstandings")))
        if (auto hi = st->childByName(QStringLiteral("hiLite"))) hi->setAlpha(1);
}

// Only the alpha changes, so the highlight stays a child and the next press finds it again.
void Content::mouseUpST(stage::Event&) {
    if (auto st = child<stage::Container>(QStringLiteral("mlbstandings")))
        if (auto hi = st->childByName(QStringLiteral("hiLite"))) hi->setAlpha(0);
}

void Content::jump(int frame) {
    if (stage::Clip* root = RootTimeline::of(*this)) root->gotoAndStop(frame);
}

void Content::GoToLAD(stage::Event&) { jump(pages::kSchedule); }
void Content::GoToMLBst(stage::Event&) { jump(pages::kStandings); }
void Content::GoToLADpromo(stage::Event&) { jump(pages::kPromos); }
void Content::GoToMLBsc(stage::Event&) { jump(pages::kScores); }
void Content::GoToNewssc(stage::Event&) { jump(pages::kNews); }
void Content::GoToInfo(stage::Event&) { jump(pages::kInfo); }

void Content::onXMLFavBTNFile(const TeamData& startPage) {
    auto marker = childByName(QStringLiteral("favFixtActive"));
    if (!marker) return;
    // A coordinate written as no number leaves the marker where it was designed on that axis,
    // rather than sending it nowhere.
    if (const auto y = startPage.number(u"teamID/button", u"YPOSITION")) marker->setY(*y);
    // The axes are independent: with a YPOSITION of 240 and an XPOSITION that is no number, y
    // becomes 240 and x keeps its designed value.
    if (const auto x = startPage.number(u"teamID/button", u"XPOSITION")) marker->setX(*x);
}

} // namespace shell
