#pragma once
// Whether every text of a window shows whole in the font its control really
// uses: each visible label, push button, tick box, option button, frame title
// and text box (its current text), measured with the control's own font
// through the style, as the platform draws it; and each such control lies
// inside its parent, which would cut it, with no sibling stacked over its
// text. cutTexts lists what does not fit as "Window: control 'text' needs W
// px, has w" (or "... lies outside its parent", "... is covered by X"), empty
// when all is whole. The window must be shown (its layouts
// done). faintTexts lists the texts that do not stand out from what they
// are drawn on, by their palette and on the window's image; cutDrawnTexts
// the texts a picture's edges cut, on its image.

#include <QAbstractButton>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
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
#include <map>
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

inline std::string describe(const QWidget& window, const QWidget& control)
{
    const QString title = window.windowTitle().isEmpty()
                              ? QString::fromLatin1(window.metaObject()->className())
                              : window.windowTitle();
    return (title + ": " + nameOf(control)).toStdString();
}

inline std::string describe(const QWidget& window, const QWidget& control, const QString& text)
{
    return describe(window, control) + " '" + text.toStdString() + "'";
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

namespace textfit {

// The part of a control's text area its parent and theirs leave on show, in
// the window's coordinates.
inline QRect shownTextArea(const QWidget& window, const QWidget& c)
{
    QRect area = textArea(c);
    for (const QWidget* p = c.parentWidget(); p && p != &window; p = p->parentWidget())
        area = area.intersected(p->rect()).translated(p->pos());
    return area.intersected(window.rect());
}

// The contrast of a text as drawn in `area` of an image: the colour most of
// its pixels have is what the text is drawn on, the pixel farthest from it
// the text's ink. 0 for an empty area.
inline double drawnContrast(const QImage& image, const QRect& area)
{
    const QRect pixels = area.intersected(image.rect());
    if (pixels.isEmpty())
        return 0;
    std::map<QRgb, int> counts;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            ++counts[image.pixel(x, y) | 0xFF000000u];
    const QColor back(std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                          return a.second < b.second;
                      })->first);
    double most = 1;
    for (const auto& [rgb, n] : counts)
        most = std::max(most, contrast(QColor(rgb), back));
    return most;
}

inline std::string ratioText(double ratio)
{
    return std::to_string(ratio).substr(0, 4);
}

// The caption, title or text a control shows, empty for other controls.
inline QString shownText(const QWidget& c)
{
    if (const auto* label = qobject_cast<const QLabel*>(&c))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&c))
        return button->text();
    if (const auto* frame = qobject_cast<const QGroupBox*>(&c))
        return frame->title();
    if (const auto* edit = qobject_cast<const QLineEdit*>(&c))
        return edit->displayText();
    return {};
}

} // namespace textfit

