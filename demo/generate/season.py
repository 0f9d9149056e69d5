"""The demo club's 2026 season: 162 games in series of two to four, homestands and road trips,
off days mostly on Mondays and Thursdays, and the All-Star break from Monday 13 to Thursday 16 July.
"""

import datetime as dt
import random

from league import BY_ABBR, CLUBS, DEMO

YEAR = 2026
OPENING_DAY = dt.date(2026, 3, 26)   # a Thursday
BREAK_FIRST = dt.date(2026, 7, 13)   # the four All-Star days, Monday to Thursday
BREAK_LAST = dt.date(2026, 7, 16)
FINAL_DAY = dt.date(2026, 9, 27)     # a Sunday
ALL_STAR_GAME = dt.date(2026, 7, 14)
HOLIDAYS = [dt.date(2026, 5, 25), dt.date(2026, 7, 4), dt.date(2026, 9, 7)]

MONTHS = ["march", "april", "may", "june", "july", "august", "september"]
WEEKDAYS = ["sun", "mon", "tue", "wed", "thu", "fri", "sat"]

HOME = "home"
AWAY = "away"


class Series:
    def __init__(self, opponent, where, games):
        self.opponent, self.where, self.games = opponent, where, games

    def __repr__(self):
        return f"{self.where} {self.opponent} x{self.games}"


def series_list():
    """The 52 series of a balanced schedule: 13 games against each division rival, 6 or 7 against
    the other National League clubs, 4 against the crosstown rival and 3 against every other
    American League club; 81 at home."""
    rivals = ["ATL", "PHI", "MIA", "WSH"]
    series = []
    for i, r in enumerate(rivals):
        if i < 2:
            series += [Series(r, HOME, 4), Series(r, HOME, 3), Series(r, AWAY, 3), Series(r, AWAY, 3)]
        else:
            series += [Series(r, HOME, 3), Series(r, HOME, 3), Series(r, AWAY, 4), Series(r, AWAY, 3)]
    others = [c.abbr for c in CLUBS if c.league == "NL" and c.division != "East"]
    for i, o in enumerate(others):
        home, away = (3, 3) if i < 6 else ((4, 3) if i < 8 else (3, 4))
        series += [Series(o, HOME, home), Series(o, AWAY, away)]
    series += [Series("NYY", HOME, 2), Series("NYY", AWAY, 2)]
    american = [c.abbr for c in CLUBS if c.league == "AL" and c.abbr != "NYY"]
    for i, a in enumerate(american):
        series.append(Series(a, HOME if i % 2 == 0 else AWAY, 3))
    assert sum(s.games for s in series) == 162
    assert sum(s.games for s in series if s.where == HOME) == 81
    return series


def block_sizes(rng, total):
    """Splits `total` series into blocks of two or three."""
    sizes = []
    while sum(sizes) < total:
        left = total - sum(sizes)
        if left <= 3:
            sizes.append(left)
        elif left == 4:
            sizes.append(2)
        else:
            sizes.append(rng.choice([2, 3, 3]))
    return sizes


def order_series(rng):
    """Alternating homestands and road trips of two or three series, opening at home, never the
    same opponent twice in a row."""
    everything = series_list()
    home = [s for s in everything if s.where == HOME]
    away = [s for s in everything if s.where == AWAY]
    while True:
        rng.shuffle(home)
        rng.shuffle(away)
        hs, aw = block_sizes(rng, len(home)), block_sizes(rng, len(away))
        if len(hs) != len(aw):
            continue
        order, hi, ai = [], 0, 0
        for h, a in zip(hs, aw):
            order += home[hi:hi + h] + away[ai:ai + a]
            hi, ai = hi + h, ai + a
        if all(x.opponent != y.opponent for x, y in zip(order, order[1:])):
            return order, hs, aw


def lay_out(rng, order, hs, aw):
    """Puts the series on the calendar, returning {date: (series, game number in series)} or None
    when this draw of off days breaks a rule of a real schedule."""
    boundaries = set()
    n = 0
    for h, a in zip(hs, aw):
        n += h
        boundaries.add(n)
        n += a
        boundaries.add(n)

    first_days = (BREAK_FIRST - OPENING_DAY).days
    second_days = (FINAL_DAY - BREAK_LAST).days
    games, split = 0, None
    for k, s in enumerate(order):
        games += s.games
        if 95 <= games <= 99:
            split = k + 1
            break
    halves = [(order[:split], OPENING_DAY, first_days), (order[split:], BREAK_LAST + dt.timedelta(days=1), second_days)]

    days = {}
    for index_base, (part, start, length) in zip((0, split), halves):
        offs = length - sum(s.games for s in part)
        day = start
        gaps_left = len(part) - 1
        for i, s in enumerate(part):
            for g in range(s.games):
                days[day] = (s, g)
                day += dt.timedelta(days=1)
            if i == len(part) - 1:
                break
            weekday = day.weekday()  # the would-be off day; Monday 0, Thursday 3
            boundary = (index_base + i + 1) in boundaries
            chance = {(True, True): 0.9, (False, True): 0.3, (True, False): 0.2}.get((boundary, weekday in (0, 3)), 0.03)
            if weekday >= 4:  # clubs play on Fridays and weekends
                chance = 0.0
            if offs > 0 and (offs >= gaps_left or rng.random() < chance):
                day += dt.timedelta(days=1)
                offs -= 1
            gaps_left -= 1
        if offs != 0 or day != start + dt.timedelta(days=length):
            return None

    # Rules checked on the whole season: at most 20 days in a row with a game, no two off days in
    # a row, and games on the holidays.
    if any(holiday not in days for holiday in HOLIDAYS):
        return None
    run, previous_off = 0, False
    day = OPENING_DAY
    while day <= FINAL_DAY:
        if BREAK_FIRST <= day <= BREAK_LAST:
            run, previous_off = 0, False
        elif day in days:
            run += 1
            previous_off = False
            if run > 20:
                return None
        else:
            if previous_off or day.weekday() >= 4:
                return None
            run, previous_off = 0, True
        day += dt.timedelta(days=1)
    return days


