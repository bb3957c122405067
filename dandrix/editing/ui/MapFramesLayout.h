#pragma once
// The map frames of the settings editing window under its list of settings:
// the inverter frame first and the map frame beside it, a gap to its right,
// wherever the width the layout is given holds both side by side; else the
// inverter frame above the map frame. The frames keep the sizes they ask for
// (their grids are of fixed size) and stand from the left edge; a hidden
// frame takes no room.
//
// The layout asks for the width of both side by side and needs only the
// width of the wider frame, so that a window too narrow for both (a small
// screen) puts one above the other rather than grow; its height is that of
// the way the frames stand in the width last given.

#include <QLayout>

#include <vector>

namespace dandrix::editing::ui {

class MapFramesLayout : public QLayout
{
public:
    // `gap`: the pixels between the frames standing side by side.
    explicit MapFramesLayout(int gap);
    ~MapFramesLayout() override;
    MapFramesLayout(const MapFramesLayout&) = delete;
    MapFramesLayout& operator=(const MapFramesLayout&) = delete;

    // Whether the frames stand side by side in the width last given.
    bool sideBySide() const;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    static QSize asked(const QLayoutItem* item);
    std::vector<QLayoutItem*> shown() const;
    int widthBesideEachOther(const std::vector<QLayoutItem*>& items) const;
    int spacingAbove() const;
    QSize standing(bool besideEachOther) const;
    bool besideEachOtherIn(int width) const;

    std::vector<QLayoutItem*> items_;
    int gap_;
    int width_ = -1; // the width last given
};

} // namespace dandrix::editing::ui
