// The demo content: every document the app fetches is there, in the form its reader expects.
#include "demo/server/ContentServer.h"

#include <httplib.h>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QDomDocument>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// File paths are built by appending a server path to this folder, so it must have no trailing
// slash and the path must start with one. The macro must expand to a string literal.
const QString kContent = QStringLiteral(DUGBY_DEMO_CONTENT);
const QString kServer = QStringLiteral("http://127.0.0.1:8731");
// Position gives the month: index m stands for calendar month m + 3, so "july" at index 4 is month
// 7. The tests also use these words as element names in the team file.
const QStringList kMonths = {"march", "april", "may", "june", "july", "august", "september"};
// Sunday comes first, so an index equals QDate::dayOfWeek() % 7, where Sunday's 7 becomes 0. A
// cell name is one of these words followed by its week row, such as "mon3".
const QStringList kWeekdays = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};
// The list includes NYM, the club whose schedule is tested, so the opponent check has to exclude
// it separately.
const QStringList kClubs = {"NYY", "BAL", "LAD", "BOS", "TB",  "TOR", "DET", "CLE", "KC",  "MIN",
                            "CHW", "OAK", "TEX", "LAA", "SEA", "HOU", "ATL", "WSH", "NYM", "PHI",
                            "MIA", "STL", "PIT", "CIN", "MIL", "CHC", "ARI", "SF",  "SD",  "COL"};