// The texts (labels, buttons, tick boxes, options, frame titles, text
// boxes) of a window drawn in a colour too close to what they are drawn on:
// by the palette the control is given ("Window: control 'text' is faint
// (contrast r)") and as the window really draws it, style sheets and fixed
// backgrounds included (" is faint as drawn"). An enabled text must stand
// out clearly (black on the panels' grey is 9, red on it 2.2, a dark theme's
// near-white on it 1.6); a disabled one may be paler, as every desktop draws
// it, but must still read (the platform's own grey on its own face is about
// 1.6).
inline std::vector<std::string> faintTexts(const QWidget& window, double leastEnabled = 2.0,
                                           double leastDisabled = 1.5)
{
    using namespace textfit;
    std::vector<std::string> faint;
    // A grab paints the window anew; it changes nothing of it.
    const QImage shot = const_cast<QWidget&>(window).grab().toImage();
    const double ratio = shot.devicePixelRatio();
    for (const QWidget* c : window.findChildren<QWidget*>()) {
        if (c->window() != &window || !c->isVisibleTo(&window))
            continue;
        const QString text = shownText(*c);
        if (text.trimmed().isEmpty())
            continue;
        const QPalette::ColorGroup group = c->isEnabled() ? QPalette::Active : QPalette::Disabled;
        const auto* edit = qobject_cast<const QLineEdit*>(c);
        const QColor ink = c->palette().color(group, edit ? QPalette::Text : c->foregroundRole());
        const QColor back =
            edit ? c->palette().color(group, QPalette::Base) : backgroundOf(*c, group);
        const double least = c->isEnabled() ? leastEnabled : leastDisabled;
        const double given = contrast(ink, back);
        if (given < least) {
            faint.push_back(describe(window, *c, text) + " is faint (contrast " + ratioText(given) +
                            ")");
            continue;
        }
        const QRect area = shownTextArea(window, *c);
        if (area.isEmpty())
            continue;
        const QRect pixels(QPoint(static_cast<int>(std::floor(area.left() * ratio)),
                                  static_cast<int>(std::floor(area.top() * ratio))),
                           QPoint(static_cast<int>(std::ceil((area.right() + 1) * ratio)) - 1,
                                  static_cast<int>(std::ceil((area.bottom() + 1) * ratio)) - 1));
        const double drawn = drawnContrast(shot, pixels);
        if (drawn < least)
            faint.push_back(describe(window, *c, text) + " is faint as drawn (contrast " +
                            ratioText(drawn) + ")");
    }
    return faint;
}

// The texts drawn into a picture (a banner, a list printed into it) that its
// edges cut, as the picture shows on screen: ink, anything not the colour
// most of the picture has, in its outermost row or column on a side, as
// "Window: picture cut at its bottom edge". The picture must hold no lines
// that reach its edges on purpose.
inline std::vector<std::string> cutDrawnTexts(const QWidget& window, const QWidget& picture)
{
    using namespace textfit;
    const QImage shot = const_cast<QWidget&>(picture).grab().toImage();
    if (shot.isNull())
        return {};
    std::map<QRgb, int> counts;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            ++counts[shot.pixel(x, y) | 0xFF000000u];
    const QRgb back = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                          return a.second < b.second;
                      })->first;
    auto inked = [&](int x0, int y0, int x1, int y1) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if ((shot.pixel(x, y) | 0xFF000000u) != back)
                    return true;
        return false;
    };
    const int right = shot.width() - 1, bottom = shot.height() - 1;
    const std::pair<const char*, bool> sides[] = {{"left", inked(0, 0, 0, bottom)},
                                                  {"top", inked(0, 0, right, 0)},
                                                  {"right", inked(right, 0, right, bottom)},
                                                  {"bottom", inked(0, bottom, right, bottom)}};
    std::vector<std::string> cut;
    for (const auto& [side, ink] : sides)
        if (ink)
            cut.push_back(describe(window, picture) + " is cut at its " + side + " edge");
    return cut;
}

// The lines of text a picture shows in `area` (its own coordinates) on
// screen: the runs of pixel rows holding ink, anything not the colour most
// of the area has.
inline int drawnLines(const QWidget& picture, const QRect& area)
{
    const QImage shot = const_cast<QWidget&>(picture).grab().toImage();
    const double ratio = shot.devicePixelRatio();
    const QRect pixels =
        QRect(QPoint(static_cast<int>(area.left() * ratio), static_cast<int>(area.top() * ratio)),
              area.size() * ratio)
            .intersected(shot.rect());
    std::map<QRgb, int> counts;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            ++counts[shot.pixel(x, y)];
    if (counts.empty())
        return 0;
    const QRgb back = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                          return a.second < b.second;
                      })->first;
    int lines = 0;
    bool inLine = false;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        bool ink = false;
        for (int x = pixels.left(); x <= pixels.right() && !ink; ++x)
            ink = shot.pixel(x, y) != back;
        lines += ink && !inLine;
        inLine = ink;
    }
    return lines;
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
    // The texts drawn into a picture of the window.
    void checkDrawing(const QWidget& window, const QWidget& picture, const std::string& prefix = {})
    {
        for (const std::string& c : cutDrawnTexts(window, picture))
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
