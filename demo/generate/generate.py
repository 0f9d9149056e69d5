#!/usr/bin/env python3
"""Writes every document of the demo content server into demo/content/.

Run it once after changing anything here; its output is committed:

    python3 demo/generate/generate.py

Standard library only. The season, standings, scores and weather are drawn from fixed seeds, so
a second run writes the same bytes.
"""

import datetime as dt
import json
import os
import random
import shutil
import sys
from email.utils import format_datetime
from xml.sax.saxutils import escape, quoteattr

sys.dont_write_bytecode = True  # leave no __pycache__ beside the committed sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import news  # noqa: E402
import pictures  # noqa: E402
import season  # noqa: E402
from league import BY_ABBR, CLUBS, DEMO, DIVISIONS, division_of  # noqa: E402

SERVER = "http://127.0.0.1:8731"
CONTENT = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "content")
EDT = dt.timezone(dt.timedelta(hours=-4), "EDT")
TODAY = season.TODAY
NOW = dt.datetime.combine(TODAY, dt.time(16, 45), EDT)  # the demo's "now": Sunday afternoon

XML_DECLARATION = '<?xml version="1.0" encoding="UTF-8"?>\n'

written = []


def write(path, data):
    full = os.path.join(CONTENT, path.lstrip("/"))
    os.makedirs(os.path.dirname(full), exist_ok=True)
    if isinstance(data, str):
        data = data.encode("utf-8")
    with open(full, "wb") as out:
        out.write(data)
    written.append(path)


def text(tag, value, **attrs):
    attributes = "".join(f" {k}={quoteattr(str(v))}" for k, v in attrs.items())
    return f"<{tag}{attributes}>{escape(str(value))}</{tag}>"


def empty(tag, **attrs):
    attributes = "".join(f" {k}={quoteattr(str(v))}" for k, v in attrs.items())
    return f"<{tag}{attributes}/>"


def rfc822(moment):
    return format_datetime(moment)


# --- Pictures ----------------------------------------------------------------------------------

PICTURE_BYTES = pictures.render_all()


def picture_url(name):
    return f"{SERVER}/news/img/{name}"


# --- Team data file ----------------------------------------------------------------------------

TEAM = {
    "homeColor": "0xFFFFFF",     # texts on the home-day symbol, which is drawn in the club's blue
    "awayColor": "0xFF5910",     # texts on the away-day symbol; the club's orange accent
    "liteColor": "0xE8EEF8",     # light texts of the scores and standings lists
    "primaryColor": "0x002D72",  # the club's blue
    "bgColor": "0xFF5910",       # the club's orange
}
DAY_HOME = "HomeDayBall"
DAY_AWAY = "AwayDayPlane"


def team_file(year_season):
    opener = year_season.opener()
    lines = [XML_DECLARATION + "<team>", "\t<Info>"]
    lines.append("\t\t" + empty("teamID", XPOSITION=DEMO.number))
    lines.append("\t\t" + text("teamCity", DEMO.city))
    for name, value in TEAM.items():
        lines.append("\t\t" + text(name, value))
    lines.append("\t\t" + empty("dayHome", myclass=DAY_HOME))
    lines.append("\t\t" + empty("dayAway", myclass=DAY_AWAY))
    lines.append("\t\t" + text("mascot", DEMO.nickname))
    lines.append("\t\t" + text("version", "14.5.0"))
    lines.append("\t\t" + empty("homeAddressAND", link=f"{SERVER}/links/ballpark.html"))
    lines.append("\t\t" + empty("springAddressAND", link=f"{SERVER}/links/spring.html"))
    lines.append("\t\t" + empty("rateAND", link=f"{SERVER}/links/rate.html"))
    lines.append("\t</Info>")
    for index, month in enumerate(season.MONTHS):
        lines.append(f"\t<{month}>")
        lines.append("\t\t<headerData>")
        lines.append("\t\t\t" + text("month", month.capitalize()))
        lines.append("\t\t\t" + text("year", season.YEAR))
        if month == "march":
            note = (f"Opening Day: Thursday, March 26 vs. {BY_ABBR[opener.opponent].nickname}. "
                    "All game times p.m. Eastern. Schedule subject to change.")
            lines.append("\t\t\t" + text("notes", note))
        lines.append("\t\t</headerData>")
        for name, kind, date, network, opponent, time in year_season.month_grid(index):
            home = text("date", date) + text("network", network) + text("opponent", opponent) + text("time", time)
            lines.append(f"\t\t<{name}><home>{home}</home>{empty('type', XPOSITION=kind)}</{name}>")
        lines.append(f"\t</{month}>")
    lines.append("</team>\n")
    return "\n".join(lines)


