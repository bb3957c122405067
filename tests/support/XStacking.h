#pragma once
// The window manager's stacking of the windows on the X server, read with
// xprop, for the screen tests.

#include <QProcess>
#include <QString>
#include <QWidget>

#include <vector>

namespace testsupport::screentext {

// X11's stacking of the managed windows, bottom first (the window manager's
// _NET_CLIENT_LIST_STACKING); empty when it cannot be read.
inline std::vector<WId> stacking()
{
    QProcess xprop;
    xprop.start("xprop", {"-root", "-notype", "_NET_CLIENT_LIST_STACKING"});
    if (!xprop.waitForFinished(3000))
        return {};
    const QString out = QString::fromLatin1(xprop.readAllStandardOutput());
    std::vector<WId> ids;
    const qsizetype hash = out.indexOf(QLatin1Char('#'));
    if (hash < 0)
        return ids;
    for (const QString& part : out.mid(hash + 1).split(QLatin1Char(','))) {
        bool ok = false;
        const WId id = part.trimmed().toULongLong(&ok, 16);
        if (ok)
            ids.push_back(id);
    }
    return ids;
}

} // namespace testsupport::screentext
