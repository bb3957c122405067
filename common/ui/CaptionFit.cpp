#include "common/ui/CaptionFit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace common::ui {

namespace {

// Room a grown control leaves its neighbour, and a frame or window its
// controls, when the design left more; a design that left less keeps its own.
constexpr int kGap = 4;
constexpr int kMargin = 6;

// The width a text box gives its text: inside its frame, its text margins
// and its own two pixels a side.
int textRoom(const QLineEdit& box)
{
    QStyleOptionFrame option;
    option.initFrom(&box);
    option.lineWidth = box.hasFrame() ? box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
    const QRect room = box.style()->subElementRect(QStyle::SE_LineEditContents, &option, &box);
    return room.width() - box.textMargins().left() - box.textMargins().right() - 4;
}

int groupBoxTitleNeed(const QGroupBox& frame)
{
    QStyleOptionGroupBox option;
    option.initFrom(&frame);
    option.text = frame.title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    option.textAlignment = frame.alignment();
    const QRect label = frame.style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                      QStyle::SC_GroupBoxLabel, &frame);
    return label.left() + frame.fontMetrics().horizontalAdvance(frame.title()) + kMargin;
}

// Frames and plain panels hold controls placed by hand; other widgets that
// have children (lists, pictures, boxes) are single controls.
bool isPanel(const QWidget& w)
{
    if (qobject_cast<const QGroupBox*>(&w))
        return true;
    const char* name = w.metaObject()->className();
    return std::strcmp(name, "QWidget") == 0 || std::strcmp(name, "QFrame") == 0;
}

bool placedByHand(const QWidget& w)
{
    const QWidget* parent = w.parentWidget();
    return parent == nullptr || parent->layout() == nullptr || parent->layout()->indexOf(&w) < 0;
}

struct Placed
{
    QWidget* widget;
    QRect design; // before this fitting
    QRect now;
};

// Overlaps of a few pixels are the design's rounding, not a row or column.
constexpr int kSlack = 8;

bool sameRow(const QRect& a, const QRect& b)
{
    return std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top()) >= 2;
}

// b stands right of a: it starts at a's right edge or past it, but for the
// design's rounding.
bool rightOf(const QRect& b, const QRect& a)
{
    return b.left() > a.center().x() && b.left() >= a.right() - kSlack && sameRow(a, b);
}

// Moves the controls right of grown ones; controls that were aligned at
// their left or right edges stay so.
void spreadRows(std::vector<Placed>& placed)
{
    for (int pass = 0; pass < 16; ++pass) {
        bool moved = false;
        for (const Placed& a : placed)
            for (Placed& b : placed) {
                if (&a == &b || !rightOf(b.design, a.design))
                    continue;
                const int gap = b.design.left() - (a.design.right() + 1);
                const int least = a.now.right() + 1 + std::min(gap, kGap);
                if (b.now.left() < least) {
                    b.now.moveLeft(least);
                    moved = true;
                }
            }
        for (const Placed& a : placed)
            for (Placed& b : placed) {
                if (a.design.left() == b.design.left() && b.now.left() < a.now.left()) {
                    b.now.moveLeft(a.now.left());
                    moved = true;
                }
                if (a.design.right() == b.design.right() && b.now.right() < a.now.right()) {
                    b.now.setRight(a.now.right());
                    moved = true;
                }
            }
        if (!moved)
            return;
    }
}

// The container's new size: its controls with the design's margins (used up
// to kMargin first).
QSize grownSize(const QWidget& container, const std::vector<Placed>& placed)
{
    QSize size = container.size();
    int designRight = 0, designBottom = 0, right = 0, bottom = 0;
    for (const Placed& p : placed) {
        designRight = std::max(designRight, p.design.right() + 1);
        designBottom = std::max(designBottom, p.design.bottom() + 1);
        right = std::max(right, p.now.right() + 1);
        bottom = std::max(bottom, p.now.bottom() + 1);
    }
    // A design that let a control reach past its container's edge gets the
    // least margin too.
    const int marginRight = designRight <= container.width()
                                ? std::min(container.width() - designRight, kMargin)
                                : kMargin;
    const int marginBottom = designBottom <= container.height()
                                 ? std::min(container.height() - designBottom, kMargin)
                                 : kMargin;
    size.setWidth(std::max(size.width(), right + marginRight));
    size.setHeight(std::max(size.height(), bottom + marginBottom));
    return size.expandedTo(captionSize(container));
}

