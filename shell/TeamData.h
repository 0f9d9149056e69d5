#pragma once
// The reading rules of the stored documents: the team data file, the start-page file and the
// positions file. Every part that reads one of them takes its values through this class, so a
// missing element, a number, a colour or a code means the same thing everywhere.
//
// Values are addressed by a chain of element names from the root's children down, written with
// "/" between the names ("Info/teamCity", "july/mon3/type"). The root's own name is never
// looked at. Names match exactly, case included, and only elements in no namespace: an element
// in a namespace counts as missing. Where an element is given more than once, the first match in
// document order is the one read.

#include <QDomDocument>
#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <memory>
#include <optional>
#include <span>

class QByteArray;

namespace shell {

// Number conversion. White space at both ends is ignored and the empty text is 0; a decimal
// number (optional sign, leading zeros, fraction, exponent) or a hexadecimal number after "0x"
// gives its value; any other text gives no number.
std::optional<double> toNumber(QStringView text);

// The code a number stands for: only a number exactly equal to a whole number is one
// (3, 03, 3.0 and 0x3 are 3; 3.5 and no number are none).
std::optional<int> toCode(std::optional<double> number);

// A number as a 24-bit RGB colour: no number is 0; otherwise the fraction is cut toward zero, the
// value is taken modulo 2^32 as unsigned (so -1 is white) and its low 24 bits are the colour.
quint32 toColour(std::optional<double> number);

// Kinds of day of a month section's day cell, the codes of `type`'s XPOSITION.
enum class DayKind { NoDay = 0, HomeGame = 1, AwayGame = 2, OffDay = 3, AllStarBreak = 4 };

// The team numbers: 0 the whole league, 1 to 30 the clubs in the one order every per-club table
// follows.
struct Club {
    int number;
    const char* name;
    const char* abbreviation;
};
inline constexpr int kClubCount = 30;
const std::array<Club, kClubCount + 1>& clubs();

class TeamData {
public:
    // An empty document: every value takes its missing form.
    TeamData() = default;

    // Parses a whole document; nothing when it is not well-formed XML. Bytes are decoded by the
    // stored files' one rule (UTF-8 whatever an XML declaration names); text is taken as it
    // stands.
    static std::optional<TeamData> parse(const QString& text);
    static std::optional<TeamData> parseBytes(const QByteArray& utf8);
    // For the readers whose rules give a file with nothing in it the missing forms: a text that
    // holds no element (no bytes, only blanks, only an XML declaration, comments or processing
    // instructions) is the empty document; any other text as parse() takes it.
    static std::optional<TeamData> parseOrEmpty(const QString& text);
    // Begins reading and parsing the file at `path` on a thread of its own; the first parse
    // after it of the very text that file held takes that document in place of parsing again
    // (the app's start thus parses the team data file while the rest of the start runs). A
    // missing or unreadable file, or a different text, leaves parsing as it is.
    static void preloadFile(const QString& path);
    // Whether the text holds nothing but blanks, an XML declaration, comments and processing
    // instructions.
    static bool holdsNoElement(const QString& text);

    // The element at the end of the chain, or a null element. Read it only: the parsed tree
    // may be shared with other readers of the same text.
    QDomElement element(QStringView path) const;
    // How many elements the whole chain reaches (for a part that needs its value given once).
    int count(QStringView path) const;
    // Every element the whole chain reaches, in document order (the items of a feed).
    QList<QDomElement> elements(QStringView path) const;
    // Several chains that share their first steps, read in one walk: found[i] is
    // element(path + "/" + below[i]) (found holds as many as below).
    void elements(QStringView path, std::span<const QStringView> below, std::span<QDomElement> found) const;

    // The element's character data with references resolved and white space at both ends
    // dropped (inner line breaks stay). Empty where the chain finds nothing.
    QString text(QStringView path) const;
    // The same rules for a chain below one element of the document ("title" of an item); an
    // empty chain reads the element itself.
    static QDomElement element(const QDomElement& from, QStringView path);
    static QString text(const QDomElement& from, QStringView path);

    // An attribute exactly as written (class names, links); empty where it or its element is
    // missing.
    QString attribute(QStringView path, QStringView name) const;
    static QString attribute(const QDomElement& e, QStringView name);

    // A numeric attribute (XPOSITION, YPOSITION): a missing attribute or element is 0.
    std::optional<double> number(QStringView path, QStringView name) const;

    // A colour text: the first text node directly inside the element (among all elements the
    // chain matches, in document order), converted by toColour. Missing gives black.
    quint32 colour(QStringView path) const;

    // The team number of Info/teamID: 0 to 30 when it selects a club table's row, else none.
    std::optional<int> teamNumber() const;

    // The kind of one day cell ("april", "sun1"); none when the code names no kind. Code 4 is a
    // kind only in July's mon3, tue3, wed3 and thu3.
    std::optional<DayKind> dayKind(QStringView month, QStringView cell) const;
    // The same from the cell's `type` element (element(month + "/" + cell + "/type"), which may
    // be null).
    static std::optional<DayKind> dayKind(const QDomElement& type, QStringView month, QStringView cell);

    // The children of every element by name, made on a document's first read and shared by
    // every copy (TeamData.cpp).
    struct Index;

private:
    static std::optional<TeamData> parseNow(const QString& text); // no kept or preloaded document
    Index& index() const;
    QString readAttribute(QStringView path, QStringView name) const;
    quint32 readColour(QStringView path) const;
    static std::optional<DayKind> kindOf(std::optional<int> code, QStringView month, QStringView cell);

    QDomDocument doc_;
    QDomElement root_;
    std::shared_ptr<Index> index_;
};

} // namespace shell
