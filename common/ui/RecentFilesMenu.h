#pragma once
// The recent-files entries of a main window's File menu: the items
// mnuFileRecentFiles(0..9) and the separator mnuFileBar4 below them.
//
// Items are created when RecentFilesHandler first sets them, each inserted so
// that the items stay in index order directly above the separator. They are
// QActions owned by the menu, named "mnuFileRecentFiles_<index>" with the
// index as their data(). Captions are file names shown literally: an "&" in a
// name is doubled so it is not taken as a mnemonic.
//
// Choosing an item emits recentFileChosen(index); the main window opens
// entry index of its list.

#include "common/RecentFilesHandler.h"

#include <QObject>
#include <QPointer>

#include <array>

class QAction;
class QMenu;

namespace common::ui {

class RecentFilesMenu : public QObject, public common::RecentFilesMenuView
{
    Q_OBJECT

public:
    // fileMenu: the File menu; not owned, and this object is its child, so it
    // goes with the menu. separator: mnuFileBar4, an action of fileMenu; when
    // null a separator is appended to the menu (owned by the menu) and named
    // "mnuFileBar4".
    explicit RecentFilesMenu(QMenu& fileMenu, QAction* separator = nullptr);

    void setRecentItem(int index, const std::string& caption, bool enabled, bool visible) override;
    void setRecentSeparatorVisible(bool visible) override;

    // Item index (0..9), or null while it has not been created.
    QAction* item(int index) const;
    QAction* separator() const { return separator_; }

    // The caption as the menu must be given it to show text literally.
    static QString literalMenuText(const QString& text);

signals:
    void recentFileChosen(int index);

private:
    QAction* ensureItem(int index);

    QMenu& menu_;
    QPointer<QAction> separator_;
    std::array<QPointer<QAction>, common::RecentFilesHandler::kListSize> items_{};
};

} // namespace common::ui