# --- Standings ---------------------------------------------------------------------------------


# Records on the morning of TODAY: (won, lost, wins in the last ten, streak), set by hand so that
# they agree with the news; the league's wins and losses balance.
RECORDS = {
    "ATL": (41, 29, 7, "W3"), "NYM": (40, 31, 7, "W2"), "PHI": (36, 34, 5, "L1"), "WSH": (31, 38, 4, "L2"),
    "MIA": (28, 41, 3, "L3"),
    "MIL": (40, 30, 6, "W1"), "CHC": (38, 32, 6, "W2"), "STL": (34, 35, 5, "L1"), "CIN": (32, 38, 4, "L3"),
    "PIT": (30, 39, 4, "W1"),
    "LAD": (43, 27, 8, "W7"), "ARI": (39, 31, 6, "L1"), "SD": (35, 35, 5, "W1"), "SF": (32, 38, 3, "L4"),
    "COL": (27, 43, 2, "L2"),
    "NYY": (40, 29, 6, "W1"), "TB": (38, 31, 7, "W4"), "BAL": (35, 34, 3, "L6"), "TOR": (33, 36, 5, "W1"),
    "BOS": (31, 38, 5, "L1"),
    "CLE": (38, 31, 6, "W2"), "MIN": (36, 33, 6, "L1"), "DET": (35, 34, 5, "W1"), "KC": (32, 37, 4, "L2"),
    "CHW": (26, 43, 3, "L1"),
    "HOU": (39, 30, 7, "W3"), "SEA": (37, 32, 6, "W1"), "TEX": (36, 33, 6, "W2"), "LAA": (31, 38, 4, "L1"),
    "OAK": (28, 41, 2, "L5"),
}


def standings(year_season):
    """One record per club, in the order of the standings tables: NL East, Central, West, then the
    AL's, each division from first place down."""
    rng = random.Random(2026)
    assert sum(r[0] for r in RECORDS.values()) == sum(r[1] for r in RECORDS.values())
    assert sum(RECORDS[DEMO.abbr][:2]) == year_season.played_before(TODAY)
    out = []
    for league, division in DIVISIONS:
        clubs = division_of(next(c for c in CLUBS if c.league == league and c.division == division))
        clubs.sort(key=lambda c: (-(RECORDS[c.abbr][0] - RECORDS[c.abbr][1]), -RECORDS[c.abbr][0], c.abbr))
        leader_w, leader_l = RECORDS[clubs[0].abbr][:2]
        for rank, club in enumerate(clubs, 1):
            won, lost, ten_won, streak = RECORDS[club.abbr]
            streak_type = "win" if streak[0] == "W" else "loss"
            assert int(streak[1:]) <= (ten_won if streak_type == "win" else 10 - ten_won)
            played = won + lost
            home_won = round(won * rng.uniform(0.5, 0.58))
            home_lost = round(lost * rng.uniform(0.42, 0.5))
            out.append({
                "rank": rank,
                "team_id": f"{club.city} {club.nickname}".lower().replace(" ", "-").replace(".", ""),
                "abbreviation": club.abbr,
                "first_name": club.city,
                "last_name": club.nickname,
                "conference": league,
                "division": division[0],
                "games_played": played,
                "won": won,
                "lost": lost,
                "win_percentage": f"{won / played:.3f}".lstrip("0"),
                "games_back": ((leader_w - won) + (lost - leader_l)) / 2,
                "last_ten": f"{ten_won}-{10 - ten_won}",
                "streak": streak,
                "streak_type": streak_type,
                "streak_total": int(streak[1:]),
                "home_won": home_won,
                "home_lost": home_lost,
                "away_won": won - home_won,
                "away_lost": lost - home_lost,
                "points_scored": round(played * rng.uniform(3.9, 5.2)),
                "points_allowed": round(played * rng.uniform(3.9, 5.2)),
            })
    return out


