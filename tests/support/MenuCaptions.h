#pragma once
// A window's menus as the user reads them: every menu title and command that
// is shown, with its access key taken out ("&&" shows one "&"), submenus
// included. Separators and the actions in `skip` (lists the program fills
// as it runs) are left out.

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <set>
#include <string>
#include <vector>

namespace testsupport {

inline std::string shownCaption(const QString& caption)
{
    std::string shown;
    const std::string text = caption.toStdString();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        shown += text[i];
    }
    return shown;
}

inline void addShownCaptions(const QList<QAction*>& actions, const std::set<const QAction*>& skip,
                             std::vector<std::string>& captions)
{
    for (const QAction* a : actions) {
        if (!a->isVisible() || a->isSeparator() || skip.contains(a))
            continue;
        captions.push_back(shownCaption(a->text()));
        if (a->menu() != nullptr)
            addShownCaptions(a->menu()->actions(), skip, captions);
    }
}

// The File menu's recent-files entries (named "mnuFileRecentFiles_<index>").
inline std::set<const QAction*> recentFileItems(const QMenuBar& bar)
{
    std::set<const QAction*> items;
    for (const QAction* a : bar.findChildren<QAction*>())
        if (a->objectName().startsWith("mnuFileRecentFiles_"))
            items.insert(a);
    return items;
}

inline std::vector<std::string> shownMenuCaptions(const QMenuBar& bar,
                                                  const std::set<const QAction*>& skip = {})
{
    std::vector<std::string> captions;
    addShownCaptions(bar.actions(), skip, captions);
    return captions;
}

} // namespace testsupport
