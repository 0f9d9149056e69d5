#include "shell/TeamData.h"

#include "shell/KeptReadings.h"

#include "platform/Text.h"
#include "platform/Xml.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QVarLengthArray>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <charconv>
#include <cstdlib>
#include <future>
#include <limits>
#include <map>
#include <mutex>
#include <vector>

namespace shell {

namespace {

bool isXmlSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

QStringView trimXmlSpace(QStringView s) {
    qsizetype b = 0, e = s.size();
    while (b < e && isXmlSpace(s[b]))
        ++b;
    while (e > b && isXmlSpace(s[e - 1]))
        --e;
    return s.sliced(b, e - b);
}

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

int hexDigit(QChar c) {
    if (isDigit(c))
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// sign? (digits ("." digits?)? | "." digits) (("e"|"E") sign? digits)?
bool isDecimal(QStringView s) {
    qsizetype i = 0;
    const qsizetype n = s.size();
    if (i < n && (s[i] == u'+' || s[i] == u'-'))
        ++i;
    qsizetype mantissa = 0;
    while (i < n && isDigit(s[i]))
        ++i, ++mantissa;
    if (i < n && s[i] == u'.') {
        ++i;
        while (i < n && isDigit(s[i]))
            ++i, ++mantissa;
    }
    if (mantissa == 0)
        return false;
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        ++i;
        if (i < n && (s[i] == u'+' || s[i] == u'-'))
            ++i;
        qsizetype exponent = 0;
        while (i < n && isDigit(s[i]))
            ++i, ++exponent;
        if (exponent == 0)
            return false;
    }
    return i == n;
}

// The one place that turns text into a document; the rest of this file only walks the tree.
// The XML service parses with namespace processing, so an element in a namespace is told apart
// from one in none.
std::optional<QDomDocument> parseXml(const QString& text) {
    auto doc = platform::XmlDocument::parse(text);
    if (!doc)
        return std::nullopt;
    return doc->dom();
}

using Steps = QVarLengthArray<QStringView, 6>;

// The steps between the "/"s, empty ones skipped. (Split by hand: a general tokenizer cost a
// third of a read.)
Steps splitPath(QStringView path) {
    Steps steps;
    const QChar* const s = path.data();
    const qsizetype n = path.size();
    qsizetype from = 0;
    for (qsizetype i = 0; i <= n; ++i) {
        if (i < n && s[i] != u'/')
            continue;
        if (i > from)
            steps.append(QStringView(s + from, i - from));
        from = i + 1;
    }
    return steps;
}

} // namespace

// A calendar's fill reads some 200 values, each by a chain whose steps would otherwise walk
// their parent's children from the first (a month has 43): the index finds a step's matches at
// once. Elements in a namespace match no step, so neither they nor what they hold are in it.
// One table for the whole document, by parent and name, leads to the first child of that name,
// and each node to the next: a table for each parent (most hold one or two names, each table
// its own allocations) made the index's making slow by its new memory more than by its
// instructions, while the start waited for it.
struct TeamData::Index {
    struct Node {
        QDomElement element;
        QString name;     // its local name, which the table's keys view
        int nextSame = -1; // the next child of the same parent and name, in document order
    };
    // A step of a chain is looked up as it stands, with no copy: the keys view the children's
    // own names, whose text stays where it is while the index lives (moving a QString moves no
    // text).
    struct Step {
        int parent;
        QStringView name;
        bool operator==(const Step&) const = default;
        friend size_t qHash(const Step& s, size_t seed = 0) { return qHashMulti(seed, s.parent, s.name); }
    };
    struct Matches {
        int first = -1;
        int last = -1;
    };
    // Room is made ahead for about as many elements as a text of this size holds when it is
    // mostly markup (the team data file: one in 18 characters), so neither grows while made.
    explicit Index(qsizetype textSize) : expected(std::clamp<qsizetype>(textSize / 16, 16, 8192)) {}
    qsizetype expected;
    std::once_flag made;
    std::vector<Node> nodes; // nodes[0] is the root
    QHash<Step, Matches> children;

    // The values read so far, by chain: the parts built with a page read the same values again
    // (the season key every calendar's dates, opponents and day kinds; every game day its
    // club colour), and a page entered again reads them all again from the same kept document.
    // A document never changes once parsed, so a value read once is the value for good. Keys
    // view the text of the first owner of each key (the pair's first), so a lookup copies
    // nothing.
    template <typename Value>
    using Memo = QHash<QStringView, std::pair<QString, Value>>;
    std::mutex memoLock;
    Memo<QString> texts;
    Memo<quint32> colours;
    std::map<QString, Memo<QString>, std::less<>> attributes; // by attribute name, then by chain

