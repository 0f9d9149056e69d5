#pragma once
// The promotions page: the root's page clip of the promotions frame. It colours its title with
// the club's away colour; its designed list (Team1) fetches and shows the promotions.

#include "stage/Clip.h"

#include <memory>

namespace shell {
class TeamData;
}
namespace stage {
class TextField;
}

namespace feeds {

class PROMO_101 : public stage::Clip {
public:
    // Completion of the read of the stored team data file.
    void onXMLFileCity(const shell::TeamData& data);

protected:
    void setUp() override;

private:
    std::shared_ptr<stage::TextField> cityName;
};

} // namespace feeds
