#pragma once
// The wait pointer over all of the program's windows while work runs (Qt's
// application override cursor). Qt stacks override cursors, so busy pointers
// nest: the ordinary pointer comes back when the last one is taken down.
// A window that shows the wait pointer over itself only (QWidget::setCursor)
// does not use this.

namespace common::ui {

// One level of the wait pointer put up (true) or taken down (false): for the
// setBusy(bool) hooks of core code, which pair their calls themselves.
void showBusyPointer(bool busy);

// The wait pointer for as long as this lives; it comes down however the scope
// ends, an exception included.
class BusyPointer
{
public:
    BusyPointer();
    ~BusyPointer();
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

    // Takes the pointer down before the scope ends (before a message the user
    // answers, or where the work ends before its scope does). Once only: a
    // second call, and the destructor after it, do nothing.
    void takeDown();

private:
    bool up_ = true;
};

} // namespace common::ui