def standings_json(records):
    document = {
        "standings_date": "2026-06-14T09:00:00-04:00",
        "standing": records,
    }
    return json.dumps(document, indent=2) + "\n"


def sports_data(records):
    """Legend and row marks of the standings tables, and the off-season sign of the scores page
    (placed beyond the right edge of the page while the season runs)."""
    marks = {}
    for league in ("NL", "AL"):
        rows = [(i, r) for i, r in enumerate(records) if r["conference"] == league]
        leaders = {i for i, r in rows if r["rank"] == 1}
        others = sorted((i for i, _ in rows if i not in leaders),
                        key=lambda i: (-(records[i]["won"] - records[i]["lost"]), records[i]["abbreviation"]))
        wild = set(others[:3])
        for i, _ in rows:
            marks[i] = "d" if i in leaders else "w" if i in wild else ""
    lines = [XML_DECLARATION + "<sportsData>", "\t<MLBstandings>",
             "\t\t" + text("info", "d - leads division     w - holds a wild card spot")]
    for i, record in enumerate(records):
        prefix = record["conference"].lower() + record["division"].lower()
        lines.append("\t\t" + text(f"{prefix}{record['rank']}", marks[i]))
    lines.append("\t</MLBstandings>")
    lines.append("\t" + empty("mlbOffSeason", XPOSITION=900, YPOSITION=0))
    lines.append("</sportsData>\n")
    return "\n".join(lines)


def mlb_standings_xml(records):
    names = {"E": "East", "C": "Central", "W": "West"}
    lines = [XML_DECLARATION + "<standings>"]
    for league in ("NL", "AL"):
        lines.append(f"\t<{league}>")
        for letter in ("E", "C", "W"):
            lines.append(f"\t\t<{names[letter]}>")
            for r in records:
                if r["conference"] == league and r["division"] == letter:
                    lines.append(f"\t\t\t<{r['abbreviation']}standings>{text('Wins', r['won'])}{text('Loss', r['lost'])}"
                                 f"</{r['abbreviation']}standings>")
            lines.append(f"\t\t</{names[letter]}>")
        lines.append(f"\t</{league}>")
    lines.append("</standings>\n")
    return "\n".join(lines)


# --- Scores feed -------------------------------------------------------------------------------


def piece(s, a, b=None):
    n = len(s)
    b = n if b is None else b
    a, b = max(0, min(n, a)), max(0, min(n, b))
    if a > b:
        a, b = b, a
    return s[a:b]


def split_line(line):
    """The row's split of a game line, used here to check every line the feed carries."""
    has_at, has_blanks = "at " in line, "   " in line
    if has_at == has_blanks:
        return None
    sep = "at " if has_at else "   "
    parts = line.split(sep)
    p, q = parts[0], parts[1]
    a, lp, rp = p.rfind(" "), q.find("("), q.find(")")
    width = 1 if has_at else 3
    return (piece(p, 0, a), piece(p, a + 1), piece(q, 0, lp - width), piece(q, lp - width, lp), piece(q, lp + 1, rp))


