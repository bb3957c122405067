/*
 * Puts up and takes down Qt's wait cursor, one level per call.
 */
#include "common/ui/BusyPointer.h"

#include <QApplication>

namespace common::ui {

void showBusyPointer(bool busy)
{
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

BusyPointer::BusyPointer()
{
    showBusyPointer(true);
}

BusyPointer::~BusyPointer()
{
    takeDown();
}

void BusyPointer::takeDown()
{
    // A second restore would remove a level that another busy pointer put up.
    if (up_)
        showBusyPointer(false);
    up_ = false;
}

} // namespace common::ui
