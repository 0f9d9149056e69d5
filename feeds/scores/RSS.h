#pragma once
// The scores page's list holder: on being built it creates the scores feed reader (Feed) on its
// clip `myRSS` and the scores feed's address, adds the reader above its rows container, moves the
// reader's title tab out of view above the rows, starts the download and dims the reader clip
// (the rows beside it stay opaque) and takes its input away.

#include "stage/Clip.h"

namespace feeds::scores {

class Feed;

class RSS : public stage::Clip {
public:
    static inline const QString kSymbol = QStringLiteral("RSS");
    static inline const QString kFeedPath = QStringLiteral("/assets/scores/mlb.php");
    static constexpr double kTabX = 0, kTabY = -1000;
    static constexpr double kReaderAlpha = 0.5;

    std::shared_ptr<Feed> feed() const { return feed_; }

protected:
    void setUp() override;

private:
    std::shared_ptr<Feed> feed_;
};

} // namespace feeds::scores