    // `read` is done under the lock (a read never reads through a memo), so a value is looked
    // for once and, the first time, read and kept without looking again.
    template <typename Value, typename Read>
    Value remembered(Memo<Value>& memo, QStringView key, Read read) {
        std::lock_guard lock(memoLock);
        if (const auto it = memo.constFind(key); it != memo.cend())
            return it->second;
        if (memo.isEmpty())
            memo.reserve(expected / 2); // (its buckets only: a few kilobytes)
        Value value = read();
        QString owned = key.toString();
        memo.insert(QStringView(owned), {owned, value});
        return value;
    }

    void make(const QDomElement& root) {
        nodes.reserve(size_t(expected));
        children.reserve(expected);
        nodes.push_back({root, {}});
        add(0);
    }
    void add(int parent) {
        for (QDomElement c = nodes[size_t(parent)].element.firstChildElement(); !c.isNull();
             c = c.nextSiblingElement()) {
            if (!c.namespaceURI().isEmpty())
                continue;
            const int n = int(nodes.size());
            nodes.push_back({c, c.localName()});
            Matches& named = children[Step{parent, nodes.back().name}];
            if (named.first < 0)
                named.first = n;
            else
                nodes[size_t(named.last)].nextSame = n;
            named.last = n;
            add(n);
        }
    }
};

namespace {

// Visits, in document order, every node of the index that the whole chain reaches below `node`,
// until `visit` returns true. Returns whether a visit stopped the walk.
template <typename Visit>
bool walkNodes(const TeamData::Index& index, int node, const Steps& steps, qsizetype i, Visit& visit) {
    if (i == steps.size())
        return visit(node);
    const auto found = index.children.constFind({node, steps[i]});
    if (found == index.children.cend())
        return false;
    for (int c = found->first; c >= 0; c = index.nodes[size_t(c)].nextSame)
        if (walkNodes(index, c, steps, i + 1, visit))
            return true;
    return false;
}

// The same, visiting the elements.
template <typename Visit>
bool walk(const TeamData::Index& index, int node, const Steps& steps, qsizetype i, Visit& visit) {
    auto element = [&index, &visit](int n) { return visit(index.nodes[size_t(n)].element); };
    return walkNodes(index, node, steps, i, element);
}

bool matches(const QDomElement& e, QStringView name) {
    return e.namespaceURI().isEmpty() && e.localName() == name;
}

// The same walk below any element of the document (an item of a feed), through the tree itself.
template <typename Visit>
bool walk(const QDomElement& from, const Steps& steps, qsizetype i, Visit& visit) {
    if (i == steps.size())
        return visit(from);
    for (QDomElement c = from.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
        if (matches(c, steps[i]) && walk(c, steps, i + 1, visit))
            return true;
    }
    return false;
}

// A visit that keeps the first element reached and stops the walk.
auto firstElement(QDomElement& found) {
    return [&found](const QDomElement& e) {
        found = e;
        return true;
    };
}

constexpr std::array<Club, kClubCount + 1> kClubs{{
    {0, "Major League Baseball", "MLB"},
    {1, "New York Verazav", "NYY"},
    {2, "Baltimore Orioles", "BAL"},
    {3, "Los Angeles Voderor", "LAD"},
    {4, "Boston Red Sox", "BOS"},
    {5, "Tampa Bay Rays", "TB"},
    {6, "Toronto Blue Jays", "TOR"},
    {7, "Detroit Tigers", "DET"},
    {8, "Cleveland Indians", "CLE"},
    {9, "Kansas City Royals", "KC"},
    {10, "Minnesota Twins", "MIN"},
    {11, "Chicago White Sox", "CHW"},
    {12, "Oakland Athletics", "OAK"},
    {13, "Texas Rangers", "TEX"},
    {14, "Los Angeles Angels", "LAA"},
    {15, "Seattle Mariners", "SEA"},
    {16, "Houston Astros", "HOU"},
    {17, "Atlanta Braves", "ATL"},
    {18, "Washington Nationals", "WSH"},
    {19, "New York Dove", "NYM"},
    {20, "Philadelphia Phillies", "PHI"},
    {21, "Miami Marlins", "MIA"},
    {22, "St. Louis Cardinals", "STL"},
    {23, "Pittsburgh Pirates", "PIT"},
    {24, "Cincinnati Reds", "CIN"},
    {25, "Milwaukee Brewers", "MIL"},
    {26, "Chicago Cubs", "CHC"},
    {27, "Arizona Diamondbacks", "ARI"},
    {28, "San Francisco Giants", "SF"},
    {29, "San Diego Padres", "SD"},
    {30, "Colorado Rockies", "COL"},
}};

} // namespace

std::optional<double> toNumber(QStringView text) {
    const QStringView s = trimXmlSpace(text);
    if (s.isEmpty())
        return 0.0;
    if (s.size() > 2 && s[0] == u'0' && (s[1] == u'x' || s[1] == u'X')) {
        double value = 0;
        for (QChar c : s.sliced(2)) {
            const int d = hexDigit(c);
            if (d < 0)
                return std::nullopt;
            value = value * 16 + d;
        }
        return value;
    }
    if (!isDecimal(s))
        return std::nullopt;
    // The grammar check above leaves only ASCII; from_chars reads it whatever the locale.
    const QByteArray ascii = s.toLatin1();
    const char* begin = ascii.constData();
    const char* end = begin + ascii.size();
    if (*begin == '+')
        ++begin;
    double value = 0;
    if (std::from_chars(begin, end, value).ec == std::errc::result_out_of_range) {
        // Beyond a double's range: too large is an infinity (a code of none, black), too small 0.
        const bool tiny = ascii.contains("e-") || ascii.contains("E-");
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
        if (ascii.startsWith('-'))
            value = -value;
    }
    return value;
}

std::optional<int> toCode(std::optional<double> number) {
    if (!number || !std::isfinite(*number) || std::trunc(*number) != *number)
        return std::nullopt;
    if (*number < -2147483648.0 || *number > 2147483647.0)
        return std::nullopt;
    return static_cast<int>(*number);
}

quint32 toColour(std::optional<double> number) {
    if (!number || !std::isfinite(*number))
        return 0;
    constexpr double k2to32 = 4294967296.0;
    double v = std::fmod(std::trunc(*number), k2to32);
    if (v < 0)
        v += k2to32;
    return static_cast<quint32>(v) & 0xFFFFFFu;
}

const std::array<Club, kClubCount + 1>& clubs() { return kClubs; }

namespace {

// The one file being read and parsed ahead. Its text comes first, so that a parse of another
// text does not wait for the document.
struct Preload {
    std::mutex lock;
    std::shared_future<QString> text;
    std::shared_future<std::optional<TeamData>> doc;

