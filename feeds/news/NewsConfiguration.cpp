/*
 * Finds where a team's news configuration lies and turns a parsed configuration into a list of
 * feeds. A team number goes through newsConfigurationPath to a path on the content server, and a
 * configuration document goes through readNewsConfiguration. The two steps share no changing
 * state, only the constant table behind the first.
 */
#include "feeds/news/NewsConfiguration.h"

#include "feeds/news/FeedItems.h"

namespace feeds {

namespace {

// The lookup goes by position, not by the number in the first column, so row n must stay team n:
// swapping two rows would hand each club the other's path.
constexpr NewsConfigurationRow kRows[kNewsConfigurations] = {
    {0, "CONFIG_XML", "/assets/news/mlb_news_config.xml"},
    {1, "CONFIG_NYY", "/assets/news/verazav_news_config.xml"},
    {2, "CONFIG_BAL", "/assets/news/orioles_news_config.xml"},
    {3, "CONFIG_LAD", "/assets/news/voderor_news_config.xml"},
    {4, "CONFIG_BOS", "/assets/news/redsox_news_config.xml"},
    {5, "CONFIG_TB", "/assets/news/rays_news_config.xml"},
    {6, "CONFIG_TOR", "/assets/news/bluejays_news_config.xml"},
    {7, "CONFIG_DET", "/assets/news/tigers_news_config.xml"},
    {8, "CONFIG_CLE", "/assets/news/indians_news_config.xml"},
    {9, "CONFIG_KC", "/assets/news/royals_news_config.xml"},
    {10, "CONFIG_MIN", "/assets/news/twins_news_config.xml"},
    {11, "CONFIG_CHW", "/assets/news/whitesox_news_config.xml"},
    {12, "CONFIG_OAK", "/assets/news/athletics_news_config.xml"},
    {13, "CONFIG_TEX", "/assets/news/rangers_news_config.xml"},
    {14, "CONFIG_LAA", "/assets/news/angels_news_config.xml"},
    {15, "CONFIG_SEA", "/assets/news/mariners_news_config.xml"},
    {16, "CONFIG_HOU", "/assets/news/astros_news_config.xml"},
    {17, "CONFIG_ATL", "/assets/news/braves_news_config.xml"},
    {18, "CONFIG_WSH", "/assets/news/nationals_news_config.xml"},
    {19, "CONFIG_NYM", "/assets/news/dove_news_config.xml"},
    {20, "CONFIG_PHI", "/assets/news/phillies_news_config.xml"},
    {21, "CONFIG_MIA", "/assets/news/marlins_news_config.xml"},
    {22, "CONFIG_STL", "/assets/news/cardinals_news_config.xml"},
    {23, "CONFIG_PIT", "/assets/news/pirates_news_config.xml"},
    {24, "CONFIG_CIN", "/assets/news/reds_news_config.xml"},
    {25, "CONFIG_MIL", "/assets/news/brewers_news_config.xml"},
    {26, "CONFIG_CHC", "/assets/news/cubs_news_config.xml"},
    {27, "CONFIG_ARI", "/assets/news/dbacks_news_config.xml"},
    {28, "CONFIG_SF", "/assets/news/giants_news_config.xml"},
    {29, "CONFIG_SD", "/assets/news/padres_news_config.xml"},
    {30, "CONFIG_COL", "/assets/news/rockies_news_config.xml"},
};

} // namespace

// Returned as a reference to the array, so the caller keeps its length in the type.
const NewsConfigurationRow (&newsConfigurations())[kNewsConfigurations] { return kRows; }

// -1 and 31 give none; 0 and 30 are the outermost numbers that reach the table.
std::optional<QString> newsConfigurationPath(int team) {
    if (team < 0 || team >= kNewsConfigurations)
        return std::nullopt;
    return QString::fromLatin1(kRows[team].path);
}

// Document order is kept, and a root without element children gives an empty list.
std::vector<NewsFeed> readNewsConfiguration(const platform::XmlDocument& config) {
    std::vector<NewsFeed> out;
    for (platform::XmlNode c = config.root().firstChild(); !c.isNull(); c = c.nextSibling()) {
        if (!c.isElement())
            continue;
        // Neither part is checked, so an element without a label or an address still takes a place
        // in the list.
        out.push_back({firstText(c), c.attribute(QStringLiteral("url"))});
    }
    return out;
}

} // namespace feeds
