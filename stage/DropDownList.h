#pragma once
// A drop-down list: a closed field that shows the chosen row, and a list of rows (label + data)
// that opens below it on a click and closes on a choice or on a press anywhere else.
//
// - Rows are added in order; the first row added becomes the selection. Adding rows, and setting
//   the selection from code, send no notice.
// - A user's choice of a row other than the selected one sends Change to the list itself (its
//   listeners, in the order they were added; the notice does not bubble). Choosing the row
//   already selected only closes the list.
// - The open list lies on the stage above everything, at the field's left edge, directly below
//   the field (above it when it would run past the foot of the screen). It shows at most
//   rowCount rows of rowHeight; with more rows it scrolls by dragging.
// - Text formats: one for the open list's rows and one for the closed field, each with an
//   embedded-font flag. A format that names a font the device lacks falls back to the app's
//   default face in bold. A field whose format names no font while the embedded-font flag is set
//   has no face to draw with: its text is kept but not shown.
// - Styles (colour texts: "0xRRGGBB", "#rrggbb" or a decimal number): "rowColor",
//   "rowRollOverColor", "rowSelectedColor", "textRollOverColor" (a row's text under the
//   pointer), "dividerColor".
//
// Its designed parts, if any, are the closed field's skin: the component draws its text and an
// invisible hit area of componentWidth x fieldHeight over them. Instance names of what it makes:
// "textField", "hitArea", and for the open list "dropdown" holding "shadow" and "rows" with
// "row0", "row1", …, each with "bg" and "label".

#include "stage/Clip.h"
#include "stage/TextField.h"

#include <QHash>

#include <vector>

namespace stage {

class Shape;

class DropDownList : public Clip {
public:
    struct Row {
        QString label;
        QString data;
    };

    DropDownList();
    ~DropDownList() override;

    void addItem(const QString& label, const QString& data);
    int length() const { return int(rows_.size()); }
    const Row* itemAt(int index) const;
    int selectedIndex() const { return selected_; } // -1 while there is no row
    const Row* selectedItem() const { return itemAt(selected_); }
    void setSelectedIndex(int index); // no notice
    void removeAll();

    // Size of the closed field.
    void setComponentWidth(double w);
    double componentWidth() const { return width_; }
    void setFieldHeight(double h);
    double fieldHeight() const { return fieldHeight_; }
    // The open list.
    void setRowCount(int n);
    int rowCount() const { return rowCount_; }
    void setRowHeight(double h);
    double rowHeight() const { return rowHeight_; }
    void setDropdownWidth(double w); // 0: as wide as the field
    double dropdownWidth() const { return dropdownWidth_ > 0 ? dropdownWidth_ : width_; }

    void setListTextFormat(const TextFormat& f, bool embedFonts = false);
    void setFieldTextFormat(const TextFormat& f, bool embedFonts = false);
    // The formats as drawn, after the font fallback.
    const TextFormat& listTextFormat() const { return listFormat_; }
    const TextFormat& fieldTextFormat() const { return fieldFormat_; }
    bool fieldTextShown() const;

    void setStyle(const QString& name, const QString& value);
    QString style(const QString& name) const { return styles_.value(name); }

    void open();
    void close();
    bool isOpen() const { return bool(list_); }
    // The open list (null while closed).
    std::shared_ptr<Container> dropdown() const { return list_; }

    // The text field of the closed field.
    const std::shared_ptr<TextField>& textField() const { return field_; }

private:
    void choose(int index);
    void layoutField();
    void showSelection();
    std::shared_ptr<Container> buildRow(int index);
    void paintRow(Container& row, int index, bool over) const;
    quint32 colour(const QString& name, quint32 fallback) const;
    void unhookStage();

    std::vector<Row> rows_;
    int selected_ = -1;
    double width_ = 100, fieldHeight_ = 22, rowHeight_ = 20, dropdownWidth_ = 0;
    int rowCount_ = 5;
    TextFormat listFormat_, fieldFormat_;
    bool listDrawable_ = true, fieldDrawable_ = true;
    QHash<QString, QString> styles_;
    std::shared_ptr<TextField> field_;
    std::shared_ptr<Shape> hitArea_;
    std::shared_ptr<Container> list_;
    std::weak_ptr<DisplayObject> hookedStage_;
};

} // namespace stage
