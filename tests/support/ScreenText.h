#pragma once
// Whether every text of a window shows whole on a real screen: the window
// shown on a display with a window manager (tools/xvfb-screen.sh), framed by
// it, raised, and the screen's own image read back.
//
// For each caption and read-out (labels, push buttons, tick boxes, option
// buttons, frame titles, text boxes' and lists' current text) and each text
// drawn into a picture that the test names (DrawnText), the text is laid out
// whole in the font the control really uses, where the style draws it, and
// (a) that layout's ink must lie inside the control, each of its parents, the
//     window's client area and the screen, the window's frame inside the
//     screen's available area;
// (b) on the screen image, ink that matches the text's letters must run from
//     the text's first column to its last and from its top to its bottom,
//     with nothing else drawn over it, at a contrast against the colour
//     actually behind it that reads (catches cut, scrolled, hidden, covered,
//     overdrawn and grey-on-grey text).
// The letters are compared column by column after the best shift of a few
// pixels, so a style's small offsets do not matter and no character
// recognition is needed. The screen's image is in device pixels: at a pixel
// ratio of 2 (QT_SCALE_FACTOR=2) the letters are drawn at that ratio and every
// widget's place is doubled; the places findings give are the image's.
//
// Findings read "Window: control 'text' ...", as TextFit's cutTexts.

#include "common/ui/ImageSurface.h"
#include "common/ui/SurfaceWidget.h"
#include "common/ui/WidgetPlacement.h"

#include "support/TextFit.h"
#include "support/XStacking.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace testsupport {

// A text a program drew into a picture: where its cell's top-left lies in
// the picture's pixels and the font it was drawn in.
struct DrawnText
{
    const QWidget* picture = nullptr;
    QString text;
    QPointF topLeft;
    QFont font;
};

namespace screentext {

// The screen's image as the X server holds it: every window with its frame.
inline QImage grabScreen()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32)
                  : QImage();
}

// Lets the program's events run until `done` holds; false when it still does
// not after a minute, a bound only for a test that would otherwise hang
// (what it waited for then fails its checks).
inline bool waitFor(const std::function<bool()>& done)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > 60000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    return true;
}

inline bool framed(const QWidget& w)
{
    if (w.windowFlags() & (Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint))
        return true;
    if (w.windowType() == Qt::Popup || w.windowType() == Qt::ToolTip ||
        w.windowType() == Qt::SplashScreen)
        return true;
    const QWindow* h = w.windowHandle();
    return h != nullptr && !h->frameMargins().isNull();
}

// Whether the window manager has taken every window the program hid off the
// screen: one busy elsewhere leaves a hidden window's frame, and the last
// picture in it, standing until it withdraws the window.
inline bool hiddenWindowsWithdrawn()
{
    const std::vector<WId> managed = stacking();
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (!w->isVisible() && w->internalWinId() != 0 &&
            std::find(managed.begin(), managed.end(), w->internalWinId()) != managed.end())
            return false;
    return true;
}

// Waits until the window is on the screen, framed by the window manager where
// the program put it, the windows the program hid are gone, and all is
// painted: the screen's image no longer changes.
// `activate`: raised and given the keyboard first, as a user's click would.
inline QImage steadyScreen(QWidget& window, bool activate = true)
{
    if (activate) {
        window.raise();
        window.activateWindow();
    }
    waitFor([&] {
        const QWindow* h = window.windowHandle();
        return h && h->isExposed() && framed(window) && common::ui::placeSettled(window);
    });
    waitFor(hiddenWindowsWithdrawn);
    QImage before = grabScreen();
    int same = 0;
    waitFor([&] {
        QImage now = grabScreen();
        same = now == before ? same + 1 : 0;
        before = std::move(now);
        return same >= 2;
    });
    return before;
}

// A window as the X server holds it: its client area on the root window
// (xwininfo) and the frame round it that the window manager tells
// (_NET_FRAME_EXTENTS). Qt's own idea of them may lag behind the window
// manager.
struct FrameOnX
{
    QRect client;
    QMargins frame;
    QRect outer() const { return client.marginsAdded(frame); }
};

// None when the tools cannot tell.
inline std::optional<FrameOnX> frameOnX(const QWidget& window)
{
    auto run = [](const QString& tool, const QStringList& arguments) {
        QProcess p;
        p.start(tool, arguments);
        return p.waitForFinished(3000) ? QString::fromLatin1(p.readAllStandardOutput()) : QString();
    };
    const QString id = QString::number(window.winId());
    std::map<QString, int> values;
    for (const QString& line : run("xwininfo", {"-id", id}).split(QLatin1Char('\n')))
        if (const qsizetype colon = line.indexOf(QLatin1Char(':')); colon > 0)
            values[line.left(colon).trimmed()] = line.mid(colon + 1).trimmed().toInt();
    // "_NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom"
    const QStringList extents = run("xprop", {"-id", id, "_NET_FRAME_EXTENTS"})
                                    .section(QLatin1Char('='), 1)
                                    .split(QLatin1Char(','));
    if (!values.count("Absolute upper-left X") || !values.count("Width") || extents.size() != 4)
        return std::nullopt;
    return FrameOnX{QRect(values["Absolute upper-left X"], values["Absolute upper-left Y"],
                          values["Width"], values["Height"]),
                    QMargins(extents[0].trimmed().toInt(), extents[2].trimmed().toInt(),
                             extents[1].trimmed().toInt(), extents[3].trimmed().toInt())};
}

