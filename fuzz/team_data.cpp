// The team data rules, as every part takes its values from a downloaded team file: the refresh's
// check before storing, texts, numbers, colours, codes, class names and links.
#define DUGBY_FUZZ_NO_SET_UP
#include "fuzz/Fuzzing.h"
#include "schedule/MonthCalendar.h"
#include "shell/TeamData.h"
#include "platform/Text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = fuzzing::bytes(data, size);
    // The menu's and the backgrounds' reading, which takes a file without elements as empty.
    (void)shell::TeamData::parseOrEmpty(platform::decodeText(input));
    const auto doc = shell::TeamData::parseBytes(input);
    if (!doc)
        return 0;
    size_t seen = 0;
    for (const char* path : {"Info/teamCity", "Info/mascot", "Info/version", "march/headerData/notes"})
        seen += doc->text(QString::fromLatin1(path)).size();
    for (const char* path : {"Info/homeColor", "Info/awayColor", "Info/liteColor", "Info/primaryColor", "Info/bgColor"})
        seen += doc->colour(QString::fromLatin1(path));
    for (const char* path : {"Info/dayHome", "Info/dayAway"})
        seen += doc->attribute(QString::fromLatin1(path), u"myclass").size();
    for (const char* path : {"Info/homeAddressAND", "Info/springAddressAND", "Info/rateAND", "Info/team"})
        seen += doc->attribute(QString::fromLatin1(path), u"link").size();
    seen += doc->teamNumber().value_or(0) + doc->count(u"Info");
    seen += size_t(doc->number(u"mlb", u"XPOSITION").value_or(0) != 0);
    seen += size_t(doc->number(u"teamID/type", u"XPOSITION").value_or(0) != 0);
    for (const char* month : {"march", "april", "may", "june", "july", "august", "september"}) {
        const QString m = QLatin1String(month);
        for (const QString& cell : schedule::MonthCalendar::cellNames()) {
            seen += size_t(doc->dayKind(m, cell).value_or(shell::DayKind::NoDay));
            seen += doc->text(m + u'/' + cell + QStringLiteral("/home/opponent")).size();
        }
    }
    (void)seen;
    return 0;
}
