#include "dandrix/editing/ui/MapFramesLayout.h"

#include <QWidget>

#include <algorithm>

namespace dandrix::editing::ui {

MapFramesLayout::MapFramesLayout(int gap) : gap_(gap)
{
    setContentsMargins(0, 0, 0, 0);
}

MapFramesLayout::~MapFramesLayout()
{
    for (QLayoutItem* item : items_)
        delete item;
}

void MapFramesLayout::addItem(QLayoutItem* item)
{
    items_.push_back(item);
}

int MapFramesLayout::count() const
{
    return static_cast<int>(items_.size());
}

QLayoutItem* MapFramesLayout::itemAt(int index) const
{
    return index >= 0 && index < count() ? items_[static_cast<std::size_t>(index)] : nullptr;
}

QLayoutItem* MapFramesLayout::takeAt(int index)
{
    if (index < 0 || index >= count())
        return nullptr;
    QLayoutItem* item = items_[static_cast<std::size_t>(index)];
    items_.erase(items_.begin() + index);
    return item;
}

Qt::Orientations MapFramesLayout::expandingDirections() const
{
    return {};
}

// The size a frame asks for, also while it is hidden (an item then asks
// none).
QSize MapFramesLayout::asked(const QLayoutItem* item)
{
    const QWidget* frame = item->widget();
    return frame != nullptr ? frame->sizeHint().expandedTo(frame->minimumSizeHint())
                            : item->sizeHint();
}

std::vector<QLayoutItem*> MapFramesLayout::shown() const
{
    std::vector<QLayoutItem*> items;
    for (QLayoutItem* item : items_)
        if (!item->isEmpty())
            items.push_back(item);
    return items;
}

int MapFramesLayout::widthBesideEachOther(const std::vector<QLayoutItem*>& items) const
{
    int width = 0;
    for (const QLayoutItem* item : items)
        width += (width > 0 ? gap_ : 0) + asked(item).width();
    return width;
}

int MapFramesLayout::spacingAbove() const
{
    const int s = spacing();
    return s >= 0 ? s : gap_;
}

QSize MapFramesLayout::standing(bool besideEachOther) const
{
    QSize size;
    for (const QLayoutItem* item : shown()) {
        const QSize own = asked(item);
        if (besideEachOther)
            size = QSize(size.width() + (size.width() > 0 ? gap_ : 0) + own.width(),
                         std::max(size.height(), own.height()));
        else
            size = QSize(std::max(size.width(), own.width()),
                         size.height() + (size.height() > 0 ? spacingAbove() : 0) + own.height());
    }
    return size;
}

bool MapFramesLayout::besideEachOtherIn(int width) const
{
    const auto items = shown();
    return items.size() > 1 && width >= widthBesideEachOther(items);
}

bool MapFramesLayout::sideBySide() const
{
    return besideEachOtherIn(width_);
}

// The width of every frame side by side, shown or not: a window sized to
// it in one view holds them in another.
QSize MapFramesLayout::sizeHint() const
{
    return {widthBesideEachOther(items_), standing(sideBySide()).height()};
}

// The height is that of the frames as they stand in the width last given,
// which a frame shown or hidden leaves as it is: the layouts above need not
// ask twice.
QSize MapFramesLayout::minimumSize() const
{
    return {standing(false).width(), standing(sideBySide()).height()};
}

void MapFramesLayout::setGeometry(const QRect& rect)
{
    const bool beside = besideEachOtherIn(rect.width());
    const bool before = sideBySide();
    width_ = rect.width();
    // Standing otherwise they need another height: the layouts above ask again.
    if (beside != before)
        invalidate();
    QLayout::setGeometry(rect);
    QPoint at = rect.topLeft();
    for (QLayoutItem* item : shown()) {
        const QSize own = asked(item);
        item->setGeometry(QRect(at, own));
        if (beside)
            at.rx() += own.width() + gap_;
        else
            at.ry() += own.height() + spacingAbove();
    }
}

} // namespace dandrix::editing::ui