// Where the X server holds a window's frame corner, as "x,y"; "" when the
// tools cannot tell.
inline std::string frameCornerOnX(const QWidget& w)
{
    const auto onX = frameOnX(w);
    return onX ? std::to_string(onX->outer().x()) + "," + std::to_string(onX->outer().y()) : "";
}

// Whether the window asks X11's static gravity (a place asked for it is its
// client's), not north-west (its frame's).
inline bool asksStaticGravity(WId id)
{
    QProcess hints;
    hints.start("xprop", {"-id", QString::number(id), "WM_NORMAL_HINTS"});
    return hints.waitForFinished(3000) &&
           hints.readAllStandardOutput().contains("window gravity: Static");
}

// The window's frame put with its corner at `corner` by its user through the
// window manager (xdotool), over a screen's edge too; returns where the X
// server then holds the frame's corner (the window manager may keep part of
// a window on the screen), once the program has heard it stands there.
inline std::string moveOnX(QWidget& w, QPoint corner)
{
    const auto onX = frameOnX(w);
    if (!onX)
        return {};
    const QRect frame = onX->outer();
    if (frame.topLeft() == corner)
        return frameCornerOnX(w);
    // xdotool asks a place for the window, which the window manager takes as
    // its client's or its frame's by the gravity the window asks (X11's
    // static, or north-west).
    const QPoint to =
        corner +
        (asksStaticGravity(w.winId()) ? onX->client.topLeft() - frame.topLeft() : QPoint());
    QProcess::execute("xdotool", {"windowmove", QString::number(w.winId()), QString::number(to.x()),
                                  QString::number(to.y())});
    std::string at;
    waitFor([&] {
        at = frameCornerOnX(w);
        const QPoint heard = common::ui::framePlace(w);
        return at != std::to_string(frame.x()) + "," + std::to_string(frame.y()) &&
               at == std::to_string(heard.x()) + "," + std::to_string(heard.y());
    });
    return at;
}

// The window dragged by its user through the window manager (xdotool) by
// `by` (negative: left or up), as far as the screen leaves room (not at all where it leaves none);
// returns where the X server then holds its frame's corner, once the program
// has heard it stands there.
inline std::string dragOnX(QWidget& w, QPoint by)
{
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    const auto onX = frameOnX(w);
    if (!onX)
        return {};
    const QRect frame = onX->outer();
    // Right and down up to the screen's far edges, left and up to its near.
    const auto along = [](int by, int roomBefore, int roomAfter) {
        return by < 0 ? -std::clamp(roomBefore, 0, -by) : std::clamp(roomAfter, 0, by);
    };
    const QPoint step(along(by.x(), frame.left() - free.left(), free.right() - frame.right()),
                      along(by.y(), frame.top() - free.top(), free.bottom() - frame.bottom()));
    if (step.isNull()) // no room to move: it stays
        return frameCornerOnX(w);
    return moveOnX(w, frame.topLeft() + step);
}

// A drag by this takes a window as far as the screen leaves room: its frame
// flush against the screen's right and bottom edges.
inline constexpr QPoint kIntoTheFarCorner(1 << 20, 1 << 20);
// ... flush against the screen's left and top edges.
inline constexpr QPoint kIntoTheNearCorner(-(1 << 20), -(1 << 20));

// The window that has the X server's keyboard focus (xdotool); 0 when the
// tool cannot tell.
inline WId focusOnX()
{
    QProcess p;
    p.start("xdotool", {"getwindowfocus"});
    return p.waitForFinished(3000)
               ? QString::fromLatin1(p.readAllStandardOutput()).trimmed().toULongLong()
               : 0;
}

// Presses keys at the X server, where they go to the window that has the
// keyboard, as a user's do ("Return", "ctrl+o").
inline void pressOnX(const QString& keys)
{
    QProcess::execute("xdotool", {"key", keys});
}

// Calls a control's protected initStyleOption.
template <class Control, class Option>
struct StyleOptionOf : Control
{
    static void fill(const Control& c, Option& o)
    {
        if constexpr (std::is_same_v<Option, QStyleOptionViewItem>) {
            auto f = &StyleOptionOf::initViewItemOption;
            (c.*f)(&o);
        } else {
            auto f = &StyleOptionOf::initStyleOption;
            (c.*f)(&o);
        }
    }
};

// Calls a list delegate's protected initStyleOption.
struct ItemOptionOf : QStyledItemDelegate
{
    static void fill(const QStyledItemDelegate& d, QStyleOptionViewItem& o, const QModelIndex& i)
    {
        auto f = &ItemOptionOf::initStyleOption;
        (d.*f)(&o, i);
    }
};

// Where and how a control draws its text: the rectangle the style lays it
// out in and the flags it gives, in the control's coordinates.
struct TextPlace
{
    QString text;
    QFont font;
    QRect room;
    int flags = 0;
    // Also tried bold (a style's frame titles).
    bool maybeBold = false;
    // The logical resolution the control's fonts are sized for.
    QSizeF dpi{96, 96};
    // What the text is drawn on (a list's row); empty: the whole control.
    QRect face;
    // Whether ink of other things in the letters' box counts: not in a
    // list, whose rows stand closer than its letters' own box.
    bool overdrawCounts = true;
};

