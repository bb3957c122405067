#pragma once
// Windows are designed in twips for the fonts of their original desktop; the
// fonts this desktop substitutes are often wider, and captions were cut.
// fitCaptions grows a window's controls to their captions in the font each
// control really uses, keeping the design's arrangement:
//
// - a label, push button, tick box, option button or frame title narrower
//   (or lower) than its caption is widened (heightened) from its left (top)
//   edge;
// - a control to the right of one that grew, in the same row, moves right as
//   far as needed to keep the design's gap (a gap wider than a few pixels is
//   used up first); controls that started (ended) at the same left (right)
//   edge keep doing so;
// - a frame or panel grows to hold its controls with the design's margin, and
//   moves its own neighbours as a control does; the window grows last.
//
// Only controls placed by hand are moved (not those of a QLayout), and only
// those shown that lie within their container in the design (hidden ones and
// those placed outside it on purpose, never seen, stay where they are). Nothing ever
// shrinks, so calling it again after captions change is safe.

#include <QSize>

#include <vector>

class QAbstractButton;
class QFont;
class QLabel;
class QLineEdit;
class QString;

class QWidget;

namespace common::ui {

void fitCaptions(QWidget& window);

// For a panel whose controls are sized by a fixed scale and must not grow:
// gives `font` to the panel and to each of its controls, made smaller (in
// half points, down to `smallestPoints`) until each of `captions` shows whole.
// Returns the font given.
QFont fitFontToCaptions(QWidget& panel, const QFont& font, double smallestPoints,
                        const std::vector<const QWidget*>& captions);

// Option buttons and tick boxes in a panel whose rows are lower than the
// style's indicator: their indicator is made as high as the control.
void fitIndicatorsToHeight(QWidget& panel);

// The width a window's client area needs for the window manager to show its
// title whole in the title bar: the title in Qt's title bar font, bold as
// window managers draw it, beside the frame's icon and buttons, taken as six
// times the height of a title bar for that font. A safe measure, not the
// window manager's exact one.
int titleBarWidth(const QWidget& window);

// The size a control needs to show its caption whole in its own font (the
// control's size for one without a caption).
QSize captionSize(const QWidget& control);

// Widens a read-out (a label or text box whose text the program sets) from
// its left edge so that `longest`, the widest text it will show, shows whole
// in its font, and makes it at least a line high. Call before fitCaptions,
// which makes room for it.
void widenForText(QWidget& readOut, const QString& longest);

// Sets a read-out box whose width is fixed to text, shown from its start in
// `font` or, where that is too wide, in the same font narrowed (down to half
// its width) and then made smaller (down to 5 points), so that the whole
// value shows.
void showWholeText(QLineEdit& box, const QFont& font, const QString& text);
// The same for a label of fixed width: its caption on one line.
void showWholeText(QLabel& label, const QFont& font, const QString& text);
// The same for an option button or tick box of fixed width: its caption on
// one line beside its indicator.
void showWholeText(QAbstractButton& button, const QFont& font, const QString& text);

} // namespace common::ui