def scores_games(year_season):
    """Fifteen games of TODAY: every club plays. The demo club's game is the one its schedule has."""
    rng = random.Random(614)
    kind, _, opponent, time = year_season.game_on(TODAY)
    games = [(BY_ABBR[opponent], DEMO) if kind == 1 else (DEMO, BY_ABBR[opponent])]
    fixed = [("MIL", "CHC"), ("SF", "LAD")]  # series the league news speaks of
    games += [(BY_ABBR[a], BY_ABBR[h]) for a, h in fixed]
    # The other clubs meet within their league, but for the one interleague game the odd counts need.
    left = [c for c in CLUBS if all(c not in g for g in games)]
    rng.shuffle(left)
    left.sort(key=lambda c: c.league)
    games += [(left[i], left[i + 1]) for i in range(0, len(left), 2)]
    assert len(games) == 15 and len({c for g in games for c in g}) == 30

    def start(home):
        if home is DEMO:
            return time + " PM"
        return {"E": "1:35 PM", "C": "2:10 PM", "M": "3:10 PM", "A": "4:10 PM", "P": "4:10 PM"}[home.zone]

    lines = []
    night = len(games) - 1      # the Sunday night game
    postponed = len(games) - 2  # rained out
    now = NOW.hour * 60 + NOW.minute
    for i, (away, home) in enumerate(games):
        begin = "7:10 PM" if i == night else start(home)
        hours, minutes = (int(x) for x in begin.split()[0].split(":"))
        started = (hours + 12) * 60 + minutes
        if i in (night, postponed):
            status = f"{begin} ET" if i == night else "Postponed"
            line = f"{away.line_name} at {home.line_name} ({status})"
            summary = f"{away.city} {away.nickname} at {home.city} {home.nickname}: {status}."
            order = 2
        else:
            elapsed = now - started
            innings = 9 if elapsed >= 180 else 1 + elapsed // 20

            def runs(n):
                return sum(rng.choices([0] * 8 + [1, 1, 1, 2, 3], k=n))
            a, h = runs(innings), runs(max(0, innings - 1))
            if elapsed >= 180:
                if a == h:
                    h += 1
                status = "Final" if rng.random() < 0.85 else "Final/10"
                order = 0
            else:
                inning = innings
                suffix = {1: "st", 2: "nd", 3: "rd"}.get(inning, "th")
                status = f"{rng.choice(['Top', 'Bot'])} {inning}{suffix}"
                order = 1
            line = f"{away.line_name} {a}   {home.line_name} {h} ({status})"
            summary = f"{away.city} {away.nickname} {a}, {home.city} {home.nickname} {h} ({status})."
        parts = split_line(line)
        assert parts and parts[0] == away.line_name and parts[4] == status, line
        assert parts[2].rstrip() == home.line_name, line
        lines.append((order, started, i, line, summary, away, home))
    lines.sort(key=lambda x: (x[0], x[1], x[2]))
    return lines


def scores_feed(games):
    moment = rfc822(NOW)
    out = [XML_DECLARATION + '<rss version="2.0">', "<channel>",
           "\t" + text("title", "Scoreboard: Sunday, June 14"),
           "\t" + text("link", f"{SERVER}/assets/scores/scoreboard.html"),
           "\t" + text("description", "Scores and start times of today's games."),
           "\t" + text("language", "en-us"),
           "\t" + text("lastBuildDate", moment)]
    for number, (_, _, _, line, summary, away, home) in enumerate(games):
        out += ["\t<item>",
                "\t\t" + text("title", line),
                "\t\t" + text("link", f"{SERVER}/assets/scores/scoreboard.html#game{number + 1}"),
                "\t\t" + text("description", summary),
                "\t\t" + text("pubDate", moment),
                "\t\t" + text("guid", f"2026-06-14-{away.abbr.lower()}-{home.abbr.lower()}", isPermaLink="false"),
                "\t</item>"]
    out += ["</channel>", "</rss>\n"]
    return "\n".join(out)


def scoreboard_page(games):
    rows = "\n".join(f'<li id="game{n + 1}">{escape(summary)}</li>' for n, (*_, summary, _a, _h) in enumerate(games))
    return page("Scoreboard: Sunday, June 14", f"<ol>\n{rows}\n</ol>")


# --- News --------------------------------------------------------------------------------------


