#include "feeds/scores/GameLine.h"

#include <QStringList>

#include <algorithm>

namespace feeds::scores {

QString piece(const QString& s, qsizetype a, qsizetype b) {
    const qsizetype n = s.size();
    a = std::clamp<qsizetype>(a, 0, n);
    b = std::clamp<qsizetype>(b, 0, n);
    if (a > b)
        std::swap(a, b);
    return s.mid(a, b - a);
}

QString piece(const QString& s, qsizetype a) { return piece(s, a, s.size()); }

std::optional<GameLine> splitGameLine(const QString& line) {
    static const QString kAt = QStringLiteral("at ");
    static const QString kThreeBlanks = QStringLiteral("   ");
    const bool at = line.contains(kAt);
    const bool blanks = line.contains(kThreeBlanks);
    if (at == blanks)
        return std::nullopt;
    const QString& separator = at ? kAt : kThreeBlanks;
    // Only the text before the first separator and the text after it, up to a second one, count.
    const QStringList parts = line.split(separator);
    const QString& P = parts.at(0);
    const QString& Q = parts.at(1);
    const qsizetype a = P.lastIndexOf(u' ');
    const qsizetype p = Q.indexOf(u'(');
    const qsizetype q = Q.indexOf(u')');
    // The second score is one character (the blank) in the at form, three in the other.
    const qsizetype scoreWidth = at ? 1 : 3;
    GameLine g;
    g.team1 = piece(P, 0, a);
    g.score1 = piece(P, a + 1);
    g.team2 = piece(Q, 0, p - scoreWidth);
    g.score2 = piece(Q, p - scoreWidth, p);
    g.status = piece(Q, p + 1, q);
    return g;
}

} // namespace feeds::scores