// A file that cannot be opened and an empty file both give an empty array. parse() treats either
// as a failure.
QByteArray readContent(const QString& path) {
    QFile file(kContent + path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Parsed as the app's readers parse: white-space-only text dropped, namespaces processed.
QDomDocument parse(const QString& path) {
    // The checks here are EXPECT because an ASSERT cannot be used in a function that returns a
    // value. After a failure the document may be empty, and lookups in it give null elements, so
    // callers need their own ASSERT before relying on what they find.
    QDomDocument doc;
    const QByteArray bytes = readContent(path);
    EXPECT_FALSE(bytes.isEmpty()) << path.toStdString();
    const auto result = doc.setContent(bytes, true);
    EXPECT_TRUE(result) << path.toStdString();
    return doc;
}

// Gives the first direct child of that name, or a null element if there is none. Text and
// attributes of a null element read as empty, so a missing element fails a non-empty check instead
// of crashing.
QDomElement child(const QDomElement& parent, const QString& name) {
    return parent.firstChildElement(name);
}

// Descends one name at a time from the given element. Once a step is missing the element stays
// null through the remaining steps, so a single isNull() or text() check at the end covers the
// whole route.
QDomElement path(const QDomElement& from, const QStringList& names) {
    QDomElement e = from;
    for (const QString& name : names)
        e = e.firstChildElement(name);
    return e;
}

// With no name given, child elements of all names are returned. Text and comments are not
// elements, so they do not affect the sizes that tests compare.
QList<QDomElement> children(const QDomElement& parent, const QString& name = {}) {
    QList<QDomElement> out;
    for (QDomElement e = parent.firstChildElement(name); !e.isNull(); e = e.nextSiblingElement(name))
        out.append(e);
    return out;
}

// An address on the demo server names a file of the content folder.
void expectServedHere(const QString& address) {
    // The added slash makes the port match in full, so an address on port 87310 does not pass as
    // 8731. A failed ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_TRUE(address.startsWith(kServer + "/")) << address.toStdString();
    const QString file = address.mid(kServer.size()).section('#', 0, 0);
    EXPECT_TRUE(QFile::exists(kContent + file)) << address.toStdString();
}

TEST(DemoContent, TeamFileInfoCarriesEveryClubValue) {
    const QDomElement info = child(parse("/assets/mlb/NYM13.xml").documentElement(), "Info");
    ASSERT_FALSE(info.isNull());
    EXPECT_EQ(child(info, "teamID").attribute("XPOSITION"), "19");
    EXPECT_EQ(child(info, "teamCity").text(), "New York");
    EXPECT_EQ(child(info, "mascot").text(), "Dove");
    EXPECT_FALSE(child(info, "version").text().isEmpty());
    for (const char* colour : {"homeColor", "awayColor", "liteColor", "primaryColor", "bgColor"}) {
        SCOPED_TRACE(colour);
        // The digits must be upper case and exactly six: "0x1A2B3C" passes, while "0x1a2b3c" and
        // "#1A2B3C" fail.
        EXPECT_TRUE(QRegularExpression("^0x[0-9A-F]{6}$").match(child(info, colour).text()).hasMatch());
    }
    EXPECT_EQ(child(info, "dayHome").attribute("myclass"), "HomeDayBall");
    EXPECT_EQ(child(info, "dayAway").attribute("myclass"), "AwayDayPlane");
    for (const char* link : {"homeAddressAND", "springAddressAND", "rateAND"}) {
        SCOPED_TRACE(link);
        expectServedHere(child(info, link).attribute("link"));
    }
}

// Recomputes the calendar for seven months and compares it with 42 cells in each, six week rows of
// seven days. Games are counted on the way, so the season totals at the end depend on all the
// cells having been visited.
TEST(DemoContent, TeamFileLaysOutTheRealMonthsOf2026) {
    const QDomElement root = parse("/assets/mlb/NYM13.xml").documentElement();
    int home = 0, away = 0;
    QDate firstGame;
    for (int m = 0; m < kMonths.size(); ++m) {
        SCOPED_TRACE(kMonths[m].toStdString());
        const QDomElement month = child(root, kMonths[m]);
        ASSERT_FALSE(month.isNull());
        const QDate first(2026, m + 3, 1);
        // The C locale gives English month names whatever the language of the machine running the
        // test.
        EXPECT_EQ(path(month, {"headerData", "month"}).text(), QLocale::c().standaloneMonthName(m + 3));
        EXPECT_EQ(path(month, {"headerData", "year"}).text(), "2026");
        // Only March may carry a notes element, and it must have one. Its text is checked after
        // the loop.
        EXPECT_EQ(path(month, {"headerData", "notes"}).isNull(), m != 0);
        EXPECT_EQ(children(month).size(), 43);  // headerData and 42 cells

        const int offset = first.dayOfWeek() % 7;  // Sunday first
        for (int week = 1; week <= 6; ++week) {
            for (int wd = 0; wd < 7; ++wd) {
                const QString name = kWeekdays[wd] + QString::number(week);
                SCOPED_TRACE(name.toStdString());
                const QDomElement cell = child(month, name);
                ASSERT_FALSE(cell.isNull());
                // Numbers the cells from the 1st of the month. April 2026 starts on a Wednesday,
                // so offset is 3: wed1 gives 0 + 3 - 3 + 1 = 1, and sun1 gives -2, which lies
                // outside the month. August has offset 6, so its 31st falls in mon6 and the sixth
                // row is needed.
                const int day = (week - 1) * 7 + wd - offset + 1;
                const bool inMonth = day >= 1 && day <= first.daysInMonth();
                bool numeric = false;
                // toInt() gives 0 for a missing or malformed attribute, and 0 is also the valid
                // kind of a cell outside the month. The numeric flag tells the two apart.
                const int kind = child(cell, "type").attribute("XPOSITION").toInt(&numeric);
                ASSERT_TRUE(numeric);
                // These four elements must exist even in cells outside the month, where the date
                // is expected to be empty.
                for (const char* text : {"date", "network", "opponent", "time"})
                    EXPECT_FALSE(path(cell, {"home", text}).isNull()) << text;
                EXPECT_EQ(path(cell, {"home", "date"}).text(), inMonth ? QString::number(day) : QString());

                // Cells outside the month get an invalid date. The tests of inMonth come first in
                // the conditions below, so that date is never compared.
                const QDate date = inMonth ? QDate(2026, m + 3, day) : QDate();
                const bool allStar = inMonth && date >= QDate(2026, 7, 13) && date <= QDate(2026, 7, 16);
                // The kinds are 0 for a cell outside the month, 1 for a home game, 2 for an away
                // game, 3 for a day without an opponent and 4 for the All-Star break.
                if (!inMonth)
                    EXPECT_EQ(kind, 0);
                else if (allStar)
                    EXPECT_EQ(kind, 4);
                else
                    EXPECT_TRUE(kind == 1 || kind == 2 || kind == 3) << kind;
                if (allStar) {  // the four break days are exactly July's mon3 to thu3
                    EXPECT_TRUE(m == 4 && week == 3 && wd >= 1 && wd <= 4);
                }

                const QString opponent = path(cell, {"home", "opponent"}).text();
                if (kind == 1 || kind == 2) {
                    EXPECT_TRUE(kClubs.contains(opponent) && opponent != "NYM") << opponent.toStdString();
                    EXPECT_FALSE(path(cell, {"home", "time"}).text().isEmpty());
                    (kind == 1 ? home : away)++;
                    // Cells are visited in date order, so the first game met is the earliest of
                    // the season and later ones must not replace it.
                    if (!firstGame.isValid())
                        firstGame = date;
                } else if (kind == 3) {
                    EXPECT_TRUE(opponent.isEmpty());
                }
            }
        }
    }
    // 81 home and 81 away games make a full season of 162. A cell with a wrong kind usually shows
    // here even if it passed its own checks.
    EXPECT_EQ(home, 81);
    EXPECT_EQ(away, 81);
    EXPECT_EQ(firstGame, QDate(2026, 3, 26));
    EXPECT_FALSE(path(root, {"march", "headerData", "notes"}).text().isEmpty());
}

// Walks the season day by day and measures runs of consecutive games with the same opponent at the
// same place. A day without a game ends a run, and so does a move from home to away against the
// same club.
TEST(DemoContent, SeasonIsPlayedInSeriesOfTwoToFour) {
    const QDomElement root = parse("/assets/mlb/NYM13.xml").documentElement();
    QString previous;
    int run = 0;
    auto endRun = [&] {
        // A run of 0 means the days before had no game, so there is no series to check. This
        // happens when a game follows a free day.
        if (run > 0) {
            EXPECT_TRUE(run >= 2 && run <= 4) << previous.toStdString() << " x" << run;
        }
        run = 0;
    };
    for (QDate date(2026, 3, 1); date <= QDate(2026, 9, 30); date = date.addDays(1)) {
        const QDomElement month = child(root, kMonths[date.month() - 3]);
        // The inverse of the cell formula in the layout test. 13 July has offset 3, so index is 12
        // + 3 = 15, which gives weekday 15 % 7 = 1 and week 15 / 7 + 1 = 3, the cell mon3.
        const int offset = QDate(2026, date.month(), 1).dayOfWeek() % 7;
        const int index = date.day() - 1 + offset;
        const QDomElement cell = child(month, kWeekdays[index % 7] + QString::number(index / 7 + 1));
        const int kind = child(cell, "type").attribute("XPOSITION").toInt();
        // The key joins kind and opponent, for example "1PHI" for a home game against PHI. It
        // stays empty on days without a game.
        const QString key = kind == 1 || kind == 2
                                ? QString::number(kind) + path(cell, {"home", "opponent"}).text()
                                : QString();
        // endRun() names the finished series from previous, so it must run before previous takes
        // the new key.
        if (key != previous)
            endRun();
        previous = key;
        if (!key.isEmpty())
            ++run;
    }
    // The loop closes a run only when the key changes. A series that lasts to the final day would
    // otherwise go unchecked.
    endRun();
}

TEST(DemoContent, PositionsFileOpensOnAMonthOfTheStrip) {
    const QDomElement mlb = child(parse("/coords.xml").documentElement(), "mlb");
    bool ok = false;
    const int x = mlb.attribute("XPOSITION").toInt(&ok);
    ASSERT_TRUE(ok);
    // The allowed values are 0, -800, -1600 and so on to -4800. That is seven stops, one for each
    // entry of kMonths.
    EXPECT_TRUE(x <= 0 && x >= -4800 && x % 800 == 0) << x;
    EXPECT_EQ(mlb.attribute("YPOSITION"), "0");
}

// Checks one feed from its address down to the pictures its items link to. The part of the address
// after the server is used as the file path unchanged, so a feed address must not carry a
// fragment.
void expectNewsFeed(const QString& address) {
    SCOPED_TRACE(address.toStdString());
    expectServedHere(address);
    const QDomDocument doc = parse(address.mid(kServer.size()));
    // Takes the first child node, not the first child element. A comment placed before the channel
    // would make toElement() give a null element, and the tag name check would fail.
    const QDomElement channel = doc.documentElement().firstChild().toElement();
    ASSERT_EQ(channel.tagName(), "channel");
    const auto items = children(channel, "item");
    EXPECT_GE(items.size(), 8);
    EXPECT_LE(items.size(), 15);
    int pictures = 0;
    for (const QDomElement& item : items) {
        // Each text is the value of the element's first child node, as the feed loader takes it.
        for (const char* name : {"title", "link", "description", "pubDate"})
            EXPECT_FALSE(child(item, name).firstChild().nodeValue().isEmpty()) << name;
        EXPECT_TRUE(QDateTime::fromString(child(item, "pubDate").text(), Qt::RFC2822Date).isValid());
        expectServedHere(child(item, "link").text());
        EXPECT_TRUE(child(item, "description").text().contains('<'));  // simple markup
        const QDomElement enclosure = child(item, "enclosure");
        // An item may come without a picture, but a feed needs at least one item that has one.
        // Decoding the bytes proves that the file holds a real image and not just that it exists.
        if (!enclosure.isNull()) {
            ++pictures;
            const QString url = enclosure.attribute("url");
            expectServedHere(url);
            QImage image;
            EXPECT_TRUE(image.loadFromData(readContent(url.mid(kServer.size()))));
        }
    }
    EXPECT_GT(pictures, 0);
}

TEST(DemoContent, NewsConfigurationsListThreeFeedsServedHere) {
    for (const char* config : {"/assets/news/mlb_news_config.xml", "/assets/news/dove_news_config.xml"}) {
        SCOPED_TRACE(config);
        // No name is passed, so each child element of the root counts as a feed, and an extra
        // element of another name would break the count of three.
        const auto feeds = children(parse(config).documentElement());
        ASSERT_EQ(feeds.size(), 3);
        for (const QDomElement& feed : feeds) {
            EXPECT_FALSE(feed.text().isEmpty());
            expectNewsFeed(feed.attribute("url"));
        }
    }
}

// A title is either "A at B (status)" for a game without a score, or "A 3   B 5 (status)", with
// three blanks between the two halves. Both forms must occur in the feed.
TEST(DemoContent, ScoresFeedHoldsFifteenGamesInBothLineForms) {
    const QDomElement channel = child(parse("/assets/scores/mlb.php").documentElement(), "channel");
    EXPECT_FALSE(child(channel, "title").text().isEmpty());
    const auto items = children(channel, "item");
    ASSERT_EQ(items.size(), 15);
    const QRegularExpression atForm(R"(^(.+) at (.+) \(([^()]+)\)$)");
    const QRegularExpression blankForm(R"(^(.+) (\d+)   (.+) (\d+) \(([^()]+)\)$)");
    int atLines = 0, blankLines = 0;
    QSet<QString> teams;
    for (const QDomElement& item : items) {
        const QString line = child(item, "title").text();
        SCOPED_TRACE(line.toStdString());
        EXPECT_FALSE(child(item, "pubDate").text().isEmpty());
        const bool hasAt = line.contains("at "), hasBlanks = line.contains("   ");
        // The two flags must differ, so a line with both separators fails as well as a line with
        // neither.
        ASSERT_NE(hasAt, hasBlanks);  // exactly one separator kind, or the row splits nothing
        const auto match = (hasAt ? atForm : blankForm).match(line);
        ASSERT_TRUE(match.hasMatch());
        if (hasAt) {
            // A second "at ", for example at the end of a word in a team name, would make the
            // split ambiguous.
            EXPECT_EQ(line.count("at "), 1);
            teams << match.captured(1) << match.captured(2);
            ++atLines;
        } else {
            // Group 2 is the first team's score, so the second team is group 3 here, where the
            // other form has it in group 2.
            teams << match.captured(1) << match.captured(3);
            ++blankLines;
        }
    }
    EXPECT_GT(atLines, 0);
    EXPECT_GT(blankLines, 0);
    // Fifteen games name thirty teams. The set drops repeats, so 30 also proves that no team
    // appears twice.
    EXPECT_EQ(teams.size(), 30);
}

TEST(DemoContent, StandingsFeedHoldsThirtyRecordsInTableOrder) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(readContent("/mlb/standings.json"), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError);
    ASSERT_TRUE(doc.isObject());
    const QString date = doc.object().value("standings_date").toString();
    // Only the first ten characters are parsed, the yyyy-MM-dd part, so a time may follow the
    // date.
    EXPECT_TRUE(QDate::fromString(date.left(10), Qt::ISODate).isValid()) << date.toStdString();
    const QJsonArray standing = doc.object().value("standing").toArray();
    ASSERT_EQ(standing.size(), 30);
    // The order of this table is the order the feed must have, five records to a division. Record
    // i belongs to row i / 5 with rank i % 5 + 1: i = 17 is row 3, the AL East, at rank 3.
    const char* divisions[][2] = {{"NL", "E"}, {"NL", "C"}, {"NL", "W"}, {"AL", "E"}, {"AL", "C"}, {"AL", "W"}};
    int won = 0, lost = 0;
    for (int i = 0; i < 30; ++i) {
        SCOPED_TRACE(i + 1);
        const QJsonObject r = standing[i].toObject();
        EXPECT_TRUE(r.value("first_name").isString());
        // These values must be JSON numbers. A quoted "81" is a string and fails isDouble().
        for (const char* key : {"won", "lost", "games_back", "streak_total"})
            EXPECT_TRUE(r.value(key).isDouble()) << key;
        for (const char* key : {"win_percentage", "last_ten", "streak_type"})
            EXPECT_FALSE(r.value(key).toString().isEmpty()) << key;
        // The tables place each record by its position only.
        EXPECT_EQ(r.value("conference").toString(), divisions[i / 5][0]);
        EXPECT_EQ(r.value("division").toString(), divisions[i / 5][1]);
        EXPECT_EQ(r.value("rank").toInt(), i % 5 + 1);
        won += r.value("won").toInt();
        lost += r.value("lost").toInt();
    }
    // Each game gives one club a win and another a loss, so over the whole league the sums must
    // agree.
    EXPECT_EQ(won, lost);
}

TEST(DemoContent, SportsDataHoldsLegendMarksAndTheOffSeasonSign) {
    const QDomElement root = parse("/assets/sportsData.xml").documentElement();
    const QDomElement standings = child(root, "MLBstandings");
    EXPECT_FALSE(child(standings, "info").text().isEmpty());
    // Builds the thirty names from "nle1" to "alw5", one mark for each row of each division.
    for (const char* division : {"nle", "nlc", "nlw", "ale", "alc", "alw"})
        for (int row = 1; row <= 5; ++row)
            EXPECT_FALSE(child(standings, division + QString::number(row)).isNull()) << division << row;
    const QDomElement sign = child(root, "mlbOffSeason");
    ASSERT_FALSE(sign.isNull());
    bool x = false, y = false;
    sign.attribute("XPOSITION").toDouble(&x);
    sign.attribute("YPOSITION").toDouble(&y);
    EXPECT_TRUE(x && y);
}

TEST(DemoContent, StandingsButtonCountsMatchTheStandingsFeed) {
    const QDomElement lad = path(parse("/assets/MLBstandings.xml").documentElement(), {"NL", "West", "LADstandings"});
    const QJsonArray standing =
        QJsonDocument::fromJson(readContent("/mlb/standings.json")).object().value("standing").toArray();
    // The record is found by its abbreviation, not its position, so a change in rank does not
    // break this test. Finding it ends the test, and the FAIL after the loop is reached only if it
    // is absent.
    for (const auto& value : standing) {
        const QJsonObject r = value.toObject();
        if (r.value("abbreviation").toString() == "LAD") {
            EXPECT_EQ(child(lad, "Wins").text().toInt(), r.value("won").toInt());
            EXPECT_EQ(child(lad, "Loss").text().toInt(), r.value("lost").toInt());
            return;
        }
    }
    FAIL() << "no LAD record";
}

TEST(DemoContent, PromotionsFileHoldsTenPromotions) {
    const auto promotions = children(parse("/assets/promo/verazav.xml").documentElement());
    ASSERT_EQ(promotions.size(), 10);
    for (const QDomElement& promo : promotions) {
        // attribute() gives an empty string when the attribute is missing, so one check covers
        // both a missing and an empty value.
        for (const char* attribute : {"title", "date", "month", "description", "readMore"})
            EXPECT_FALSE(promo.attribute(attribute).isEmpty()) << attribute;
        expectServedHere(promo.attribute("url"));
    }
}

TEST(DemoContent, WeatherFeedsCarryTheWeatherNamespace) {
    const QString ns = QStringLiteral(DUGBY_WEATHER_NAMESPACE);
    for (const char* feed : {"/forecastrss/11368_f.xml", "/forecastrss/34986_f.xml"}) {
        SCOPED_TRACE(feed);
        const QDomElement channel = child(parse(feed).documentElement(), "channel");
        const QDomElement item = child(channel, "item");
        EXPECT_FALSE(child(item, "title").text().isEmpty());
        // Matches by namespace and local name, so the prefix used in the feed does not matter.
        // This relies on parse() turning namespace processing on, since localName() is empty
        // without it. Only direct children are searched.
        auto weather = [&](const QDomElement& parent, const QString& name) {
            QList<QDomElement> out;
            for (const QDomElement& e : children(parent))
                if (e.namespaceURI() == ns && e.localName() == name)
                    out.append(e);
            return out;
        };
        const QMap<QString, QStringList> attributes = {
            {"location", {"city"}},
            {"atmosphere", {"humidity", "visibility", "pressure", "rising"}},
            {"astronomy", {"sunrise", "sunset"}},
            {"wind", {"chill", "direction", "speed"}},
        };
        for (auto it = attributes.begin(); it != attributes.end(); ++it) {
            const auto found = weather(channel, it.key());
            // The ASSERT also protects found[0] in the loop below from an empty list.
            ASSERT_EQ(found.size(), 1) << it.key().toStdString();
            for (const QString& a : it.value())
                EXPECT_FALSE(found[0].attribute(a).isEmpty()) << a.toStdString();
        }
        // Accepts 0 to 47 and 3200. "48" fails, and so does "07", because a leading zero is not
        // allowed.
        const QRegularExpression code("^(\\d|[1-3]\\d|4[0-7]|3200)$");  // a code of the icon groups
        const auto condition = weather(item, "condition");
        ASSERT_FALSE(condition.isEmpty());
        EXPECT_TRUE(code.match(condition[0].attribute("code")).hasMatch());
        EXPECT_FALSE(condition[0].attribute("temp").isEmpty());
        const auto forecasts = weather(item, "forecast");
        // At least five forecasts are needed because the loop below reads the first five by index.
        // More are allowed but not checked.
        ASSERT_GE(forecasts.size(), 5);
        EXPECT_TRUE(kWeekdays.contains(forecasts[0].attribute("day").toLower()));
        for (int i = 0; i < 5; ++i) {
            EXPECT_TRUE(code.match(forecasts[i].attribute("code")).hasMatch());
            EXPECT_FALSE(forecasts[i].attribute("high").isEmpty());
            EXPECT_FALSE(forecasts[i].attribute("low").isEmpty());
        }
    }
}

// Walks the content folder on disk and fetches each file through a real server, so a new content
// file is covered without a change here.
TEST(DemoContent, ServerServesEveryContentFileUnchanged) {
    demo::ContentServer server(kContent.toStdString());
    // Port 0 asks for a free port, so this test does not need the fixed port of kServer. The
    // client takes the actual address from the server.
    ASSERT_TRUE(server.start(0));
    httplib::Client client(server.address());
    int files = 0;
    for (QDirIterator it(kContent, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString file = it.next();
        // Cutting off the folder leaves a path that starts with a slash, usable both as the
        // request path and for readContent().
        const QString urlPath = file.mid(kContent.size());
        SCOPED_TRACE(urlPath.toStdString());
        const auto res = client.Get(urlPath.toStdString());
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
        EXPECT_EQ(QByteArray::fromStdString(res->body), readContent(urlPath));
        // A file answered with the generic binary type fails, so a new kind of content file needs
        // a content type of its own in the server.
        EXPECT_NE(res->get_header_value("Content-Type"), "application/octet-stream");
        ++files;
    }
    // Without this check an empty or misplaced content folder would pass, because the loop would
    // never run.
    EXPECT_GT(files, 0);
}

} // namespace