def page(title, body, picture=None):
    # Pages refer to pictures by path, so that they also show on a server started on another port.
    image = f'<img src="/news/img/{picture}" alt="" width="240" height="180">' if picture else ""
    return f"""<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>{escape(title)}</title>
<style>
body {{ font-family: sans-serif; margin: 0; color: #1b1b1b; background: #f6f7fa; }}
header {{ background: #002d72; color: #fff; padding: 12px 16px; font-weight: bold; }}
main {{ padding: 16px; max-width: 40em; }}
h1 {{ font-size: 1.5em; margin: 0 0 8px; }}
.date {{ color: #666; font-size: 0.9em; margin-bottom: 12px; }}
img {{ display: block; margin: 12px 0; border-radius: 4px; }}
</style>
</head>
<body>
<header>Dugby Fixt demo news</header>
<main>
<h1>{escape(title)}</h1>
{image}
{body}
</main>
</body>
</html>
"""


def news_documents():
    for config_name, feeds in news.CONFIGS:
        config = [XML_DECLARATION + "<newsConfig>"]
        for label, feed_name, channel_title, channel_description, items in feeds:
            feed_url = f"{SERVER}/news/rss/{feed_name}"
            config.append("\t" + text("feed", label, url=feed_url))
            dated = sorted(items, key=lambda it: (it[5][0], -it[5][1]))  # newest first
            out = [XML_DECLARATION + '<rss version="2.0">', "<channel>",
                   "\t" + text("title", channel_title),
                   "\t" + text("link", f"{SERVER}/news/"),
                   "\t" + text("description", channel_description),
                   "\t" + text("language", "en-us"),
                   "\t" + text("lastBuildDate", rfc822(NOW))]
            for slug, title, description, paragraphs, picture, (days_ago, hour) in dated:
                moment = dt.datetime.combine(TODAY - dt.timedelta(days=days_ago), dt.time(hour, 15), EDT)
                article = f"{SERVER}/news/articles/{slug}.html"
                assert "]]>" not in description
                out += ["\t<item>",
                        "\t\t" + text("title", title),
                        "\t\t" + text("link", article),
                        f"\t\t<description><![CDATA[{description}]]></description>",
                        "\t\t" + text("pubDate", rfc822(moment))]
                if picture:
                    out.append("\t\t" + empty("enclosure", url=picture_url(picture),
                                              length=len(PICTURE_BYTES[picture]), type="image/png"))
                out += ["\t\t" + text("guid", article, isPermaLink="true"), "\t</item>"]
                shown = f"{moment:%A, %B} {moment.day}, {moment.year}"
                body = f'<div class="date">{shown}</div>\n' + \
                       "\n".join(f"<p>{escape(p)}</p>" for p in paragraphs)
                write(f"/news/articles/{slug}.html", page(title, body, picture))
            out += ["</channel>", "</rss>\n"]
            assert 8 <= len(items) <= 15, feed_name
            write(f"/news/rss/{feed_name}", "\n".join(out))
        config.append("</newsConfig>\n")
        write(f"/assets/news/{config_name}", "\n".join(config))
    # Every other club's configuration offers the league's feeds.
    written_configs = {name for name, _ in news.CONFIGS}
    league_feeds = dict(news.CONFIGS)["mlb_news_config.xml"]
    for number, config_name in sorted(news.CONFIG_FILES.items()):
        if config_name in written_configs:
            continue
        club = CLUBS[number - 1]
        config = [XML_DECLARATION + "<newsConfig>"]
        for label, feed_name, *_ in league_feeds:
            config.append("\t" + text("feed", f"League: {label}", url=f"{SERVER}/news/rss/{feed_name}"))
        config.append("</newsConfig>\n")
        assert club.number == number
        write(f"/assets/news/{config_name}", "\n".join(config))
    for name, data in PICTURE_BYTES.items():
        write(f"/news/img/{name}", data)


# --- Promotions --------------------------------------------------------------------------------

