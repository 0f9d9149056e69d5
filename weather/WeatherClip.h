#pragma once
// What the two weather panels and the weather badge do alike when they are built: read the
// stored team data file, pick the club's location code from their table and download that
// location's weather feed. Each does it by itself; nothing is shared between them at run time.
// A team number that has no row, a file that cannot be read and a failed download all end the
// road silently, leaving the part in its designed look.

#include "stage/Clip.h"
#include "weather/WeatherFeed.h"

namespace shell {
class TeamData;
}

namespace weather {

class WeatherClip : public stage::Clip {
public:
    explicit WeatherClip(LocationTable table) : table_(table) {}

    // Completion of the team data file's read: requests the feed of the club's row, if any.
    void onXMLFile(const shell::TeamData& data);
    // Requests the feed at the address, as text; loadData runs when it has arrived.
    void loadXML(const QString& address);
    // The fill, with the received text.
    virtual void loadData(const QString& text) = 0;

protected:
    // Starts the read of the team data file (the part's set-up calls it once).
    void readTeamData();
    // The weather namespace's URI, a setting.
    static QString weatherNamespace();

private:
    LocationTable table_;
};

} // namespace weather
