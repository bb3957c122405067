#pragma once
// Whether every text of a window shows whole in the font its control really
// uses: each visible label, push button, tick box, option button, frame title
// and text box (its current text), measured with the control's own font
// through the style, as the platform draws it; and each such control lies
// inside its parent, which would cut it, with no sibling stacked over its
// text. cutTexts lists what does not fit as "Window: control 'text' needs W
// px, has w" (or "... lies outside its parent", "... is covered by X"), empty
// when all is whole. The window must be shown (its layouts
// done). faintTexts lists the captions that do not stand out from what they
// are drawn on.

#include <QAbstractButton>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace testsupport {

namespace textfit {

inline QString nameOf(const QWidget& control)
{
    return control.objectName().isEmpty() ? QString::fromLatin1(control.metaObject()->className())
                                          : control.objectName();
}

inline std::string describe(const QWidget& window, const QWidget& control, const QString& text)
{
    const QString name = nameOf(control);
    const QString title = window.windowTitle().isEmpty()
                              ? QString::fromLatin1(window.metaObject()->className())
                              : window.windowTitle();
    return (title + ": " + name + " '" + text + "'").toStdString();
}

inline std::string needs(const char* what, int need, int has)
{
    return " needs " + std::to_string(need) + " px " + what + ", has " + std::to_string(has);
}

// The width and height a push button's text takes with the style's margins,
// without the style's minimum button width.
inline QSize pushButtonNeed(const QPushButton& b)
{
    const QSize text = b.fontMetrics().size(Qt::TextShowMnemonic, b.text());
    QStyleOptionButton option;
    option.initFrom(&b);
    const int margin = b.style()->pixelMetric(QStyle::PM_ButtonMargin, &option, &b) +
                       2 * b.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &b);
    return {text.width() + margin, text.height()};
}

// The room a text box gives its text: inside its frame and Qt's own margin
// of two pixels either side.
inline QRect lineEditTextRoom(const QLineEdit& e)
{
    QStyleOptionFrame option;
    option.initFrom(&e);
    option.lineWidth = e.hasFrame() ? e.style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
    QRect r = e.style()->subElementRect(QStyle::SE_LineEditContents, &option, &e);
    r = r.marginsRemoved(e.textMargins());
    return r.adjusted(2, 0, -2, 0);
}

// The ink of a one-line text laid out in `line`: from the top of its
// highest letter to the bottom of its lowest.
inline QRect inkOf(const QRect& line, const QFontMetrics& fm, const QString& text)
{
    if (text.contains(QLatin1Char('\n')))
        return line;
    const QRect tight = fm.tightBoundingRect(text);
    return QRect(line.left(), line.top() + fm.ascent() + tight.top(), line.width(), tight.height());
}

// Where a control draws its text, in its parent's coordinates.
inline QRect textArea(const QWidget& c)
{
    const QFontMetrics fm = c.fontMetrics();
    QRect area = c.rect();
    if (const auto* label = qobject_cast<const QLabel*>(&c)) {
        const int m = label->margin();
        const QRect room = label->contentsRect().adjusted(m, m, -m, -m);
        const int flags = static_cast<int>(label->alignment()) |
                          (label->wordWrap() ? static_cast<int>(Qt::TextWordWrap) : 0);
        area =
            inkOf(fm.boundingRect(room, flags, label->text()), fm, label->text()).intersected(room);
    } else if (qobject_cast<const QCheckBox*>(&c) || qobject_cast<const QRadioButton*>(&c)) {
        const auto& b = static_cast<const QAbstractButton&>(c);
        QStyleOptionButton option;
        option.initFrom(&b);
        option.text = b.text();
        const QRect room = b.style()->subElementRect(qobject_cast<const QCheckBox*>(&c)
                                                         ? QStyle::SE_CheckBoxContents
                                                         : QStyle::SE_RadioButtonContents,
                                                     &option, &b);
        area =
            fm.boundingRect(room, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, b.text())
                .intersected(room);
    } else if (const auto* push = qobject_cast<const QPushButton*>(&c)) {
        area =
            inkOf(fm.boundingRect(c.rect(), Qt::AlignCenter | Qt::TextShowMnemonic, push->text()),
                  fm, push->text())
                .intersected(c.rect());
    } else if (const auto* frame = qobject_cast<const QGroupBox*>(&c)) {
        QStyleOptionGroupBox option;
        option.initFrom(frame);
        option.text = frame->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        area = frame->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                              QStyle::SC_GroupBoxLabel, frame);
    } else if (const auto* edit = qobject_cast<const QLineEdit*>(&c)) {
        const QRect room = lineEditTextRoom(*edit);
        area =
            QRect(room.left(), room.top(), fm.horizontalAdvance(edit->displayText()), room.height())
                .intersected(room);
    }
    return area.translated(c.pos());
}