PROMOTIONS = [
    ("fathers-day", "Father's Day at the ballpark", "21", "JUN",
     "Every club's home game on Sunday, June 21 ends with catch on the field for fathers and their children."),
    ("ballot", "Last days to vote for the All-Star starters", "25", "JUN",
     "Phase one of fan voting closes on Thursday, June 25 at noon Eastern. Vote up to five times a day."),
    ("fireworks", "Independence Day fireworks", "4", "JUL",
     "Fireworks after every home game on July 4. Stay in your seats after the final out."),
    ("derby", "Home Run Derby watch parties", "13", "JUL",
     "Parks across the league open their gates on Monday, July 13 to watch the Derby on the video boards. Free entry."),
    ("kids-run", "Kids run the bases", "26", "JUL",
     "After Sunday home games, children 12 and under can run the bases. Line up at the left-field gate."),
    ("photo-contest", "Ballpark photo contest", "9", "AUG",
     "Stamp your ballpark photo with your city in the photo booth and share it. Ten winners get a signed ball."),
    ("back-to-school", "Back-to-school backpack giveaway", "23", "AUG",
     "The first 10,000 fans under 14 through the gates get a club backpack."),
    ("little-league", "Little League Classic week", "26", "AUG",
     "Little League teams from every state are guests of the league this week. Teams in uniform get in free "
     "for batting practice, and each player takes home a commemorative pin. Bring your coach and your "
     "glove: players meet the clubs' rookies on the field before the first pitch."),
    ("fan-appreciation", "Fan appreciation weekend", "19", "SEP",
     "Thank-you gifts at every gate, all weekend long."),
    ("bark-park", "Bark at the park", "27", "SEP",
     "Bring your dog to the last home Sunday of the season. Dog tickets include a club bandana; proceeds go "
     "to local shelters."),
]


def promotions():
    lines = [XML_DECLARATION + "<promotions>"]
    for slug, title, date, month, description in PROMOTIONS:
        lines.append("\t" + empty("promo", readMore="Read more", url=f"{SERVER}/assets/promo/promotions.html#{slug}",
                                  title=title, description=description, date=date, month=month))
    lines.append("</promotions>\n")
    write("/assets/promo/verazav.xml", "\n".join(lines))
    body = "\n".join(f'<h2 id="{slug}">{escape(title)}</h2>\n<div class="date">{date} {month}</div>\n<p>{escape(d)}</p>'
                     for slug, title, date, month, d in PROMOTIONS)
    write("/assets/promo/promotions.html", page("Promotions", body))


# --- Weather -----------------------------------------------------------------------------------

WEATHER_NAMESPACE = "http://xml.weather.yahoo.com/ns/rss/1.0"

# (location code, city, region, latitude, longitude, sunrise, sunset, current, forecasts)
# current: (code, text, temperature, humidity, visibility, pressure, rising, wind chill, direction, speed)
# forecasts: (code, text, low, high) for Sunday to Thursday
WEATHER = [
    ("11368", "Flushing", "NY", 40.757, -73.846, "5:24 am", "8:28 pm",
     (30, "Partly Cloudy", 74, 65, 10, "29.92", 0, 74, 200, 9),
     [(30, "Partly Cloudy", 68, 84), (32, "Sunny", 70, 87), (47, "Scattered Thunderstorms", 69, 82),
      (11, "Showers", 64, 76), (34, "Fair", 63, 79)]),
    ("34986", "Port St. Lucie", "FL", 27.324, -80.398, "6:23 am", "8:17 pm",
     (30, "Partly Cloudy", 83, 74, 10, "30.01", 1, 88, 110, 12),
     [(47, "Scattered Thunderstorms", 75, 91), (38, "Scattered Thunderstorms", 76, 90), (30, "Partly Cloudy", 75, 92),
      (4, "Thunderstorms", 74, 89), (37, "Isolated Thunderstorms", 75, 90)]),
]


