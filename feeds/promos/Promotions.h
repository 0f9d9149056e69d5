#pragma once
// The promotions file as the promotions list reads it: under a root element whose name is never
// read, every child node is one promotion, whatever its name, and a text node (one that is not
// only white space) is one too, without attributes. A promotion is given wholly by attributes;
// a missing one reads as the empty text, and white space at both ends of each is dropped.

#include <QString>

#include <optional>
#include <vector>

namespace feeds {

struct Promotion {
    QString readMore; // kept with the promotion; nothing shows it
    QString url;      // what the row's read button opens
    QString title;
    QString description;
    QString date;
    QString month;
    bool operator==(const Promotion&) const = default;
};

// The promotions in document order; none when the text is not a well-formed XML document.
std::optional<std::vector<Promotion>> readPromotions(const QString& text);

} // namespace feeds
