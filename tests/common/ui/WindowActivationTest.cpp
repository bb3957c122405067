// When a window's activation work runs: the activations of real windows and
// message boxes on the offscreen platform, in the orders a desktop gives them.

#include "common/ui/WindowActivation.h"

#include "support/Activations.h"

#include <QDialog>
#include <QEvent>
#include <QMessageBox>
#include <QWidget>
#include <gtest/gtest.h>

#include <string>

namespace {

using testsupport::activate;

// A window that counts the activations its Form_Activate would run on.
template <class Base>
class Counting : public Base
{
public:
    using Base::Base;
    int activations = 0;

protected:
    void changeEvent(QEvent* event) override
    {
        Base::changeEvent(event);
        if (common::ui::isActivation(*this, *event))
            ++activations;
    }
};

// A message box of `owner`'s, shown, taking the activation and answered; the
// activation goes where the next step of the case says.
void answeredBox(QWidget& owner)
{
    QMessageBox box(QMessageBox::Warning, "Box", "A message", QMessageBox::Ok, &owner);
    box.show();
    ASSERT_TRUE(activate(box));
    box.close();
}

} // namespace

// Steps: W and O activate the window under watch and another window; w and o
// show a message box of W's and of O's own, answered.
TEST(WindowActivation, ABoxOfTheWindowsOwnGivesItNoNewActivation)
{
    const struct
    {
        const char* steps;
        int activations; // of W
    } cases[] = {
        {"W", 1},     // the first
        {"WOW", 2},   // back from another window
        {"WwW", 1},   // back from its own message box
        {"WwwW", 1},  // from two in a row
        {"WwWwW", 1}, // each time
        {"WwOW", 2},  // its box, then another window before it
        {"WoW", 2},   // another window's box
        {"OwW", 1},   // its box came before it was ever active: its first activation
        {"WwWOW", 2}, // after the box, another window and back
    };
    for (const auto& c : cases) {
        Counting<QWidget> w;
        QWidget other;
        w.show();
        other.show();
        // Shown, each took the activation on this platform: the case starts
        // from the other window.
        ASSERT_TRUE(activate(other));
        w.activations = 0;
        for (const char* s = c.steps; *s != '\0'; ++s) {
            switch (*s) {
            case 'W':
                ASSERT_TRUE(activate(w)) << c.steps;
                break;
            case 'O':
                ASSERT_TRUE(activate(other)) << c.steps;
                break;
            default:
                answeredBox(*s == 'w' ? static_cast<QWidget&>(w) : other);
            }
        }
        EXPECT_EQ(w.activations, c.activations) << c.steps;
    }
}

// While a modal dialog is up, only it and the windows opened from it can be
// turned to: another window the platform activates does no work until the
// dialog has closed.
TEST(WindowActivation, AWindowBehindAModalDialogHasToWait)
{
    Counting<QWidget> w;
    QWidget other;
    Counting<QDialog> dialog;
    dialog.setWindowModality(Qt::ApplicationModal);
    Counting<QWidget> fromDialog(&dialog, Qt::Window);
    w.show();
    other.show();
    ASSERT_TRUE(activate(other));
    w.activations = 0;
    dialog.show();
    ASSERT_TRUE(activate(dialog));
    fromDialog.show();
    ASSERT_TRUE(activate(fromDialog));
    ASSERT_TRUE(activate(w)); // as this platform lets it
    EXPECT_EQ(w.activations, 0);
    EXPECT_GT(dialog.activations, 0);
    EXPECT_GT(fromDialog.activations, 0);
    fromDialog.close();
    dialog.close();
    ASSERT_TRUE(activate(other));
    ASSERT_TRUE(activate(w));
    EXPECT_EQ(w.activations, 1);
}
