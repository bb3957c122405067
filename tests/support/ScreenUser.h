#pragma once
// A user at a real screen with a window manager (tools/xvfb-screen.sh), for
// the program's own Qt dialogs: while it watches, it types a file's name
// into each of the first file dialogs that come up and presses Enter, and reads each
// message box as it stands on the screen (its title and text, where the X
// server holds it with its frame, and whether it has the keyboard with its
// default button) before pressing Enter at the X server, which goes to the
// window that has the keyboard. Boxes that stand at the same time are each
// seen once.

#include "support/Artefacts.h"
#include "support/ScreenText.h"

#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace testsupport {

struct SeenBox
{
    std::string title;
    std::string text;
    QRect frame;          // on the X server, frame included; empty when the tools could not tell
    int standing = 0;     // the message boxes on the screen as this one was read, itself included
    bool focused = false; // the X server's keyboard on the box, Qt's on its default button
    bool enterCloses = false; // Enter at the X server closed it
};

class ScreenUser
{
public:
    // typed: what is typed into the file dialog; empty: no dialog expected.
    // grabs: the name the screen's grabs are kept under in the artefacts,
    // with each box's number.
    explicit ScreenUser(std::string typed = {}, std::string grabs = "box")
        : typed_{std::move(typed)}, grabs_(std::move(grabs))
    {
    }
    // What is typed into the next file dialog, after those named before.
    ScreenUser& thenType(std::string typed)
    {
        typed_.push_back(std::move(typed));
        return *this;
    }
    ~ScreenUser() { stop(); }
    ScreenUser(const ScreenUser&) = delete;
    ScreenUser& operator=(const ScreenUser&) = delete;

    // From now until stop(), every 50 ms.
    void watch()
    {
        watching_ = true;
        next();
    }
    void stop() { watching_ = false; }

    bool dialogSeen() const { return dialogsSeen_ > 0; }
    const std::vector<SeenBox>& boxes() const { return boxes_; }

    // Lets the program run until `count` boxes have been answered and no
    // dialog of the program stands but `under` (a modal window the boxes
    // came from).
    void waitUntilAnswered(size_t count, const QWidget* under = nullptr) const
    {
        screentext::waitFor(
            [&] { return boxes_.size() >= count && QApplication::activeModalWidget() == under; });
    }

    // "WxH at x,y"
    static std::string at(const QRect& r)
    {
        return std::to_string(r.width()) + "x" + std::to_string(r.height()) + " at " +
               std::to_string(r.x()) + "," + std::to_string(r.y());
    }

private:
    void next()
    {
        QTimer::singleShot(50, &timers_, [this] {
            if (!watching_)
                return;
            // Armed first: a box may come up while this one is read.
            next();
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr || !modal->isVisible())
                return;
            for (const QPointer<QWidget>& w : handled_)
                if (w == modal)
                    return;
            handled_.emplace_back(modal);
            act(*modal);
        });
    }

    void act(QWidget& modal)
    {
        if (auto* dialog = qobject_cast<QFileDialog*>(&modal)) {
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (dialogsSeen_ >= typed_.size() || name == nullptr)
                return;
            const std::string& typed = typed_[dialogsSeen_++];
            (void)screentext::steadyScreen(*dialog);
            name->setFocus();
            name->selectAll();
            QTest::keyClicks(name, QString::fromStdString(typed));
            QTest::keyClick(name, Qt::Key_Return);
            return;
        }
        QPointer<QMessageBox> box = qobject_cast<QMessageBox*>(&modal);
        if (box == nullptr)
            return;
        (void)screentext::steadyScreen(*box, false);
        if (box == nullptr || !box->isVisible())
            return;
        SeenBox seen{box->windowTitle().toStdString(), box->text().toStdString(), {}, 0};
        if (const auto onX = screentext::frameOnX(*box))
            seen.frame = onX->outer();
        for (QWidget* w : QApplication::topLevelWidgets())
            seen.standing += qobject_cast<QMessageBox*>(w) != nullptr && w->isVisible();
        // The window manager gives the box the keyboard as it shows it.
        seen.focused = screentext::waitFor([&] {
            return box == nullptr ||
                   (screentext::focusOnX() == box->winId() && box->isActiveWindow() &&
                    box->focusWidget() == box->defaultButton());
        });
        const QSize s = QGuiApplication::primaryScreen()->size();
        screentext::grabScreen().save(QString::fromStdString(
            artefactPath(std::to_string(s.width()) + "x" + std::to_string(s.height()) + "-" +
                         grabs_ + "-" + std::to_string(boxes_.size() + 1) + ".png")));
        screentext::pressOnX("Return");
        seen.enterCloses = screentext::waitFor([&] { return box == nullptr || !box->isVisible(); });
        boxes_.push_back(seen);
        if (box != nullptr && box->isVisible())
            QTest::keyClick(box.data(), Qt::Key_Return);
    }

    QObject timers_; // its timers end with the user
    std::vector<std::string> typed_;
    std::string grabs_;
    bool watching_ = false;
    size_t dialogsSeen_ = 0;
    std::vector<SeenBox> boxes_;
    std::vector<QPointer<QWidget>> handled_;
};

// A box centred on a window's frame as the X server holds it, as far as the
// work area lets it, and over it in any case; it has the keyboard, and Enter
// presses its default button.
inline void expectBoxOver(const SeenBox& seen, const QRect& frame, const QRect& work)
{
    const QRect& box = seen.frame;
    EXPECT_TRUE(seen.focused) << seen.text;
    EXPECT_TRUE(seen.enterCloses) << seen.text;
    const QPoint half(box.width() / 2, box.height() / 2);
    const std::string where = "box " + ScreenUser::at(box) + ", window " + ScreenUser::at(frame);
    if (work.contains(frame.center() - half) && work.contains(frame.center() + half)) {
        EXPECT_LE(std::abs(box.center().x() - frame.center().x()), 3) << where;
        EXPECT_LE(std::abs(box.center().y() - frame.center().y()), 3) << where;
    }
    EXPECT_TRUE(box.intersects(frame)) << where;
}

} // namespace testsupport
