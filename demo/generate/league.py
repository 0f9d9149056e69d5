"""The thirty clubs, in the numbering every per-club table of the app follows (1 to 30)."""

from collections import namedtuple

# zone: where the club's park lies, for start times in Eastern time (E, C, M, A = Arizona, P).
Club = namedtuple("Club", "number abbr city nickname line_name league division zone")

CLUBS = [
    Club(1, "NYY", "New York", "Verazav", "NY Verazav", "AL", "East", "E"),
    Club(2, "BAL", "Baltimore", "Orioles", "Baltimore", "AL", "East", "E"),
    Club(3, "LAD", "Los Angeles", "Voderor", "LA Voderor", "NL", "West", "P"),
    Club(4, "BOS", "Boston", "Red Sox", "Boston", "AL", "East", "E"),
    Club(5, "TB", "Tampa Bay", "Rays", "Tampa Bay", "AL", "East", "E"),
    Club(6, "TOR", "Toronto", "Blue Jays", "Toronto", "AL", "East", "E"),
    Club(7, "DET", "Detroit", "Tigers", "Detroit", "AL", "Central", "E"),
    Club(8, "CLE", "Cleveland", "Indians", "Cleveland", "AL", "Central", "E"),
    Club(9, "KC", "Kansas City", "Royals", "Kansas City", "AL", "Central", "C"),
    Club(10, "MIN", "Minnesota", "Twins", "Minnesota", "AL", "Central", "C"),
    Club(11, "CHW", "Chicago", "White Sox", "Chi White Sox", "AL", "Central", "C"),
    Club(12, "OAK", "Oakland", "Athletics", "Oakland", "AL", "West", "P"),
    Club(13, "TEX", "Texas", "Rangers", "Texas", "AL", "West", "C"),
    Club(14, "LAA", "Los Angeles", "Angels", "LA Angels", "AL", "West", "P"),
    Club(15, "SEA", "Seattle", "Mariners", "Seattle", "AL", "West", "P"),
    Club(16, "HOU", "Houston", "Astros", "Houston", "AL", "West", "C"),
    Club(17, "ATL", "Atlanta", "Braves", "Atlanta", "NL", "East", "E"),
    Club(18, "WSH", "Washington", "Nationals", "Washington", "NL", "East", "E"),
    Club(19, "NYM", "New York", "Dove", "NY Dove", "NL", "East", "E"),
    Club(20, "PHI", "Philadelphia", "Phillies", "Philadelphia", "NL", "East", "E"),
    Club(21, "MIA", "Miami", "Marlins", "Miami", "NL", "East", "E"),
    Club(22, "STL", "St. Louis", "Cardinals", "St. Louis", "NL", "Central", "C"),
    Club(23, "PIT", "Pittsburgh", "Pirates", "Pittsburgh", "NL", "Central", "E"),
    Club(24, "CIN", "Cincinnati", "Reds", "Cincinnati", "NL", "Central", "E"),
    Club(25, "MIL", "Milwaukee", "Brewers", "Milwaukee", "NL", "Central", "C"),
    Club(26, "CHC", "Chicago", "Cubs", "Chi Cubs", "NL", "Central", "C"),
    Club(27, "ARI", "Arizona", "Diamondbacks", "Arizona", "NL", "West", "A"),
    Club(28, "SF", "San Francisco", "Giants", "San Francisco", "NL", "West", "P"),
    Club(29, "SD", "San Diego", "Padres", "San Diego", "NL", "West", "P"),
    Club(30, "COL", "Colorado", "Rockies", "Colorado", "NL", "West", "M"),
]

BY_ABBR = {c.abbr: c for c in CLUBS}
DEMO = BY_ABBR["NYM"]

# The order of the standings feed and of the standings tables: NL East, Central, West, then AL.
DIVISIONS = [("NL", "East"), ("NL", "Central"), ("NL", "West"), ("AL", "East"), ("AL", "Central"), ("AL", "West")]


def division_of(club):
    return [c for c in CLUBS if c.league == club.league and c.division == club.division]