    // The document parsed ahead from exactly this text, handed out once.
    std::optional<TeamData> take(const QString& asked) {
        std::lock_guard hold(lock);
        if (!text.valid())
            return std::nullopt;
        const QString& ahead = text.get();
        if (ahead.isNull() || ahead.size() != asked.size() || ahead != asked)
            return std::nullopt;
        auto parsed = doc.get();
        text = {};
        doc = {};
        return parsed;
    }
};

Preload& preload() {
    static Preload p;
    return p;
}

// A thread's own heap grows by what each allocation lacks, every growth a change of the memory's
// protection that takes the address space's lock for writing; the parse of the team data file
// grew it about 640 times, and the main thread's page faults, made meanwhile, waited behind
// them. Blocks just under the size that would be mapped apart grow it in a few steps before the
// parse, and freed they stay the heap's, accessible, for the parse to use.
void reserveThreadHeap(std::size_t bytes) {
    constexpr std::size_t kBlock = 120 * 1024;
    std::vector<void*> blocks;
    blocks.reserve(bytes / kBlock + 1);
    for (std::size_t got = 0; got < bytes; got += kBlock)
        blocks.push_back(std::malloc(kBlock));
    for (void* b : blocks)
        std::free(b);
}

// The documents parse() keeps, one set for each thread that reads.
KeptReadings<std::optional<TeamData>, 8>& keptReadings() {
    thread_local KeptReadings<std::optional<TeamData>, 8> kept;
    return kept;
}

} // namespace

void TeamData::preloadFile(const QString& path) {
    // The reading thread's kept documents are made here, while no other thread runs: the first
    // use of a thread-local with a destructor registers it under the dynamic loader's lock, and
    // at the app's start a library opened on another thread (the network module) holds that
    // lock for milliseconds, just when the first read of this file would come.
    (void)keptReadings();
    std::promise<QString> text;
    Preload& p = preload();
    std::lock_guard hold(p.lock);
    p.text = text.get_future().share();
    p.doc = std::async(std::launch::async, [path, text = std::move(text)]() mutable -> std::optional<TeamData> {
                QFile file(path);
                if (!file.open(QIODevice::ReadOnly)) {
                    text.set_value({});
                    return std::nullopt;
                }
                // The tree takes some seventy times the file's size (37 KB: 2.6 MB). The file
                // comes from the content server, so what is reserved ahead is bounded; a larger
                // file's heap grows as before.
                constexpr qint64 kMaxReserved = 16 << 20;
                reserveThreadHeap(std::size_t(std::clamp<qint64>(file.size() * 100, 0, kMaxReserved)));
                const QString read = platform::decodeText(file.readAll());
                text.set_value(read);
                auto doc = parseNow(read);
                if (doc)
                    doc->index(); // the chains' index too, which the first read would build
                return doc;
            }).share();
}

std::optional<TeamData> TeamData::parseNow(const QString& text) {
    auto doc = parseXml(text);
    if (!doc)
        return std::nullopt;
    TeamData d;
    d.doc_ = *doc;
    d.root_ = d.doc_.documentElement();
    d.index_ = std::make_shared<Index>(text.size());
    return d;
}

std::optional<TeamData> TeamData::parse(const QString& text) {
    // Every part built with a page reads the same stored file (the schedule page's seven
    // calendars, its month bar and title, the menu and the team backgrounds), and parsing is
    // most of the cost of a read, so the last few texts parsed are kept with their documents:
    // a few, because the reads of the team data file come between reads of the positions,
    // settings and start-page files, and on the scores and standings pages between the
    // downloads of their feeds (with four kept, those pushed the team data file out on every
    // entry: its tree destroyed, then parsed again). Readers only read, so sharing the tree
    // gives each the same values as a parse of its own.
    return keptReadings().get(
        text, {},
        [&text]() -> std::optional<TeamData> {
            if (auto ahead = preload().take(text))
                return ahead;
            return parseNow(text);
        },
        [](const std::optional<TeamData>& d) { return d.has_value(); });
}

std::optional<TeamData> TeamData::parseBytes(const QByteArray& utf8) {
    return parse(platform::decodeText(utf8));
}

std::optional<TeamData> TeamData::parseOrEmpty(const QString& text) {
    if (auto parsed = parse(text))
        return parsed;
    if (holdsNoElement(text))
        return TeamData();
    return std::nullopt;
}

bool TeamData::holdsNoElement(const QString& text) {
    QXmlStreamReader reader(text);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartDocument:
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::ProcessingInstruction:
            break;
        case QXmlStreamReader::Characters:
            if (!reader.isWhitespace())
                return false;
            break;
        case QXmlStreamReader::Invalid:
            // The text ended before any element: nothing is in it. Any other fault is a text that
            // is not XML at all.
            return reader.error() == QXmlStreamReader::PrematureEndOfDocumentError;
        default:
            return false; // an element, a document type or anything else
        }
    }
    return true;
}