inline int mnemonicFlags(const QWidget& c, const QStyleOption* option)
{
    return Qt::TextShowMnemonic |
           (c.style()->styleHint(QStyle::SH_UnderlineShortcut, option, &c) ? 0
                                                                           : Qt::TextHideMnemonic);
}

inline std::optional<TextPlace> placeOf(const QWidget& c)
{
    TextPlace p;
    p.font = c.font();
    p.dpi = QSizeF(c.logicalDpiX(), c.logicalDpiY());
    if (const auto* label = qobject_cast<const QLabel*>(&c)) {
        p.text = label->text();
        if (p.text.isEmpty() || label->textFormat() == Qt::RichText ||
            (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(p.text)))
            return std::nullopt;
        const int m = label->margin();
        QRect room = label->contentsRect().adjusted(m, m, -m, -m);
        int indent = label->indent();
        if (indent < 0 && label->frameWidth() > 0)
            indent = label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - m;
        const Qt::Alignment align =
            QStyle::visualAlignment(label->layoutDirection(), label->alignment());
        if (indent > 0) {
            if (align & Qt::AlignLeft)
                room.setLeft(room.left() + indent);
            if (align & Qt::AlignRight)
                room.setRight(room.right() - indent);
            if (align & Qt::AlignTop)
                room.setTop(room.top() + indent);
            if (align & Qt::AlignBottom)
                room.setBottom(room.bottom() - indent);
        }
        p.room = room;
        p.flags = static_cast<int>(align) | (label->wordWrap() ? Qt::TextWordWrap : 0);
        if (label->buddy() != nullptr)
            p.flags |= mnemonicFlags(c, nullptr);
    } else if (const auto* push = qobject_cast<const QPushButton*>(&c)) {
        p.text = push->text();
        if (p.text.isEmpty() || !push->icon().isNull())
            return std::nullopt;
        QStyleOptionButton option;
        StyleOptionOf<QPushButton, QStyleOptionButton>::fill(*push, option);
        p.room = c.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &c);
        p.flags = Qt::AlignCenter | mnemonicFlags(c, &option);
    } else if (const auto* check = qobject_cast<const QCheckBox*>(&c)) {
        p.text = check->text();
        if (p.text.isEmpty() || !check->icon().isNull())
            return std::nullopt;
        QStyleOptionButton option;
        StyleOptionOf<QCheckBox, QStyleOptionButton>::fill(*check, option);
        p.room = c.style()->subElementRect(QStyle::SE_CheckBoxContents, &option, &c);
        // One whose caption wraps draws it wrapped, without a mnemonic.
        p.flags = Qt::AlignLeft | Qt::AlignVCenter |
                  (check->hasHeightForWidth() ? Qt::TextWordWrap : mnemonicFlags(c, &option));
    } else if (const auto* radio = qobject_cast<const QRadioButton*>(&c)) {
        p.text = radio->text();
        if (p.text.isEmpty() || !radio->icon().isNull())
            return std::nullopt;
        QStyleOptionButton option;
        StyleOptionOf<QRadioButton, QStyleOptionButton>::fill(*radio, option);
        p.room = c.style()->subElementRect(QStyle::SE_RadioButtonContents, &option, &c);
        p.flags = Qt::AlignLeft | Qt::AlignVCenter | mnemonicFlags(c, &option);
    } else if (const auto* frame = qobject_cast<const QGroupBox*>(&c)) {
        p.text = frame->title();
        if (p.text.isEmpty())
            return std::nullopt;
        QStyleOptionGroupBox option;
        StyleOptionOf<QGroupBox, QStyleOptionGroupBox>::fill(*frame, option);
        p.room =
            c.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &c);
        p.flags =
            Qt::AlignLeft | static_cast<int>(option.textAlignment) | mnemonicFlags(c, &option);
        p.maybeBold = true;
    } else if (const auto* edit = qobject_cast<const QLineEdit*>(&c)) {
        p.text = edit->displayText();
        if (p.text.isEmpty())
            return std::nullopt;
        QStyleOptionFrame option;
        StyleOptionOf<QLineEdit, QStyleOptionFrame>::fill(*edit, option);
        QRect r = c.style()->subElementRect(QStyle::SE_LineEditContents, &option, &c);
        r = r.marginsRemoved(edit->textMargins());
        // QLineEdit's own margins: two pixels across, one up and down.
        p.room = r.adjusted(2, 1, -2, -1);
        const Qt::Alignment align =
            QStyle::visualAlignment(edit->layoutDirection(), edit->alignment());
        p.flags = static_cast<int>(align & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
    } else if (const auto* list = qobject_cast<const QComboBox*>(&c)) {
        p.text = list->currentText();
        if (p.text.isEmpty() || list->isEditable())
            return std::nullopt;
        QStyleOptionComboBox option;
        StyleOptionOf<QComboBox, QStyleOptionComboBox>::fill(*list, option);
        p.room = c.style()->subControlRect(QStyle::CC_ComboBox, &option,
                                           QStyle::SC_ComboBoxEditField, &c);
        p.flags = Qt::AlignLeft | Qt::AlignVCenter;
    } else {
        return std::nullopt;
    }
    return p;
}

