#pragma once
// A scores row: one game of the scores feed. The feed reader puts the game line into `titleBox`
// and the date into `dateBox` and places the row; on its first frame the row splits the line into
// its two teams, their scores and the text in parentheses, and reads the stored team data file,
// whose light colour `liteColor` then goes on `titleBox` and the five split boxes (never on
// `dateBox`). The row handles no touch.

#include "stage/Clip.h"

#include <array>

namespace shell {
class TeamData;
}

namespace feeds::scores {

class Article : public stage::Clip {
public:
    static inline const QString kSymbol = QStringLiteral("Article");

    // The boxes the split fills, in order: first team, its score, second team, its score, status.
    static const std::array<QString, 5>& splitBoxes();

    // Completion of the read of the team data file: the colours.
    void onXMLFileCity(const shell::TeamData& data);
    // Whether the first frame (the split and the read) has come.
    bool splitDone() const { return splitDone_; }

protected:
    void setUp() override;

private:
    void firstFrame();
    void split();

    bool splitDone_ = false;
};

} // namespace feeds::scores