TeamData::Index& TeamData::index() const {
    std::call_once(index_->made, [this] { index_->make(root_); });
    return *index_;
}

QDomElement TeamData::element(const QDomElement& from, QStringView path) {
    if (from.isNull())
        return {};
    QDomElement found;
    auto first = firstElement(found);
    walk(from, splitPath(path), 0, first);
    return found;
}

QDomElement TeamData::element(QStringView path) const {
    if (root_.isNull())
        return {};
    QDomElement found;
    auto first = firstElement(found);
    walk(index(), 0, splitPath(path), 0, first);
    return found;
}

int TeamData::count(QStringView path) const {
    if (root_.isNull())
        return 0;
    int n = 0;
    auto counted = [&n](const QDomElement&) {
        ++n;
        return false;
    };
    walk(index(), 0, splitPath(path), 0, counted);
    return n;
}

void TeamData::elements(QStringView path, std::span<const QStringView> below, std::span<QDomElement> found) const {
    std::fill(found.begin(), found.end(), QDomElement());
    if (root_.isNull())
        return;
    const Index& idx = index();
    QVarLengthArray<Steps, 8> belowSteps;
    for (const QStringView b : below)
        belowSteps.append(splitPath(b));
    QVarLengthArray<bool, 8> done(below.size(), false);
    qsizetype left = below.size();
    // The whole chain's first match lies below the first element of `path` that holds one, so
    // each chain below is looked for under those elements in document order until it is found.
    auto under = [&](int node) {
        for (qsizetype b = 0; b < belowSteps.size(); ++b) {
            if (done[b])
                continue;
            auto first = [&](int n) {
                found[size_t(b)] = idx.nodes[size_t(n)].element;
                return true;
            };
            if (walkNodes(idx, node, belowSteps[b], 0, first)) {
                done[b] = true;
                --left;
            }
        }
        return left == 0;
    };
    walkNodes(idx, 0, splitPath(path), 0, under);
}