void fitPanel(QWidget& container)
{
    std::vector<Placed> placed;
    std::vector<QWidget*> panels;
    for (QObject* object : container.children()) {
        auto* w = qobject_cast<QWidget*>(object);
        if (w == nullptr || w->isWindow())
            continue;
        // Placed outside its container by design, or hidden: never seen,
        // left alone.
        if (placedByHand(*w) && !w->isHidden() &&
            container.rect().contains(w->geometry().topLeft()))
            placed.push_back({w, w->geometry(), w->geometry()});
        if (isPanel(*w))
            panels.push_back(w);
    }
    for (QWidget* panel : panels)
        fitPanel(*panel);
    for (Placed& p : placed)
        p.now.setSize(isPanel(*p.widget) ? p.widget->size() : captionSize(*p.widget));
    spreadRows(placed);
    for (const Placed& p : placed)
        if (p.widget->geometry() != p.now)
            p.widget->setGeometry(p.now);
    if (!container.isWindow() && !placedByHand(container))
        return;
    const QSize size = grownSize(container, placed);
    if (size == container.size())
        return;
    if (container.isWindow() && container.minimumSize() == container.maximumSize())
        container.setFixedSize(size);
    else
        container.resize(size);
}

// The style's indicator, no higher or wider than its control.
class IndicatorToHeightStyle : public QProxyStyle
{
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override
    {
        const int base = QProxyStyle::pixelMetric(metric, option, widget);
        switch (metric) {
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight:
            return widget ? std::clamp(widget->height(), 1, base) : base;
        default:
            return base;
        }
    }
};

} // namespace

int titleBarWidth(const QWidget& window)
{
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const QFontMetrics metrics(font);
    // A title bar a little higher than the title's line: the frame is not
    // known before the window shows, and a width that changed when it comes
    // would resize the window under the window manager's hands.
    const int bar = metrics.height() + 8;
    return metrics.horizontalAdvance(window.windowTitle()) + 6 * bar;
}

QSize captionSize(const QWidget& control)
{
    const QSize has = control.size();
    if (const auto* label = qobject_cast<const QLabel*>(&control)) {
        if (label->text().isEmpty())
            return has;
        if (label->wordWrap())
            return has.expandedTo({0, label->heightForWidth(has.width())});
        return has.expandedTo(label->sizeHint());
    }
    if (const auto* button = qobject_cast<const QPushButton*>(&control)) {
        if (button->text().isEmpty())
            return has;
        QStyleOptionButton option;
        option.initFrom(button);
        const int margin =
            button->style()->pixelMetric(QStyle::PM_ButtonMargin, &option, button) +
            2 * button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button);
        const QSize text = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
        return has.expandedTo({text.width() + margin, text.height()});
    }
    if (qobject_cast<const QCheckBox*>(&control) || qobject_cast<const QRadioButton*>(&control)) {
        const auto* button = static_cast<const QAbstractButton*>(&control);
        if (button->text().isEmpty())
            return has;
        const bool option = qobject_cast<const QRadioButton*>(&control) != nullptr;
        const int indicator = button->style()->pixelMetric(
            option ? QStyle::PM_ExclusiveIndicatorHeight : QStyle::PM_IndicatorHeight, nullptr,
            button);
        if (button->hasHeightForWidth()) // its caption wraps
            return has.expandedTo({0, button->heightForWidth(has.width())});
        return has.expandedTo(
            {button->sizeHint().width(), std::max(indicator, button->fontMetrics().height())});
    }
    if (const auto* list = qobject_cast<const QComboBox*>(&control)) {
        // The widest entry with the list's frame and arrow.
        int widest = 0;
        for (int i = 0; i < list->count(); ++i)
            widest = std::max(widest, list->fontMetrics().horizontalAdvance(list->itemText(i)));
        if (widest == 0)
            return has;
        QStyleOptionComboBox option;
        option.initFrom(list);
        option.editable = list->isEditable();
        const QSize need = list->style()->sizeFromContents(
            QStyle::CT_ComboBox, &option, {widest, list->fontMetrics().height()}, list);
        return has.expandedTo({need.width(), 0});
    }
    if (const auto* frame = qobject_cast<const QGroupBox*>(&control)) {
        if (frame->title().isEmpty())
            return has;
        return has.expandedTo({groupBoxTitleNeed(*frame), 0});
    }
    return has;
}

