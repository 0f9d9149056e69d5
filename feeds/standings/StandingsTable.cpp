/*
 * Finds its text fields once at set-up, then starts three loads whose completions write through
 * that map by name. Parsing is left to the readers of StandingsFeed; the completions apply the
 * returned pairs and leave the fields alone when a reader returns nothing. The completions hold
 * the table weakly, so a load does not keep it alive.
 */
#include "feeds/standings/StandingsTable.h"

#include "feeds/standings/StandingsFeed.h"
#include "platform/Http.h"
#include "platform/Services.h"
#include "platform/Settings.h"
#include "shell/StoredFiles.h"
#include "shell/TeamData.h"
#include "stage/TextField.h"

namespace feeds {

namespace {

const QString kCurrent = QStringLiteral("current");
const QString kCurrent2 = QStringLiteral("current2");
const QString kLegend1 = QStringLiteral("legend1");
const QString kLegend2 = QStringLiteral("legend2");

} // namespace

void MLBstandings_107::setUp() {
    // A copy, since the shared list must stay at the cells alone: onXMLFileCity walks it to colour
    // them.
    QStringList names = standings::cellNames();
    names << standings::markNames() << kCurrent << kCurrent2 << kLegend1 << kLegend2;
    // The map is filled before a load starts, because a completion that ran on an empty map would
    // change nothing. Names without a text field are left out.
    for (const QString& name : names)
        if (auto field = child<stage::TextField>(name))
            fields_.insert(name, field);

    // Every completion may come after the table is gone (the root left the page meanwhile).
    std::weak_ptr<DisplayObject> self = weak_from_this();
    // Each completion calls this when it runs and holds the returned pointer throughout, so the
    // table cannot vanish halfway through.
    auto table = [self] { return std::static_pointer_cast<MLBstandings_107>(self.lock()); };

    shell::files::readDocument(platform::Folder::Storage, shell::files::kTeamData,
                               [table](const shell::TeamData& data) {
                                   if (auto me = table())
                                       me->onXMLFileCity(data);
                               });

    // The check comes after the stored file's read, so the colour is still applied when there is
    // no network service or no settings.
    const platform::Services& services = platform::Services::current();
    if (!services.http || !services.settings)
        return;
    services.http->getText(services.settings->standingsService + QStringLiteral("/mlb/standings.json"),
                           [table](const QString& text) {
                               if (auto me = table())
                                   me->onXMLFileST(text);
                           },
                           platform::Http::Kind::Feed);
    services.http->getText(services.settings->contentServer + QStringLiteral("/assets/sportsData.xml"),
                           [table](const QString& text) {
                               if (auto me = table())
                                   me->onXMLLegendLoaded(text);
                           },
                           platform::Http::Kind::Feed);
}

// value() gives a null pointer for a name that was not found at set-up, so a missing field is
// skipped silently.
void MLBstandings_107::setText(const QString& field, const QString& text) const {
    if (const auto& f = fields_.value(field))
        f->setText(text);
}

void MLBstandings_107::setColour(const QString& field, quint32 colour) const {
    if (const auto& f = fields_.value(field))
        f->setTextColor(colour);
}

// Marks and legend are left out on purpose of the loop: they keep their own colour.
void MLBstandings_107::onXMLFileCity(const shell::TeamData& data) {
    const quint32 colour = data.colour(u"Info/liteColor");
    setColour(kCurrent, colour);
    setColour(kCurrent2, colour);
    for (const QString& cell : standings::cellNames())
        setColour(cell, colour);
}

void MLBstandings_107::onXMLFileST(const QString& text) {
    const auto fill = standings::readStandingsFeed(text);
    if (!fill)
        return;
    setText(kCurrent2, fill->dateLine);
    setText(kCurrent, fill->dateLine);
    // The list may be shorter than the table; cells beyond its end keep their present text.
    for (const standings::FieldText& cell : fill->cells)
        setText(cell.field, cell.text);
}

void MLBstandings_107::onXMLLegendLoaded(const QString& text) {
    const auto fill = standings::readLegend(text);
    if (!fill)
        return;
    setText(kLegend1, fill->legend);
    setText(kLegend2, fill->legend);
    for (const standings::FieldText& mark : fill->marks)
        setText(mark.field, mark.text);
}

} // namespace feeds