def weather_feed(code, city, region, lat, lon, sunrise, sunset, current, forecasts):
    cond_code, cond_text, temp, humidity, visibility, pressure, rising, chill, direction, speed = current
    observed = f"Sun, 14 Jun 2026 8:51 am EDT"
    place = f"{city}, {region}"
    days = ["Sun", "Mon", "Tue", "Wed", "Thu"]
    out = [XML_DECLARATION + f'<rss version="2.0" xmlns:yweather="{WEATHER_NAMESPACE}" '
           'xmlns:geo="http://www.w3.org/2003/01/geo/wgs84_pos#">', "<channel>",
           "\t" + text("title", f"Weather - {place}"),
           "\t" + text("link", f"{SERVER}/forecastrss/{code}_f.xml"),
           "\t" + text("description", f"Weather for {place}"),
           "\t" + text("language", "en-us"),
           "\t" + text("lastBuildDate", observed),
           "\t" + text("ttl", 60),
           "\t" + empty("yweather:location", city=city, region=region, country="United States"),
           "\t" + empty("yweather:units", temperature="F", distance="mi", pressure="in", speed="mph"),
           "\t" + empty("yweather:wind", chill=chill, direction=direction, speed=speed),
           "\t" + empty("yweather:atmosphere", humidity=humidity, visibility=visibility, pressure=pressure, rising=rising),
           "\t" + empty("yweather:astronomy", sunrise=sunrise, sunset=sunset),
           "\t<item>",
           "\t\t" + text("title", f"Conditions for {place} at 8:51 am EDT"),
           "\t\t" + text("geo:lat", lat),
           "\t\t" + text("geo:long", lon),
           "\t\t" + text("link", f"{SERVER}/forecastrss/{code}_f.xml"),
           "\t\t" + text("pubDate", observed),
           "\t\t" + empty("yweather:condition", text=cond_text, code=cond_code, temp=temp, date=observed)]
    summary = "<br/>".join(f"{d} - {t}. High: {h} Low: {lo}" for d, (_, t, lo, h) in zip(days, forecasts))
    out.append(f"\t\t<description><![CDATA[<b>Current Conditions:</b><br/>{cond_text}, {temp} F<br/>"
               f"<br/><b>Forecast:</b><br/>{summary}<br/>]]></description>")
    for i, (fcode, ftext, low, high) in enumerate(forecasts):
        date = TODAY + dt.timedelta(days=i)
        out.append("\t\t" + empty("yweather:forecast", day=days[i], date=f"{date.day} {'JanFebMarAprMayJunJulAugSepOctNovDec'[3 * date.month - 3:3 * date.month]} {date.year}",
                                  low=low, high=high, text=ftext, code=fcode))
    out += ["\t\t" + text("guid", f"{code}_2026_06_14_8_51_EDT", isPermaLink="false"), "\t</item>", "</channel>", "</rss>\n"]
    return "\n".join(out)


# --- Pages the team data file links to ---------------------------------------------------------


def link_pages():
    write("/links/ballpark.html", page("Home ballpark: Flushing, Queens, New York",
          "<p>The Dove's home park stands beside Flushing Bay, at 40.757&#176; N, 73.846&#176; W.</p>"
          "<p>Subway and commuter rail stop at the gates; parking lots open two and a half hours before the first pitch.</p>"))
    write("/links/spring.html", page("Spring training: Port St. Lucie, Florida",
          "<p>The Dove train every February and March at their complex in Port St. Lucie, at 27.324&#176; N, 80.398&#176; W.</p>"
          "<p>The Single-A St. Lucie Herons play their home games there during the season.</p>"))
    write("/links/rate.html", page("Rate Dugby Fixt",
          "<p>Thank you for following your club with Dugby Fixt. This demo store page stands for the page where the app is rated.</p>"))


def main():
    # Everything under content/ comes from here; start from an empty folder so nothing stale stays.
    shutil.rmtree(CONTENT, ignore_errors=True)
    year_season = season.build()
    write("/assets/mlb/NYM13.xml", team_file(year_season))
    write("/coords.xml", XML_DECLARATION + "<coords>\n\t" + empty("mlb", XPOSITION=-2400, YPOSITION=0) + "\n</coords>\n")

    records = standings(year_season)
    write("/mlb/standings.json", standings_json(records))
    write("/assets/sportsData.xml", sports_data(records))
    write("/assets/MLBstandings.xml", mlb_standings_xml(records))

    games = scores_games(year_season)
    write("/assets/scores/mlb.php", scores_feed(games))
    write("/assets/scores/scoreboard.html", scoreboard_page(games))

    news_documents()
    promotions()
    for entry in WEATHER:
        write(f"/forecastrss/{entry[0]}_f.xml", weather_feed(*entry))
    link_pages()

    print(f"wrote {len(written)} files under {CONTENT}")


if __name__ == "__main__":
    main()
