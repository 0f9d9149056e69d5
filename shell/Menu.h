#pragma once
// The menu `popUpMenu_155` of the options panels: buttons to the schedule, news, scores,
// standings and photo pages, the exit, the maker's fixed links, the club's map and rating links,
// the feedback e-mail and the two version texts. Its set-up runs once, when the clip first shows
// its first frame; it reads `settings.xml` and the stored team data file itself, once, and keeps
// what it read for its own life only. Nothing else calls it.
//
// Every control acts on a click. The map and rating buttons get their handlers only when the
// team data file has been read; until then a click on them does nothing.

#include "stage/Clip.h"

#include <QString>
#include <QStringView>

namespace shell {

class TeamData;

// The encodeURI rule of ECMA-262: letters, digits, the marks - _ . ! ~ * ' ( ) and the URI's
// reserved characters ; / ? : @ & = + $ , # stand as they are; every other character is written
// as the percent-escaped bytes of its UTF-8 form, in upper-case hex (a blank is %20).
QString encodeURI(QStringView text);

class popUpMenu_155 : public stage::Clip {
public:
    static inline const QString kSymbol = QStringLiteral("popUpMenu_155");

    // The button lit on a root frame: the page on show's; empty where no page button belongs to
    // the frame (the promotions page, start-up, the chooser, the transit frame).
    static QString litButtonOf(int rootFrame);

    // Page buttons: the root timeline goes to the page's frame and stops there.
    void GoToMLBstFixt(stage::Event&);
    void GoToNewsscFixt(stage::Event&);
    void GoToMLBscFixt(stage::Event&);
    void GoToMLBstandings(stage::Event&);
    void GoToPhoto(stage::Event&);
    // The app ends with exit code 0.
    void closeApp(stage::Event&);
    // The fixed links of the settings.
    void gototwitter(stage::Event&);
    void gotofb(stage::Event&);
    void gotoweb(stage::Event&);
    void gotoALL(stage::Event&);
    // Composes the feedback e-mail through a mailto link.
    void gotoEmail(stage::Event&);

    // Completions of the two reads.
    void onXMLsetLoaded(const TeamData& settings);
    void onXMLmapLoaded(const TeamData& teamData);

    // The link the feedback button opens for a mascot text.
    static QString feedbackLink(const QString& address, const QString& mascot);

protected:
    void setUp() override;
    void onStageChanged(bool nowOnStage) override;

private:
    using Method = void (popUpMenu_155::*)(stage::Event&);
    void attachClick(const char* part, const char* handler, Method m);
    void lightPageOnShow();
    void jump(int frame);
    static void open(const QString& address);

    bool litChosen_ = false;
    // Set by the read of the team data file; empty until then.
    QString map1_, map2_, rateURL_, mascot_;
};

} // namespace shell
