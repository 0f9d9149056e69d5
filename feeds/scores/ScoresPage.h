#pragma once
// The scores page: the league's games of the scores feed in a kinetic scroll area, under a title
// in the club's away colour, beside an off-season sign that the content server places. The list
// holder (RSS) inside `vertical` fetches the feed; the page gives the scroll area its axes and
// its item, then fetches `sportsData.xml` (the sign's place) and reads the stored team data file
// (the title's colour). Each completion touches only its own part; a failed one changes nothing.

#include "stage/Clip.h"

namespace shell {
class TeamData;
}
namespace stage {
class TextField;
}

namespace feeds {
class KineticScrollArea;
}

namespace feeds::scores {

class mcMLBscores_94 : public stage::Clip {
public:
    static inline const QString kSymbol = QStringLiteral("mcMLBscores_94");
    static inline const QString kSportsDataPath = QStringLiteral("/assets/sportsData.xml");

    // Completion of the download of sportsData.xml: the off-season sign's place.
    void mlbclosedXML(const QString& text);
    // Completion of the read of the team data file: the title's colour.
    void onXMLFileCity(const shell::TeamData& data);

protected:
    void setUp() override;

private:
    std::shared_ptr<stage::DisplayObject> mlbClosedSign;
    std::shared_ptr<stage::TextField> cityName;
    std::shared_ptr<KineticScrollArea> greenAreaScores;
};

} // namespace feeds::scores