// What a control paints over the siblings beneath it: a label, tick box,
// option or frame not filling its background only its text (and indicator);
// any other control its whole place.
inline QRect paintedArea(const QWidget& w)
{
    if (w.autoFillBackground())
        return w.geometry();
    if (qobject_cast<const QLabel*>(&w) || qobject_cast<const QGroupBox*>(&w))
        return textArea(w);
    if (qobject_cast<const QCheckBox*>(&w) || qobject_cast<const QRadioButton*>(&w)) {
        const int indicator = w.style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &w);
        const QRect text = textArea(w);
        return text.united(QRect(w.x(), text.top(), indicator, text.height()));
    }
    return w.geometry();
}

// A shown sibling stacked above the control that paints over its text.
inline const QWidget* coveringSibling(const QWidget& c)
{
    const QWidget* parent = c.parentWidget();
    if (parent == nullptr)
        return nullptr;
    const QObjectList& siblings = parent->children();
    const QRect area = textArea(c);
    for (qsizetype i = siblings.indexOf(const_cast<QWidget*>(&c)) + 1; i < siblings.size(); ++i) {
        const auto* w = qobject_cast<const QWidget*>(siblings[i]);
        if (w && !w->isWindow() && !w->isHidden() && paintedArea(*w).intersects(area))
            return w;
    }
    return nullptr;
}

} // namespace textfit

inline std::vector<std::string> cutTexts(const QWidget& window)
{
    using namespace textfit;
    std::vector<std::string> cut;
    auto check = [&](const QWidget& c, const QString& text, QSize need, QSize has) {
        if (need.width() > has.width())
            cut.push_back(describe(window, c, text) + needs("wide", need.width(), has.width()));
        else if (need.height() > has.height())
            cut.push_back(describe(window, c, text) + needs("high", need.height(), has.height()));
    };
    for (const QWidget* c : window.findChildren<QWidget*>()) {
        // Owned windows are windows of their own.
        if (c->window() != &window || !c->isVisibleTo(&window))
            continue;
        QString text;
        if (const auto* label = qobject_cast<const QLabel*>(c)) {
            text = label->text();
            if (text.isEmpty())
                continue;
            const QSize hint = label->sizeHint();
            if (label->wordWrap())
                check(*c, text, {0, label->heightForWidth(label->width())}, label->size());
            else
                check(*c, text, hint, label->size());
        } else if (const auto* push = qobject_cast<const QPushButton*>(c)) {
            text = push->text();
            if (text.isEmpty())
                continue;
            check(*c, text, pushButtonNeed(*push), push->size());
        } else if (qobject_cast<const QCheckBox*>(c) || qobject_cast<const QRadioButton*>(c)) {
            const auto* button = static_cast<const QAbstractButton*>(c);
            text = button->text();
            if (text.isEmpty())
                continue;
            // Across: the indicator, its gap, the text in the control's font
            // and the focus frame's margin; up: the taller of text and
            // indicator.
            const bool radio = qobject_cast<const QRadioButton*>(c) != nullptr;
            const int indicator = button->style()->pixelMetric(
                radio ? QStyle::PM_ExclusiveIndicatorHeight : QStyle::PM_IndicatorHeight, nullptr,
                button);
            const int high = std::max(indicator, button->fontMetrics().height());
            if (button->hasHeightForWidth()) // its caption wraps
                check(*c, text, {0, button->heightForWidth(button->width())}, button->size());
            else
                check(*c, text, {button->sizeHint().width(), high}, button->size());
        } else if (const auto* frame = qobject_cast<const QGroupBox*>(c)) {
            text = frame->title();
            if (text.isEmpty())
                continue;
            QStyleOptionGroupBox option;
            option.initFrom(frame);
            option.text = text;
            option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
            option.textAlignment = frame->alignment();
            const QRect title = frame->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                               QStyle::SC_GroupBoxLabel, frame);
            const int need = frame->fontMetrics().horizontalAdvance(text);
            check(*c, text, {title.left() + need, 0}, frame->size());
        } else if (const auto* list = qobject_cast<const QComboBox*>(c)) {
            text = list->currentText();
            if (text.isEmpty() || list->isEditable())
                continue;
            QStyleOptionComboBox option;
            option.initFrom(list);
            const QRect room = list->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                             QStyle::SC_ComboBoxEditField, list);
            const QFontMetrics fm = list->fontMetrics();
            check(*c, text, {fm.horizontalAdvance(text), fm.height()}, room.size());
        } else if (const auto* edit = qobject_cast<const QLineEdit*>(c)) {
            text = edit->displayText();
            if (text.isEmpty())
                continue;
            const QRect room = lineEditTextRoom(*edit);
            const QFontMetrics fm = edit->fontMetrics();
            check(*c, text, {fm.horizontalAdvance(text), fm.height()}, room.size());
        } else {
            continue;
        }
        const QWidget* parent = c->parentWidget();
        if (parent && !parent->rect().contains(c->geometry()))
            cut.push_back(describe(window, *c, text) + " lies outside its parent");
        if (const QWidget* over = coveringSibling(*c))
            cut.push_back(describe(window, *c, text) + " is covered by " +
                          nameOf(*over).toStdString());
    }
    return cut;
}

