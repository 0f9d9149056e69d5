/*
 * Runs a drop-down field whose open list is a separate container placed on the stage, outside the
 * field's own subtree, and built afresh from the rows by each open(). A click on the field toggles
 * it; a click on a row goes through choose(), which closes the list, moves the selection and then
 * sends Change. selected_ is either -1 or a valid index into rows_, and showSelection() has to
 * follow a change of it to keep the field's text in step. While the list is open a press listener
 * sits on the stage, and close() takes both away.
 */
#include "stage/DropDownList.h"

#include "stage/Shape.h"
#include "stage/Stage.h"
#include "stage/TouchScroll.h"

#include <QFontDatabase>

#include <algorithm>

namespace stage {

namespace {

constexpr double kRowPadding = 16;
constexpr double kDivider = 1;
constexpr int kShadowSteps = 4;
constexpr double kShadowStep = 3;
constexpr double kShadowAlpha = 0.24;

// An object counts as within itself; a null o, such as an event without a target, gives false.
bool within(const DisplayObject* o, const DisplayObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

// The format as it can be drawn; false when there is no face to draw it with.
TextFormat resolve(TextFormat f, bool embedFonts, bool& drawable) {
    drawable = true;
    // The embedded flag matters only for a format that names no font; a named but missing one is
    // still drawn, in the fallback.
    if (f.font.isEmpty()) {
        // An embedded face must be named; the device's default stands in for a device font.
        if (embedFonts) drawable = false;
        f.font = TextFormat{}.font;
    } else if (!QFontDatabase::hasFamily(f.font)) {
        f.font = TextFormat{}.font;
        f.bold = true;
    }
    return f;
}

std::optional<quint32> colourText(const QString& text) {
    const QString t = text.trimmed();
    bool ok = false;
    quint32 v = 0;
    if (t.startsWith(QLatin1Char('#'))) v = t.mid(1).toUInt(&ok, 16);
    else v = t.toUInt(&ok, 0); // decimal, or hexadecimal after 0x
    if (!ok) return std::nullopt;
    // Only the low 24 bits count: "#ff0b2545" reads as 0x0b2545.
    return v & 0xffffff;
}

} // namespace

DropDownList::DropDownList() {
    field_ = std::make_shared<TextField>();
    field_->setName(QStringLiteral("textField"));
    field_->setMouseEnabled(false);
    hitArea_ = std::make_shared<Shape>();
    hitArea_->setName(QStringLiteral("hitArea"));
    addChild(field_);
    addChild(hitArea_);
    setMouseChildren(false);
    setButtonMode(true);
    layoutField();
    addListener(EventType::Click, {this, "dropDownToggle"}, [this](Event&) {
        if (isOpen()) close();
        else open();
    });
    // The list is the stage's child, not this object's, so it would not go along when the field
    // leaves.
    addListener(EventType::RemovedFromStage, {this, "dropDownOffStage"}, [this](Event&) { close(); });
}

// The stage's press handler captures this, so it must not outlive the object.
DropDownList::~DropDownList() { unhookStage(); }

void DropDownList::addItem(const QString& label, const QString& data) {
    rows_.push_back({label, data});
    // Also true after setSelectedIndex(-1): the next row added then selects row 0, not itself.
    if (selected_ < 0) selected_ = 0;
    showSelection();
    if (isOpen()) {
        // open() returns at once while a list exists, so the rebuild has to close first.
        close();
        open();
    }
}

// Null for an index out of range, -1 included, which is how no selection becomes an empty text.
// The pointer holds only until rows are next added or removed.
const DropDownList::Row* DropDownList::itemAt(int index) const {
    return index >= 0 && index < length() ? &rows_[size_t(index)] : nullptr;
}

void DropDownList::setSelectedIndex(int index) {
    if (index < -1 || index >= length()) return;
    selected_ = index;
    showSelection();
}

void DropDownList::removeAll() {
    close();
    rows_.clear();
    selected_ = -1;
    showSelection();
}

void DropDownList::setComponentWidth(double w) {
    width_ = std::max(0.0, w);
    layoutField();
}

void DropDownList::setFieldHeight(double h) {
    fieldHeight_ = std::max(0.0, h);
    layoutField();
}

void DropDownList::setRowCount(int n) { rowCount_ = std::max(1, n); }
void DropDownList::setRowHeight(double h) { rowHeight_ = std::max(1.0, h); }
void DropDownList::setDropdownWidth(double w) { dropdownWidth_ = std::max(0.0, w); }

void DropDownList::setListTextFormat(const TextFormat& f, bool embedFonts) {
    listFormat_ = resolve(f, embedFonts, listDrawable_);
}

void DropDownList::setFieldTextFormat(const TextFormat& f, bool embedFonts) {
    fieldFormat_ = resolve(f, embedFonts, fieldDrawable_);
    field_->setFormat(fieldFormat_);
    // The new format may have changed fieldDrawable_, which showSelection() applies as the field's
    // visibility.
    showSelection();
}

bool DropDownList::fieldTextShown() const { return field_->visible(); }

void DropDownList::setStyle(const QString& name, const QString& value) { styles_.insert(name, value); }

quint32 DropDownList::colour(const QString& name, quint32 fallback) const {
    const auto it = styles_.constFind(name);
    if (it == styles_.constEnd()) return fallback;
    return colourText(*it).value_or(fallback);
}

void DropDownList::layoutField() {
    field_->setBox(width_, fieldHeight_);
    auto& g = hitArea_->graphics();
    // Without the clear, a smaller size would leave the older, larger rectangle in the hit area.
    g.clear();
    g.beginFill(0xffffff, 0);
    g.drawRect(0, 0, width_, fieldHeight_);
    g.endFill();
}

void DropDownList::showSelection() {
    const Row* r = selectedItem();
    field_->setText(r ? r->label : QString());
    field_->setVisible(fieldDrawable_);
}

void DropDownList::paintRow(Container& row, int index, bool over) const {
    auto bg = row.child<Shape>(QStringLiteral("bg"));
    auto label = row.child<TextField>(QStringLiteral("label"));
    if (!bg || !label) return;
    const double w = dropdownWidth();
    quint32 fill = colour(QStringLiteral("rowColor"), 0xffffff);
    // Later tests win: a selected row under the pointer takes the roll-over colour.
    if (index == selected_) fill = colour(QStringLiteral("rowSelectedColor"), 0xdde6f3);
    if (over) fill = colour(QStringLiteral("rowRollOverColor"), 0x0b2545);
    auto& g = bg->graphics();
    g.clear();
    g.beginFill(fill);
    g.drawRect(0, 0, w, rowHeight_);
    g.endFill();
    g.beginFill(colour(QStringLiteral("dividerColor"), 0xd8dde4));
    // The divider takes the row's last unit instead of adding to it: with a height of 20 it fills
    // 19 to 20, so rows stay rowHeight_ apart.
    g.drawRect(0, rowHeight_ - kDivider, w, kDivider);
    g.endFill();
    label->setTextColor(over ? colour(QStringLiteral("textRollOverColor"), listFormat_.color) : listFormat_.color);
}

std::shared_ptr<Container> DropDownList::buildRow(int index) {
    auto row = std::make_shared<Container>();
    row->setName(QStringLiteral("row%1").arg(index));
    row->setMouseChildren(false);
    row->setButtonMode(true);
    auto bg = std::make_shared<Shape>();
    bg->setName(QStringLiteral("bg"));
    row->addChild(bg);
    auto label = std::make_shared<TextField>();
    label->setName(QStringLiteral("label"));
    label->setFormat(listFormat_);
    label->setBox(std::max(0.0, dropdownWidth() - 2 * kRowPadding), rowHeight_);
    label->setText(rows_[size_t(index)].label);
    label->setVisible(listDrawable_);
    label->setX(kRowPadding);
    // The text is measured in the full-height box set above, then centred, and the box is cut to
    // end at the row's foot: a 14-high text in a 20-high row gets y 3 and a box of 17. Taller text
    // starts at 0.
    label->setY(std::max(0.0, (rowHeight_ - label->textHeight()) / 2));
    label->setBox(label->boxWidth(), rowHeight_ - label->y());
    row->addChild(label);
    row->setY(index * rowHeight_);
    paintRow(*row, index, false);
    // A shared pointer captured here would have the row own itself through its listeners and never
    // be freed.
    Container* raw = row.get();
    row->addListener(EventType::Over, {this, "dropDownRowOver"}, [this, raw, index](Event&) { paintRow(*raw, index, true); });
    row->addListener(EventType::Out, {this, "dropDownRowOut"}, [this, raw, index](Event&) { paintRow(*raw, index, false); });
    row->addListener(EventType::Click, {this, "dropDownRowClick"}, [this, index](Event&) { choose(index); });
    return row;
}

void DropDownList::open() {
    Stage* s = stage();
    if (isOpen() || !s || rows_.empty()) return;
    list_ = std::make_shared<Container>();
    list_->setName(QStringLiteral("dropdown"));
    const int shown = std::min(length(), rowCount_);
    const double listHeight = shown * rowHeight_;
    std::shared_ptr<Container> rows = std::make_shared<Container>();
    for (int i = 0; i < length(); ++i) rows->addChild(buildRow(i));
    if (length() > rowCount_) {
        // More rows than fit: they scroll inside a window of the shown rows.
        auto scroll = std::make_shared<TouchScroll>();
        scroll->setMaskWidth(dropdownWidth());
        scroll->setMaskHeight(listHeight);
        scroll->setContent(rows);
        rows = scroll;
    }
    rows->setName(QStringLiteral("rows"));
    // A soft shadow under the list sets it apart from what lies beneath.
    auto shadow = std::make_shared<Shape>();
    shadow->setName(QStringLiteral("shadow"));
    for (int i = 0; i < kShadowSteps; ++i) {
        // The strips fade downward from the list's foot, with alphas 0.24, 0.18, 0.12 and 0.06.
        shadow->graphics().beginFill(0x000000, kShadowAlpha * (kShadowSteps - i) / kShadowSteps);
        shadow->graphics().drawRect(0, listHeight + i * kShadowStep, dropdownWidth(), kShadowStep);
        shadow->graphics().endFill();
    }
    list_->addChild(shadow);
    list_->addChild(rows);

    const QPointF below = localToStage({0, fieldHeight_});
    // Pixels to stage units: 1920 pixels at scale 2 give 960. The floor avoids a division by zero.
    const double screenBottom = s->screenSize().height() / std::max(1e-9, s->scale());
    QPointF at = below;
    if (below.y() + listHeight > screenBottom) {
        const QPointF above = localToStage({0, 0});
        // The list goes above only if all of it fits there, else it stays below. With the screen's
        // foot at 960, an unscaled 22-high field at 900 and a 100-high list, 922 + 100 runs past,
        // so the list is placed at 800.
        if (above.y() - listHeight >= 0) at = {above.x(), above.y() - listHeight};
    }
    list_->setPosition(at.x(), at.y());
    s->addChild(list_);

    // A press anywhere but on the list or the field closes it (the field's own click toggles).
    hookedStage_ = s->weak_from_this();
    s->addListener(EventType::Press, {this, "dropDownOutside"}, [this](Event& e) {
        // Closing on the field's own press would let the Click that follows find the list closed
        // and open it again.
        if (!within(e.target, list_.get()) && !within(e.target, this)) close();
    });
}

void DropDownList::close() {
    unhookStage();
    if (!list_) return;
    // list_ is emptied before the removal, so whatever the removal sets off sees a closed list;
    // the local pointer keeps the container alive meanwhile.
    auto list = std::move(list_);
    list_.reset();
    if (auto* p = list->parent()) p->removeChild(list.get());
}

void DropDownList::unhookStage() {
    if (auto s = hookedStage_.lock()) s->removeListener(EventType::Press, {this, "dropDownOutside"});
    hookedStage_.reset();
}

void DropDownList::choose(int index) {
    // Closing comes first, so a Change listener finds the list closed and the new selection in
    // place.
    close();
    if (index == selected_ || !itemAt(index)) return;
    selected_ = index;
    showSelection();
    Event e{EventType::Change};
    e.target = this;
    dispatchHere(e);
}

} // namespace stage
