#pragma once
// The main window's own popup tip: a small light-yellow label that stands
// 250 twips below a control, aligned with its left edge, once the pointer
// has rested on the control for 500 ms. A move onto another control with a
// tip moves a showing tip there at once; a move over anything else, and the
// commands that open windows, hide it. Independent of the toolkit's tooltips.

#include <QObject>
#include <QPointF>
#include <QString>

#include <map>

class QLabel;
class QTimer;
class QWidget;

namespace quelvor::program::ui {

class PopupTip : public QObject
{
    Q_OBJECT

public:
    // The tip lives on host (the main window's central widget).
    explicit PopupTip(QWidget& host);

    // control shows text as its tip; the pointer moving over it arms the tip.
    void addTip(QWidget* control, const QString& text);
    // A move over these hides the tip (frames, the panel).
    void addHider(QWidget* widget);

    // Show_Popup_Tip: captions and places the tip under control, arms the
    // timer; a tip on show moves at once.
    void Show_Popup_Tip(QWidget* control, const QString& text);
    // Hide_Popup_Tip: hides the tip and stops the timer.
    void Hide_Popup_Tip();
    // tmrPopupTip_Timer: the tip shows (the timer keeps running).
    void tmrPopupTip_Timer();

    QWidget* picPopupTip() const { return pic_; }
    QLabel* lblPopupTip() const { return label_; }
    QTimer* tmrPopupTip() const { return timer_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& host_;
    QWidget* pic_;
    QLabel* label_;
    QTimer* timer_;
    std::map<QObject*, QString> tips_;
    QPointF tipAt_{-1e9, -1e9}; // where the pointer was when a tip last moved
};

} // namespace quelvor::program::ui