namespace textfit {

// WCAG's contrast ratio of two colours: 1 (the same) to 21 (black on white).
inline double contrast(const QColor& a, const QColor& b)
{
    auto luminance = [](const QColor& c) {
        auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What a control's caption is drawn on: a push button's face, else the
// nearest filled background (the window's at the latest).
inline QColor backgroundOf(const QWidget& c, QPalette::ColorGroup group)
{
    if (const auto* push = qobject_cast<const QPushButton*>(&c); push && !push->isFlat())
        return c.palette().color(group, QPalette::Button);
    const QWidget* w = &c;
    while (!w->autoFillBackground() && !w->isWindow() && w->parentWidget())
        w = w->parentWidget();
    return w->palette().color(group, w->backgroundRole());
}

} // namespace textfit

// The captions (labels, buttons, tick boxes, options) of a window drawn in a
// colour too close to what they are drawn on, enabled or disabled, as
// "Window: control 'text' is faint (contrast r)". A disabled caption may be
// paler than an enabled one, as every desktop draws it, but must still read:
// the platform's own grey on its own face is about 1.6.
inline std::vector<std::string> faintTexts(const QWidget& window, double least = 1.5)
{
    using namespace textfit;
    std::vector<std::string> faint;
    for (const QWidget* c : window.findChildren<QWidget*>()) {
        if (c->window() != &window || !c->isVisibleTo(&window))
            continue;
        QString text;
        if (const auto* label = qobject_cast<const QLabel*>(c))
            text = label->text();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(c))
            text = button->text();
        if (text.isEmpty())
            continue;
        const QPalette::ColorGroup group = c->isEnabled() ? QPalette::Active : QPalette::Disabled;
        const QColor ink = c->palette().color(group, c->foregroundRole());
        const double ratio = contrast(ink, backgroundOf(*c, group));
        if (ratio < least)
            faint.push_back(describe(window, *c, text) + " is faint (contrast " +
                            std::to_string(ratio).substr(0, 4) + ")");
    }
    return faint;
}

// What the checks find in the windows of a run, each finding once, in one
// text for one expectation ("" when every window is right).
class TextFindings
{
public:
    // Both checks of one window; `prefix` tells the case (a screen size).
    void check(const QWidget& window, const std::string& prefix = {})
    {
        for (const std::string& c : cutTexts(window))
            found_.insert(prefix + c);
        for (const std::string& c : faintTexts(window))
            found_.insert(prefix + c);
    }
    std::string report() const
    {
        std::string all;
        for (const std::string& f : found_)
            all += f + "\n";
        return all;
    }

private:
    std::set<std::string> found_;
};

} // namespace testsupport
