#pragma once
// The news configurations: the table from team number to the configuration's path on the
// content server, and the configuration document as the news page reads it (each child of the
// root, whatever its name, is one feed: its label the element's text, its address its `url`
// attribute taken whole). Pure functions, so that they can be run on any input.

#include "platform/Xml.h"

#include <QString>

#include <optional>
#include <vector>

namespace feeds {

struct NewsFeed {
    QString label;
    QString value; // the feed's address
    bool operator==(const NewsFeed&) const = default;
};

struct NewsConfigurationRow {
    int team;
    const char* constant;
    const char* path;
};
inline constexpr int kNewsConfigurations = 31;
const NewsConfigurationRow (&newsConfigurations())[kNewsConfigurations];

// The path of a team number's configuration (0 league-wide, 1 to 30 the clubs); none for any
// other number.
std::optional<QString> newsConfigurationPath(int team);

std::vector<NewsFeed> readNewsConfiguration(const platform::XmlDocument& config);

} // namespace feeds
