#pragma once
// Lets a window test's posted work run: events, deferred deletes (a window
// closed with deleteLater), and what those in turn posted.

#include <QCoreApplication>
#include <QEvent>

namespace testsupport {

inline void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace testsupport
