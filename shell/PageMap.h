#pragma once
// The frames of the root timeline and the page codes of the start-page file that name them.
// Every page change of the app is a go-to-and-stop on one of these frames.

#include <optional>

namespace shell::pages {

// Root frames.
inline constexpr int kStartUp = 1;
inline constexpr int kChooser = 2;
inline constexpr int kSchedule = 3;
inline constexpr int kNews = 4;
inline constexpr int kScores = 5;
inline constexpr int kPromos = 6;
inline constexpr int kStandings = 7;
inline constexpr int kTransit = 8;
inline constexpr int kPhoto = 9;
inline constexpr int kInfo = 10;
inline constexpr int kFrameCount = 10;

// Page codes, as stored in the start-page file. Info and photo booth are 6 and 7 although their
// frames are 10 and 9.
inline constexpr int kCodeChooser = 0;
inline constexpr int kCodeSchedule = 1;
inline constexpr int kCodeNews = 2;
inline constexpr int kCodeScores = 3;
inline constexpr int kCodePromos = 4;
inline constexpr int kCodeStandings = 5;
inline constexpr int kCodeInfo = 6;
inline constexpr int kCodePhoto = 7;

// The root frame of a page code; none for a number that is no page code.
constexpr std::optional<int> frameOfPageCode(int code) {
    constexpr int frames[] = {kChooser, kSchedule, kNews, kScores, kPromos, kStandings, kInfo, kPhoto};
    if (code < 0 || code >= int(sizeof frames / sizeof frames[0]))
        return std::nullopt;
    return frames[code];
}

} // namespace shell::pages