QList<QDomElement> TeamData::elements(QStringView path) const {
    QList<QDomElement> all;
    if (root_.isNull())
        return all;
    auto collect = [&all](const QDomElement& e) {
        all.append(e);
        return false;
    };
    walk(index(), 0, splitPath(path), 0, collect);
    return all;
}

namespace {
QString trimmedText(const QDomElement& e) {
    if (e.isNull())
        return {};
    const QString text = e.text();
    const QStringView trimmed = trimXmlSpace(text);
    return trimmed.size() == text.size() ? text : trimmed.toString();
}
} // namespace

QString TeamData::text(const QDomElement& from, QStringView path) {
    return trimmedText(path.isEmpty() ? from : element(from, path));
}

QString TeamData::text(QStringView path) const {
    if (root_.isNull())
        return {};
    return index().remembered(index().texts, path, [&] { return trimmedText(element(path)); });
}

QString TeamData::attribute(QStringView path, QStringView name) const {
    if (root_.isNull())
        return {};
    Index& idx = index();
    Index::Memo<QString>* memo = nullptr;
    {
        std::lock_guard lock(idx.memoLock);
        auto it = idx.attributes.find(name);
        if (it == idx.attributes.end())
            it = idx.attributes.emplace(name.toString(), Index::Memo<QString>()).first;
        memo = &it->second; // a map's values stay where they are
    }
    return idx.remembered(*memo, path, [&] { return readAttribute(path, name); });
}

QString TeamData::readAttribute(QStringView path, QStringView name) const { return attribute(element(path), name); }

QString TeamData::attribute(const QDomElement& e, QStringView name) {
    if (e.isNull())
        return {};
    // Only an attribute without a prefix is in no namespace; a prefixed one of the same local
    // name is another attribute.
    const QDomNamedNodeMap attributes = e.attributes();
    for (int i = 0, n = attributes.count(); i < n; ++i) {
        const QDomAttr a = attributes.item(i).toAttr();
        if (a.namespaceURI().isEmpty() && a.localName() == name)
            return a.value();
    }
    return {};
}

std::optional<double> TeamData::number(QStringView path, QStringView name) const {
    return toNumber(attribute(path, name));
}

quint32 TeamData::colour(QStringView path) const {
    if (root_.isNull())
        return 0;
    return index().remembered(index().colours, path, [&] { return readColour(path); });
}

quint32 TeamData::readColour(QStringView path) const {
    std::optional<QString> firstText;
    auto firstTextNode = [&firstText](const QDomElement& e) {
        for (QDomNode n = e.firstChild(); !n.isNull(); n = n.nextSibling()) {
            if (n.isText()) { // plain text or a CDATA section
                firstText = n.nodeValue();
                return true;
            }
        }
        return false;
    };
    walk(index(), 0, splitPath(path), 0, firstTextNode);
    if (!firstText)
        return 0;
    return toColour(toNumber(*firstText));
}

std::optional<int> TeamData::teamNumber() const {
    const auto code = toCode(number(u"Info/teamID", u"XPOSITION"));
    if (!code || *code < 0 || *code > kClubCount)
        return std::nullopt;
    return code;
}

std::optional<DayKind> TeamData::dayKind(QStringView month, QStringView cell) const {
    // (The calendars and the season key read whole months at once, through the cells' type
    // elements: a single cell is read here by its chain, built on the stack.)
    QVarLengthArray<QChar, 48> chain;
    const auto append = [&chain](QStringView part) { chain.append(part.data(), part.size()); };
    append(month);
    append(u"/");
    append(cell);
    append(u"/type");
    return dayKind(element(QStringView(chain.constData(), chain.size())), month, cell);
}

std::optional<DayKind> TeamData::dayKind(const QDomElement& type, QStringView month, QStringView cell) {
    return kindOf(toCode(toNumber(attribute(type, u"XPOSITION"))), month, cell);
}

std::optional<DayKind> TeamData::kindOf(std::optional<int> code, QStringView month, QStringView cell) {
    if (!code)
        return std::nullopt;
    switch (*code) {
    case 0: return DayKind::NoDay;
    case 1: return DayKind::HomeGame;
    case 2: return DayKind::AwayGame;
    case 3: return DayKind::OffDay;
    case 4:
        if (month == u"july" &&
            (cell == u"mon3" || cell == u"tue3" || cell == u"wed3" || cell == u"thu3"))
            return DayKind::AllStarBreak;
        return std::nullopt;
    default: return std::nullopt;
    }
}

} // namespace shell