// A text drawn black on white at its place, with some room round it, at the
// screen's device pixel ratio: which pixels are ink (half covered or more).
// Its places are in the control's device pixels: its own coordinates times
// the ratio, as the screen's image has them.
struct Letters
{
    QRect box;                          // the image's place, in the control's device pixels
    std::vector<unsigned char> ink;     // box.width() x box.height(), 1 = ink
    std::vector<unsigned char> touched; // 1 = any ink at all (edges of letters)
    QRect inkBox;                       // the ink's bounding box, in the control's device pixels
    bool at(int x, int y) const         // control device pixels
    {
        if (!box.contains(x, y))
            return false;
        return ink[static_cast<size_t>((y - box.top()) * box.width() + (x - box.left()))] != 0;
    }
    bool touches(int x, int y) const
    {
        if (!box.contains(x, y))
            return false;
        return touched[static_cast<size_t>((y - box.top()) * box.width() + (x - box.left()))] != 0;
    }
};

// `ratio`: the device pixel ratio the screen shows the control at.
inline Letters lettersOf(const TextPlace& p, const QFont& font, double ratio = 1)
{
    const int flags = p.flags | Qt::TextDontClip;
    // Laid out at the resolution the control's fonts are sized for, drawn
    // at the screen's pixel ratio as the control's own painting is.
    QImage probe(1, 1, QImage::Format_RGB32);
    probe.setDotsPerMeterX(qRound(p.dpi.width() / 0.0254));
    probe.setDotsPerMeterY(qRound(p.dpi.height() / 0.0254));
    const QFontMetrics fm(font, &probe);
    Letters l;
    const QRect logical =
        fm.boundingRect(p.room, flags, p.text).united(p.room).adjusted(-4, -4, 4, 4);
    l.box = QRect(QPoint(qRound(logical.left() * ratio), qRound(logical.top() * ratio)),
                  QSize(qRound(logical.width() * ratio), qRound(logical.height() * ratio)));
    QImage image(l.box.size(), QImage::Format_RGB32);
    image.setDotsPerMeterX(probe.dotsPerMeterX());
    image.setDotsPerMeterY(probe.dotsPerMeterY());
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.translate(-QPointF(l.box.topLeft()) / ratio);
        painter.drawText(p.room, flags, p.text);
    }
    l.ink.assign(static_cast<size_t>(l.box.width() * l.box.height()), 0);
    l.touched = l.ink;
    int left = INT_MAX, right = INT_MIN, top = INT_MAX, bottom = INT_MIN;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(row[x]) < 224)
                l.touched[static_cast<size_t>(y * l.box.width() + x)] = 1;
            if (qGray(row[x]) < 128) {
                l.ink[static_cast<size_t>(y * l.box.width() + x)] = 1;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (left <= right)
        l.inkBox = QRect(QPoint(left, top), QPoint(right, bottom)).translated(l.box.topLeft());
    return l;
}

inline double distance(QRgb a, QRgb b)
{
    const double r = qRed(a) - qRed(b), g = qGreen(a) - qGreen(b), bl = qBlue(a) - qBlue(b);
    return std::sqrt(r * r + g * g + bl * bl);
}

// How the screen shows a text whose letters `l` (control device pixels) lie
// at `origin` on the screen's image, at the device pixel ratio `ratio`: the
// style's offsets and the ring round the letters are in its logical pixels.
struct Shown
{
    double columns = 0;                   // share of the letters' columns shown
    double rows = 0;                      // share of their rows shown
    int firstColumn = 0, lastColumn = -1; // shown, relative to the ink's left
    int firstRow = 0, lastRow = -1;
    double extra = 0; // ink not of the letters within their box, per letter pixel
    int extraPixels = 0;
    double contrast = 21;
    QColor ink, back;
    QPoint shift;
    bool any = false;
};

