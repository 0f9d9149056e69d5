#pragma once
// The standings table: the six division tables of the two leagues, five clubs to a table and
// seven columns to a row, filled from the standings feed; a mark for each row and the legend
// from sportsData.xml; and the date line, twice. The date lines and the 210 cells take the
// club's light colour. The table shows what the documents give, in their order: it sorts,
// computes and checks nothing.
//
// Its three loads start together at set-up and complete in any order. Each touches its own
// things (the colour of the date lines and cells, their texts, the legend and marks), and a
// colour holds for later texts, so the result is the same whatever the order.

#include "stage/Clip.h"

#include <QHash>
#include <QString>

#include <memory>

namespace shell {
class TeamData;
}
namespace stage {
class TextField;
}

namespace feeds {

class MLBstandings_107 : public stage::Clip {
public:
    // Completion of the read of the stored team data file: the light colour.
    void onXMLFileCity(const shell::TeamData& data);
    // Completion of the download of the standings feed: the date line and the cells.
    void onXMLFileST(const QString& text);
    // Completion of the download of sportsData.xml: the legend and the marks.
    void onXMLLegendLoaded(const QString& text);

protected:
    void setUp() override;

private:
    void setText(const QString& field, const QString& text) const;
    void setColour(const QString& field, quint32 colour) const;

    // The 244 fields the code fills, by name, found once.
    QHash<QString, std::shared_ptr<stage::TextField>> fields_;
};

} // namespace feeds
