#pragma once
// The team backgrounds: designed clips that paint their child `mc` in one colour of the stored
// team data file, `lad_bg_1` in `bgColor` and `lad_bg2_180` in `primaryColor`. The layout places
// them; each instance reads the file by itself every time it shows its first frame, and each
// read that completes applies its colour at once. Until one does, `mc` keeps its designed
// colours; a missing file or one that does not parse changes nothing, while an empty one (no
// bytes, only blanks or only an XML declaration) tints `mc` black.

#include "stage/Clip.h"

#include <QString>

namespace shell {

class TeamData;

class TeamBackground : public stage::Clip {
public:
    // The colour element read, as a chain from the root ("Info/bgColor").
    const QString& colourElement() const { return colourElement_; }

    // Completion of the read: `mc` takes the colour whole, every pixel in that colour with its
    // own opacity.
    void onXMLFileColor(const TeamData& teamData);

protected:
    explicit TeamBackground(QString colourElement) : colourElement_(std::move(colourElement)) {}
    void onFrameEntered(int frame) override;

private:
    QString colourElement_;
};

class lad_bg_1 : public TeamBackground {
public:
    static inline const QString kSymbol = QStringLiteral("lad_bg_1");
    lad_bg_1() : TeamBackground(QStringLiteral("Info/bgColor")) {}
};

class lad_bg2_180 : public TeamBackground {
public:
    static inline const QString kSymbol = QStringLiteral("lad_bg2_180");
    lad_bg2_180() : TeamBackground(QStringLiteral("Info/primaryColor")) {}
};

} // namespace shell