inline Shown compare(const QImage& screen, const Letters& l, QPoint origin, const QRect& face,
                     double ratio = 1)
{
    Shown s;
    const QRect inkOnScreen = l.inkBox.translated(origin);
    const int kShift = qRound(4 * ratio);
    const int ring = qRound(3 * ratio), gap = qRound(ratio);
    const QRect area = inkOnScreen.adjusted(-kShift - 2, -kShift - 2, kShift + 2, kShift + 2)
                           .intersected(screen.rect());
    if (area.isEmpty() || l.inkBox.isEmpty())
        return s;
    auto pixel = [&](int x, int y) {
        return reinterpret_cast<const QRgb*>(screen.constScanLine(y))[x];
    };
    // What is behind the text: the median colour of a ring round its ink
    // box (a gradient gives no colour that most pixels share).
    std::vector<int> reds, greens, blues;
    // In a list, only the row's own face counts.
    const QRect outer = inkOnScreen.adjusted(-ring, -ring, ring, ring),
                inner = inkOnScreen.adjusted(-gap, -gap, gap, gap);
    const QRect own = face.isEmpty() || !outer.intersects(face) ? outer : face;
    for (int y = outer.top(); y <= outer.bottom(); ++y)
        for (int x = outer.left(); x <= outer.right(); ++x)
            if (screen.rect().contains(x, y) && own.contains(x, y) && !inner.contains(x, y)) {
                const QRgb p = pixel(x, y);
                reds.push_back(qRed(p));
                greens.push_back(qGreen(p));
                blues.push_back(qBlue(p));
            }
    if (reds.empty())
        return s;
    auto median = [](std::vector<int>& v) {
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    const QRgb back = qRgb(median(reds), median(greens), median(blues));
    s.back = QColor(back);

    const int w = area.width(), h = area.height();
    std::vector<double> d(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            d[static_cast<size_t>(y * w + x)] =
                distance(pixel(area.left() + x, area.top() + y), back);
    auto dAt = [&](int sx, int sy) { // screen coordinates
        if (!area.contains(sx, sy))
            return 0.0;
        return d[static_cast<size_t>((sy - area.top()) * w + (sx - area.left()))];
    };
    // Letter pixels on the screen for a shift, in control device pixels.
    std::vector<QPoint> letters;
    for (int y = l.inkBox.top(); y <= l.inkBox.bottom(); ++y)
        for (int x = l.inkBox.left(); x <= l.inkBox.right(); ++x)
            if (l.at(x, y))
                letters.emplace_back(x, y);

    // Ink: at least half as far from the background as the text's own
    // colour; first against the area's strongest colour, then against the
    // strongest among the letters found.
    double strongest = 0;
    for (double v : d)
        strongest = std::max(strongest, v);
    auto bestShift = [&](double threshold) {
        QPoint best;
        int bestHits = -1;
        for (int dy = -kShift; dy <= kShift; ++dy)
            for (int dx = -kShift; dx <= kShift; ++dx) {
                int hits = 0;
                for (const QPoint& q : letters)
                    if (dAt(q.x() + origin.x() + dx, q.y() + origin.y() + dy) >= threshold)
                        ++hits;
                if (hits > bestHits ||
                    (hits == bestHits &&
                     std::abs(dx) + std::abs(dy) < std::abs(best.x()) + std::abs(best.y()))) {
                    bestHits = hits;
                    best = QPoint(dx, dy);
                }
            }
        return best;
    };
    constexpr double kLeast = 24; // below: no ink at all
    QPoint shift = bestShift(std::max(kLeast, strongest / 2));
    double textStrength = 0;
    QRgb inkColour = back;
    for (const QPoint& q : letters)
        for (int ny = -1; ny <= 1; ++ny)
            for (int nx = -1; nx <= 1; ++nx) {
                const int sx = q.x() + origin.x() + shift.x() + nx,
                          sy = q.y() + origin.y() + shift.y() + ny;
                if (dAt(sx, sy) > textStrength) {
                    textStrength = dAt(sx, sy);
                    inkColour = pixel(sx, sy);
                }
            }
    const double threshold = std::max(kLeast, textStrength / 2);
    shift = bestShift(threshold);
    s.shift = shift;
    s.ink = QColor(inkColour);
    s.contrast = textfit::contrast(s.ink, s.back);
    s.any = textStrength >= kLeast;

    auto inkAt = [&](int cx, int cy) { // control device pixels, shifted, with a pixel's slack
        for (int ny = -1; ny <= 1; ++ny)
            for (int nx = -1; nx <= 1; ++nx)
                if (dAt(cx + origin.x() + shift.x() + nx, cy + origin.y() + shift.y() + ny) >=
                    threshold)
                    return true;
        return false;
    };
    // Columns and rows: shown when most of their letter pixels are.
    const QRect& b = l.inkBox;
    std::vector<int> colAll(static_cast<size_t>(b.width())), colHit(colAll.size());
    std::vector<int> rowAll(static_cast<size_t>(b.height())), rowHit(rowAll.size());
    for (const QPoint& q : letters) {
        const bool hit = inkAt(q.x(), q.y());
        ++colAll[static_cast<size_t>(q.x() - b.left())];
        ++rowAll[static_cast<size_t>(q.y() - b.top())];
        if (hit) {
            ++colHit[static_cast<size_t>(q.x() - b.left())];
            ++rowHit[static_cast<size_t>(q.y() - b.top())];
        }
    }
    auto share = [](const std::vector<int>& all, const std::vector<int>& hit, int& first,
                    int& last) {
        int n = 0, shown = 0;
        first = INT_MAX;
        last = -1;
        for (size_t i = 0; i < all.size(); ++i) {
            if (all[i] == 0)
                continue;
            ++n;
            if (2 * hit[i] >= all[i]) {
                ++shown;
                first = std::min(first, static_cast<int>(i));
                last = static_cast<int>(i);
            }
        }
        if (first == INT_MAX)
            first = 0;
        return n == 0 ? 1.0 : static_cast<double>(shown) / n;
    };
    s.columns = share(colAll, colHit, s.firstColumn, s.lastColumn);
    s.rows = share(rowAll, rowHit, s.firstRow, s.lastRow);
    // Ink inside the letters' box that no letter explains.
    int extra = 0;
    for (int y = b.top(); y <= b.bottom(); ++y)
        for (int x = b.left(); x <= b.right(); ++x) {
            if (dAt(x + origin.x() + shift.x(), y + origin.y() + shift.y()) < threshold)
                continue;
            bool near = false;
            for (int ny = -1; ny <= 1 && !near; ++ny)
                for (int nx = -1; nx <= 1 && !near; ++nx)
                    near = l.touches(x + nx, y + ny);
            if (!near)
                ++extra;
        }
    s.extra =
        letters.empty() ? 0 : static_cast<double>(extra) / static_cast<double>(letters.size());
    s.extraPixels = extra;
    return s;
}

inline QString firstEdge(const QRect& r)
{
    return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

inline std::string named(const QWidget& w)
{
    return textfit::nameOf(w).toStdString();
}

inline std::string windowName(const QWidget& w)
{
    return (w.windowTitle().isEmpty() ? QString::fromLatin1(w.metaObject()->className())
                                      : w.windowTitle())
        .toStdString();
}

// The top-level windows of the program stacked above `window` that cover
// `area` (global), by the window manager's stacking.
inline std::string coveringWindow(const QWidget& window, const QRect& area)
{
    std::vector<const QWidget*> others;
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w != &window && w->isVisible() && w->frameGeometry().intersects(area))
            others.push_back(w);
    if (others.empty())
        return {};
    const std::vector<WId> order = stacking();
    auto place = [&](const QWidget* w) {
        const auto it = std::find(order.begin(), order.end(), w->winId());
        return it == order.end() ? -1 : static_cast<int>(it - order.begin());
    };
    const int mine = place(&window);
    for (const QWidget* w : others)
        if (place(w) > mine)
            return windowName(*w);
    return {};
}

// One text at its place: where it lies and how the screen shows it.
// `shift`: where the X server has the window's client less where Qt has it,
// in the screen's pixels.
inline void checkText(const QWidget& window, const QImage& screen, const QWidget& control,
                      const std::string& what, const TextPlace& place,
                      std::vector<std::string>& found, double least, QPoint shift = {})
{
    std::vector<QFont> fonts{place.font};
    if (place.maybeBold && !place.font.bold()) {
        QFont bold = place.font;
        bold.setBold(true);
        fonts.push_back(bold);
    }
    // The screen's image is in device pixels: places on it are the
    // widgets' places times the window's pixel ratio.
    const double ratio = window.devicePixelRatioF();
    const auto device = [ratio](const QRect& r) {
        return QRect(QPoint(qRound(r.left() * ratio), qRound(r.top() * ratio)),
                     QSize(qRound(r.width() * ratio), qRound(r.height() * ratio)));
    };
    const auto onScreen = [&](const QWidget& w) {
        return device(QRect(w.mapToGlobal(QPoint(0, 0)), w.size())).translated(shift);
    };
    // The font whose letters the screen shows best.
    Letters letters;
    Shown shown;
    double best = -1;
    const QPoint origin = onScreen(control).topLeft();
    for (const QFont& f : fonts) {
        Letters l = lettersOf(place, f, ratio);
        if (l.inkBox.isEmpty())
            return;
        const QRect face = place.face.isEmpty() ? QRect() : device(place.face).translated(origin);
        const Shown s = compare(screen, l, origin, face, ratio);
        if (s.columns + s.rows > best) {
            best = s.columns + s.rows;
            letters = std::move(l);
            shown = s;
        }
    }
    const QRect ink = letters.inkBox.translated(origin);

    // (a) Where the whole text lies.
    std::string where;
    const QWidget* cutBy = nullptr;
    for (const QWidget* w = &control; w != nullptr;
         w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (!onScreen(*w).contains(ink)) {
            cutBy = w;
            break;
        }
    }
    if (cutBy == &control)
        where = " lies outside its control (ink " + firstEdge(ink).toStdString() + ", control " +
                firstEdge(onScreen(control)).toStdString() + ")";
    else if (cutBy == &window)
        where = " lies outside the window's client area (ink " + firstEdge(ink).toStdString() +
                ", client " + firstEdge(onScreen(window)).toStdString() + ")";
    else if (cutBy != nullptr)
        where = " lies outside " + named(*cutBy) + " (ink " + firstEdge(ink).toStdString() + ", " +
                named(*cutBy) + " " + firstEdge(onScreen(*cutBy)).toStdString() + ")";
    else if (const QScreen* s = window.screen(); s && !device(s->geometry()).contains(ink))
        where = " lies off the screen (ink " + firstEdge(ink).toStdString() + ")";
    if (!where.empty())
        found.push_back(what + where);

    // (b) What the screen shows.
    std::string seen;
    if (!shown.any)
        seen = " is not on the screen (nothing stands out from " + shown.back.name().toStdString() +
               " there)";
    else if (shown.contrast < least)
        seen = " is faint on the screen (" + shown.ink.name().toStdString() + " on " +
               shown.back.name().toStdString() + ", contrast " +
               std::to_string(shown.contrast).substr(0, 4) + ")";
    else {
        const int columns = letters.inkBox.width(), rows = letters.inkBox.height();
        const bool wholeAcross = shown.firstColumn <= 1 && shown.lastColumn >= columns - 2;
        const bool wholeUp = shown.firstRow <= 1 && shown.lastRow >= rows - 2;
        if (!wholeAcross || shown.columns < 0.9)
            seen = " shows on the screen in " +
                   std::to_string(static_cast<int>(std::lround(100 * shown.columns))) +
                   " % of its columns, from " + std::to_string(shown.firstColumn) + " to " +
                   std::to_string(shown.lastColumn) + " of 0 to " + std::to_string(columns - 1);
        else if (!wholeUp || shown.rows < 0.9)
            seen = " shows on the screen in " +
                   std::to_string(static_cast<int>(std::lround(100 * shown.rows))) +
                   " % of its rows, from " + std::to_string(shown.firstRow) + " to " +
                   std::to_string(shown.lastRow) + " of 0 to " + std::to_string(rows - 1);
        else if (place.overdrawCounts && shown.extra > 0.3 && shown.extraPixels >= 10)
            seen = " is drawn over on the screen (" +
                   std::to_string(static_cast<int>(std::lround(100 * shown.extra))) +
                   " % more ink than its letters)";
    }
    if (!seen.empty()) {
        const std::string over = coveringWindow(
            window, QRect(QPoint(static_cast<int>(std::floor(ink.left() / ratio)),
                                 static_cast<int>(std::floor(ink.top() / ratio))),
                          QPoint(static_cast<int>(std::ceil((ink.right() + 1) / ratio)) - 1,
                                 static_cast<int>(std::ceil((ink.bottom() + 1) / ratio)) - 1)));
        if (!over.empty())
            seen += ", covered by the window " + over;
        found.push_back(what + seen);
    }
}

} // namespace screentext

namespace screentext {

struct Item
{
    const QWidget* control;
    TextPlace place;
    std::string what;
};

// The scroll area whose viewport hides part of the item's text, innermost
// first; null when none does.
inline QScrollArea* scrolledAway(const Item& item)
{
    const QRect ink = lettersOf(item.place, item.place.font)
                          .inkBox.translated(item.control->mapToGlobal(QPoint(0, 0)));
    for (const QWidget* w = item.control; w && !w->isWindow(); w = w->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(w->parentWidget());
            area && w == area->viewport())
            if (!QRect(w->mapToGlobal(QPoint(0, 0)), w->size()).contains(ink))
                return area;
    return nullptr;
}

} // namespace screentext

// The texts of a window on the screen that do not show whole (see the top
// of this file). `steadyScreen` raises the window and gives the screen's
// image once steady. A text that a scroll area of the window holds out of
// view is scrolled into view first, as the user would, and the scroll areas
// are put back afterwards. `drawn`: texts drawn into the window's pictures.
inline std::vector<std::string> screenCutTexts(QWidget& window,
                                               const std::function<QImage()>& steadyScreen,
                                               const std::vector<DrawnText>& drawn = {},
                                               double least = 1.5)
{
    using namespace screentext;
    std::vector<std::string> found;
    const std::string title = windowName(window);
    // First the screen: the wait lets pending layouts place the controls.
    QImage screen = steadyScreen();
    std::vector<Item> items;
    for (const QWidget* c : window.findChildren<QWidget*>()) {
        if (c->window() != &window || !c->isVisibleTo(&window))
            continue;
        if (std::optional<TextPlace> place = placeOf(*c))
            items.push_back({c, *place, textfit::describe(window, *c, place->text)});
    }
    // The rows of lists in view.
    for (const QListWidget* list : window.findChildren<QListWidget*>()) {
        if (list->window() != &window || !list->isVisibleTo(&window))
            continue;
        const QWidget* viewport = list->viewport();
        for (int row = 0; row < list->count(); ++row) {
            const QListWidgetItem* item = list->item(row);
            const QRect r = list->visualItemRect(item);
            // Rows scrolled out of view up or down are the list's way; a row
            // cut at the side is not.
            if (item->isHidden() || item->text().isEmpty() || r.top() < 0 ||
                r.bottom() >= viewport->height())
                continue;
            QStyleOptionViewItem option;
            StyleOptionOf<QListWidget, QStyleOptionViewItem>::fill(*list, option);
            if (auto* delegate = qobject_cast<QStyledItemDelegate*>(list->itemDelegate()))
                ItemOptionOf::fill(*delegate, option, list->indexFromItem(item));
            option.rect = r;
            const int margin =
                list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
            TextPlace place;
            place.text = item->text();
            place.font = option.font;
            place.dpi = QSizeF(viewport->logicalDpiX(), viewport->logicalDpiY());
            place.room = list->style()
                             ->subElementRect(QStyle::SE_ItemViewItemText, &option, list)
                             .adjusted(margin, 0, -margin, 0);
            place.flags = static_cast<int>(option.displayAlignment);
            // A list that wraps its rows draws a long one on further lines.
            if (option.features & QStyleOptionViewItem::WrapText)
                place.flags |= Qt::TextWordWrap;
            place.face = r;
            place.overdrawCounts = false;
            items.push_back(
                {viewport, place,
                 title + ": " + named(*list) + " row '" + place.text.toStdString() + "'"});
        }
    }
    for (const DrawnText& d : drawn) {
        if (d.picture == nullptr || !d.picture->isVisible() || d.text.trimmed().isEmpty())
            continue;
        TextPlace place;
        place.text = d.text;
        place.font = d.font;
        place.dpi = QSizeF(d.picture->logicalDpiX(), d.picture->logicalDpiY());
        const QFontMetrics fm(d.font, d.picture);
        place.room = QRect(d.topLeft.toPoint(),
                           QSize(std::max(1, fm.horizontalAdvance(d.text)), fm.height()));
        place.flags = Qt::AlignLeft | Qt::AlignTop;
        items.push_back(
            {d.picture, place,
             title + ": " + named(*d.picture) + " drawn '" + d.text.toStdString() + "'"});
    }

    // The window as the X server holds it, which is what the user sees; Qt's
    // idea of it may lag behind a busy window manager. The server's pixels
    // are the screen's; Qt's may be scaled.
    const std::optional<FrameOnX> onX = frameOnX(window);
    const qreal ratio = window.devicePixelRatioF();
    const QPoint qtClient = window.mapToGlobal(QPoint(0, 0));
    const QPoint shift = onX ? onX->client.topLeft() - QPoint(qRound(qtClient.x() * ratio),
                                                              qRound(qtClient.y() * ratio))
                             : QPoint();
    if (const QScreen* s = window.screen()) {
        const QRect frame = onX ? QRectF(QRectF(onX->outer()).topLeft() / ratio,
                                         QRectF(onX->outer()).size() / ratio)
                                      .toAlignedRect()
                                : window.frameGeometry();
        if (!s->availableGeometry().contains(frame))
            found.push_back(title + ": its frame " + firstEdge(frame).toStdString() +
                            " lies off the screen's " +
                            firstEdge(s->availableGeometry()).toStdString());
    }
    std::vector<const Item*> later;
    for (const Item& item : items) {
        if (scrolledAway(item) != nullptr)
            later.push_back(&item);
        else
            checkText(window, screen, *item.control, item.what, item.place, found, least, shift);
    }
    std::map<QScrollArea*, QPoint> scrolled;
    std::vector<bool> done(later.size());
    for (size_t i = 0; i < later.size(); ++i) {
        if (done[i])
            continue;
        QScrollArea* area = scrolledAway(*later[i]);
        if (area != nullptr && area->widget() != nullptr) {
            scrolled.emplace(area, QPoint(area->horizontalScrollBar()->value(),
                                          area->verticalScrollBar()->value()));
            const Item& item = *later[i];
            const QRect ink = lettersOf(item.place, item.place.font)
                                  .inkBox.translated(item.control->mapTo(area->widget(), QPoint()));
            area->ensureVisible(ink.center().x(), ink.center().y(), ink.width() / 2 + 4,
                                ink.height() / 2 + 4);
            screen = steadyScreen();
        }
        for (size_t j = i; j < later.size(); ++j)
            if (!done[j] && (j == i || scrolledAway(*later[j]) == nullptr)) {
                checkText(window, screen, *later[j]->control, later[j]->what, later[j]->place,
                          found, least, shift);
                done[j] = true;
            }
    }
    for (const auto& [area, at] : scrolled) {
        area->horizontalScrollBar()->setValue(at.x());
        area->verticalScrollBar()->setValue(at.y());
    }
    return found;
}

// A picture's image surface that also keeps each text drawn on it, with its
// place and font: the test draws a picture's content again on it, the same
// size as the picture, to learn where the program's drawing puts each text.
class TextTracingSurface : public common::ui::ImageSurface
{
public:
    // The picture's size, resolution and current font, as its drawing
    // finds them.
    explicit TextTracingSurface(common::ui::SurfaceWidget& picture)
        : common::ui::ImageSurface(picture.surface().deviceWidth(),
                                   picture.surface().deviceHeight(), picture.surface().dpiY()),
          picture_(&picture)
    {
        setFont(picture.surface().font());
        setFontTransparent(picture.surface().fontTransparent());
    }
    const std::vector<DrawnText>& texts() const { return texts_; }

protected:
    void deviceText(common::PointF device, common::PointF user, std::string_view text,
                    common::Color color, bool opaque, common::Color back) override
    {
        texts_.push_back({picture_,
                          QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                          QPointF(std::round(device.x), std::round(device.y)), qtFont()});
        common::ui::ImageSurface::deviceText(device, user, text, color, opaque, back);
    }
    // A clear takes what was drawn away.
    void deviceClear(common::Color back) override
    {
        texts_.clear();
        common::ui::ImageSurface::deviceClear(back);
    }

private:
    const QWidget* picture_;
    std::vector<DrawnText> texts_;
};

// The texts a picture's drawing puts on it.
inline std::vector<DrawnText> drawnTexts(common::ui::SurfaceWidget& picture,
                                         const std::function<void(common::DrawingSurface&)>& draw)
{
    TextTracingSurface surface(picture);
    draw(surface);
    return surface.texts();
}

// A window's class name without its namespaces, for file names.
inline std::string shortClassName(const QWidget& w)
{
    const std::string name = w.metaObject()->className();
    const auto colon = name.rfind(':');
    return colon == std::string::npos ? name : name.substr(colon + 1);
}

// What the checks find in the windows of a run, each finding once, in one
// text for one expectation ("" when every window is right); each window's
// screen is kept as an artefact.
class ScreenTextFindings
{
public:
    // Raises the window, waits for its frame and a steady screen and checks
    // it; `prefix` tells the case (a screen size), `grab` names the image
    // kept (the window with its frame, cut from the screen).
    void check(QWidget& window, const std::string& prefix, const std::string& grab,
               const std::vector<DrawnText>& drawn = {})
    {
        bool first = true;
        const auto steady = [&] {
            QImage screen = screentext::steadyScreen(window);
            if (first && !grab.empty() && saveGrab_) {
                const double r = window.devicePixelRatioF();
                const QRect frame = window.frameGeometry();
                const QRect shown(QPoint(qRound(frame.left() * r), qRound(frame.top() * r)),
                                  QSize(qRound(frame.width() * r), qRound(frame.height() * r)));
                saveGrab_(screen.copy(shown.intersected(screen.rect())), grab);
            }
            first = false;
            return screen;
        };
        for (const std::string& c : screenCutTexts(window, steady, drawn))
            found_.insert(prefix + c);
        ++windows_;
    }
    std::string report() const
    {
        std::string all;
        for (const std::string& f : found_)
            all += f + "\n";
        return all;
    }
    int windows() const { return windows_; }
    // Where the grabs go (the test's artefact folder).
    std::function<void(const QImage&, const std::string&)> saveGrab_;

private:
    std::set<std::string> found_;
    int windows_ = 0;
};

} // namespace testsupport
