#pragma once
// The month bar: six month buttons, April to September (March is reached by swiping), with a
// label each. The bar only colours its labels with the club's away colour once its read of the
// stored team data file completes; its host wires the buttons.

#include "stage/Clip.h"

#include <QString>

#include <array>

namespace shell {
class TeamData;
}

namespace schedule {

class bottombar_33 : public stage::Clip {
public:
    static const std::array<QString, 6>& labelNames();  // apr ... sep
    static const std::array<QString, 6>& buttonNames(); // aprBTN ... sepBTN

    // Completion of the read of the stored team data file.
    void onXMLFileCity(const shell::TeamData& data);

protected:
    void setUp() override;
};

} // namespace schedule