void widenForText(QWidget& readOut, const QString& longest)
{
    readOut.ensurePolished();
    int need = readOut.fontMetrics().horizontalAdvance(longest);
    if (const auto* box = qobject_cast<const QLineEdit*>(&readOut)) {
        need += box->width() - textRoom(*box);
    } else if (const auto* label = qobject_cast<const QLabel*>(&readOut)) {
        need += 2 * (label->margin() + label->frameWidth()) + std::max(label->indent(), 0);
    }
    readOut.resize(readOut.size().expandedTo({need, readOut.fontMetrics().height()}));
}

namespace {

// `font`, narrowed (down to half its width) and then made smaller (down to
// 4 points, the smallest a panel is designed with) until `fits` it.
QFont fontForWholeText(const QFont& font, const std::function<bool(const QFont&)>& fits)
{
    QFont shown = font;
    for (int stretch = 95; stretch >= 50 && !fits(shown); stretch -= 5)
        shown.setStretch(stretch);
    while (shown.pointSizeF() - 0.5 >= 4 && !fits(shown))
        shown.setPointSizeF(shown.pointSizeF() - 0.5);
    return shown;
}

} // namespace

void showWholeText(QLineEdit& box, const QFont& font, const QString& text)
{
    box.setText(text);
    const int room = textRoom(box);
    box.setFont(fontForWholeText(
        font, [&](const QFont& f) { return QFontMetrics(f).horizontalAdvance(text) <= room; }));
    box.setCursorPosition(0);
}

void showWholeText(QLabel& label, const QFont& font, const QString& text)
{
    // Measured as the label measures itself, with a pixel to spare at either
    // end: a centred text's ink reaches past its advance.
    label.setText(text);
    label.setFont(fontForWholeText(font, [&](const QFont& f) {
        label.setFont(f);
        return label.sizeHint().width() + 2 <= label.width();
    }));
}

void showWholeText(QAbstractButton& button, const QFont& font, const QString& text)
{
    button.setText(text);
    button.setFont(fontForWholeText(font, [&](const QFont& f) {
        button.setFont(f);
        return button.sizeHint().width() <= button.width();
    }));
}

QFont fitFontToCaptions(QWidget& panel, const QFont& font, double smallestPoints,
                        const std::vector<const QWidget*>& captions)
{
    smallestPoints = std::max(smallestPoints, 1.0);
    QFont shown = font;
    const auto controls = panel.findChildren<QWidget*>();
    auto give = [&] {
        panel.setFont(shown);
        for (QWidget* c : controls)
            c->setFont(shown);
    };
    auto allFit = [&] {
        return std::all_of(captions.begin(), captions.end(),
                           [](const QWidget* c) { return captionSize(*c) == c->size(); });
    };
    give();
    while (shown.pointSizeF() - 0.5 >= smallestPoints && !allFit()) {
        shown.setPointSizeF(shown.pointSizeF() - 0.5);
        give();
    }
    return shown;
}

void fitIndicatorsToHeight(QWidget& panel)
{
    IndicatorToHeightStyle* style = nullptr;
    for (QObject* child : panel.children())
        if (auto* made = dynamic_cast<IndicatorToHeightStyle*>(child))
            style = made;
    if (!style) {
        style = new IndicatorToHeightStyle;
        style->setParent(&panel);
    }
    for (QWidget* c : panel.findChildren<QWidget*>())
        if (qobject_cast<QCheckBox*>(c) || qobject_cast<QRadioButton*>(c))
            c->setStyle(style);
}

void fitCaptions(QWidget& window)
{
    window.ensurePolished();
    for (QWidget* w : window.findChildren<QWidget*>())
        w->ensurePolished();
    fitPanel(window);
}

} // namespace common::ui
