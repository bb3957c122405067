#pragma once
// Qt's own dialogs answered as a user would, for a test that builds a program
// with Qt's dialog service (no scripted one): each step waits for the next
// modal dialog of its kind to be the active one and acts on it, from inside
// that dialog's exec(). Steps run in order; one that opens a box of its own
// (a file dialog's question before replacing) lets the next step answer it.
// Each dialog is acted on by one step. Should a step never find its dialog, a watchdog closes every
// dialog left open, so that the test fails rather than hangs.

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <utility>
#include <vector>

namespace testsupport {

class QtDialogSteps
{
public:
    QtDialogSteps()
    {
        poller_.setInterval(5);
        QObject::connect(&poller_, &QTimer::timeout, [this] { poll(); });
        poller_.start();
        watchdog_.setSingleShot(true);
        QObject::connect(&watchdog_, &QTimer::timeout, [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QDialog*>(w); d != nullptr && d->isVisible())
                    d->reject();
        });
        watchdog_.start(60000);
    }

    // Acts on the next modal dialog that is a T.
    template <class T>
    QtDialogSteps& then(std::function<void(T&)> act)
    {
        steps_.push_back({[](QWidget& w) { return qobject_cast<T*>(&w) != nullptr; },
                          [act = std::move(act)](QWidget& w) { act(*qobject_cast<T*>(&w)); }});
        return *this;
    }

    // Whether every step found its dialog.
    bool done() const { return steps_.empty() && !starting_; }

    // A file dialog's proposal accepted as it stands, its text kept in shown.
    static std::function<void(QFileDialog&)> acceptProposal(QString* shown)
    {
        return [shown](QFileDialog& d) {
            if (shown != nullptr)
                *shown = d.selectedFiles().value(0);
            QMetaObject::invokeMethod(&d, "accept");
        };
    }

    // A name typed into a file dialog and accepted. QFileDialog leaves the
    // name box alone while it has the focus, as it has once the dialog is up.
    static std::function<void(QFileDialog&)> type(const QString& name)
    {
        return [name](QFileDialog& d) {
            if (QWidget* focused = d.focusWidget())
                focused->clearFocus();
            d.selectFile(name);
            QMetaObject::invokeMethod(&d, "accept");
        };
    }

    // A message box's text without the breaks it allows in long words.
    static QString boxText(const QMessageBox& box) { return box.text().remove(QChar(0x200B)); }

    // A message box answered by its button of that caption ("Yes", "OK"),
    // its text kept in shown.
    static std::function<void(QMessageBox&)> answer(const QString& caption, QString* shown)
    {
        return [caption, shown](QMessageBox& box) {
            if (shown != nullptr)
                *shown = boxText(box);
            for (QAbstractButton* b : box.buttons())
                if (b->text().remove('&') == caption) {
                    b->click();
                    return;
                }
            ADD_FAILURE() << "no button " << caption.toStdString() << " on "
                          << box.text().toStdString();
            box.reject();
        };
    }

private:
    void poll()
    {
        QWidget* w = QApplication::activeModalWidget();
        if (steps_.empty() || starting_ || w == nullptr || !w->isVisible() || handled(w) ||
            !steps_.front().matches(*w))
            return;
        Step step = std::move(steps_.front());
        steps_.pop_front();
        handled_.emplace_back(w);
        // Run from a timer of its own: a timer does not fire again while its
        // handler runs, and the step may run a dialog whose steps follow.
        starting_ = true;
        QTimer::singleShot(0, &poller_, [this, act = std::move(step.act), dialog = QPointer(w)] {
            starting_ = false;
            if (dialog)
                act(*dialog);
        });
    }

    // A dialog a step has acted on is not the next step's, though it stays
    // the top one while the box it raised closes.
    bool handled(QWidget* w) const
    {
        for (const QPointer<QWidget>& h : handled_)
            if (h == w)
                return true;
        return false;
    }

    struct Step
    {
        std::function<bool(QWidget&)> matches;
        std::function<void(QWidget&)> act;
    };
    std::deque<Step> steps_;
    std::vector<QPointer<QWidget>> handled_;
    bool starting_ = false;
    QTimer poller_;
    QTimer watchdog_;
};

} // namespace testsupport