TODAY = dt.date(2026, 6, 14)  # the demo's "today": the scores feed, standings and weather are of this day


def build(seed=19):
    rng = random.Random(seed)
    while True:
        order, hs, aw = order_series(rng)
        if order[0].games < 3:  # an opening series of three or four
            continue
        days = lay_out(rng, order, hs, aw)
        if days and TODAY in days:
            return Season(days, rng)


def start_time(date, series, game, last_in_series):
    """Game time in Eastern time, as a pocket schedule prints it (all p.m.)."""
    weekday = date.weekday()  # Monday 0 .. Sunday 6
    if date == OPENING_DAY:
        return "1:10"
    if date == FINAL_DAY:
        return "3:10"
    if series.where == HOME:
        if weekday == 6:
            return "1:40"
        if weekday == 5:
            return "4:10" if date.month in (4, 5, 9) else "7:10"
        if last_in_series and weekday in (2, 3):
            return "1:10"
        return "7:10"
    zone = BY_ABBR[series.opponent].zone
    table = {
        "E": ("7:05", "4:05", "1:35"),
        "C": ("8:10", "4:10", "2:10"),
        "M": ("8:40", "8:10", "3:10"),
        "A": ("9:40", "8:10", "4:10"),
        "P": ("10:10", "7:15", "4:10"),
    }[zone]
    if weekday == 6:
        return table[2]
    if weekday == 5:
        return table[1]
    return table[0]


class Season:
    def __init__(self, days, rng):
        self.days = days
        self.cells = {}   # date -> (kind, network, opponent, time)
        for date, (series, game) in days.items():
            last = game == series.games - 1
            time = start_time(date, series, game, last)
            network = "DVTV"
            if date.weekday() == 6 and series.where == HOME:
                network = "CH 11"
            if date.weekday() == 5 and rng.random() < 0.25:
                network = "NBN"
            kind = 1 if series.where == HOME else 2
            self.cells[date] = (kind, network, series.opponent, time)
        # A few Sunday night national games in the summer.
        sundays = [d for d in sorted(days) if d.weekday() == 6 and 6 <= d.month <= 8 and d != TODAY]
        for d in rng.sample(sundays, 3):
            kind, _, opponent, _ = self.cells[d]
            self.cells[d] = (kind, "NBN", opponent, "7:10")

    def played_before(self, date):
        return sum(1 for d in self.days if d < date)

    def game_on(self, date):
        """(kind, network, opponent, time) or None."""
        return self.cells.get(date)

    def cell(self, date):
        """(kind, date text, network, opponent, time) for a day of the season's months."""
        text = str(date.day)
        if BREAK_FIRST <= date <= BREAK_LAST:
            extra = {
                BREAK_FIRST: ("NBN", "HR Derby", "8:00"),
                ALL_STAR_GAME: ("NBN", "All-Star", "7:30"),
            }.get(date, ("", "", ""))
            return (4,) + (text,) + extra
        if date in self.cells:
            kind, network, opponent, time = self.cells[date]
            return (kind, text, network, opponent, time)
        return (3, text, "", "", "")

    def opener(self):
        series, _ = self.days[OPENING_DAY]
        return series

    def month_grid(self, month_index):
        """The 42 cells of a month, Sunday first: [(cell name, kind, date, network, opponent, time)]."""
        month = month_index + 3
        first = dt.date(YEAR, month, 1)
        offset = (first.weekday() + 1) % 7  # Sunday 0
        grid = []
        for week in range(6):
            for wd in range(7):
                name = f"{WEEKDAYS[wd]}{week + 1}"
                n = week * 7 + wd - offset + 1
                try:
                    date = dt.date(YEAR, month, n) if n >= 1 else None
                except ValueError:
                    date = None
                if date is None:
                    grid.append((name, 0, "", "", "", ""))
                else:
                    grid.append((name,) + self.cell(date))
        return grid
