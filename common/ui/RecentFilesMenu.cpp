/*
 * Keeps numbered recent-file entries in a menu, in index order directly above a separator. An
 * entry's action is created the first time setRecentItem() reaches its index and is reused after
 * that, so later calls change only its text and state. Choosing an entry emits recentFileChosen()
 * with the index, not the file name.
 */
#include "common/ui/RecentFilesMenu.h"

#include "common/ui/TextQt.h"

#include <QAction>
#include <QMenu>

namespace common::ui {

RecentFilesMenu::RecentFilesMenu(QMenu& fileMenu, QAction* separator)
    : QObject(&fileMenu), menu_(fileMenu), separator_(separator)
{
    if (!separator_) {
        separator_ = menu_.addSeparator();
        separator_->setObjectName(QStringLiteral("mnuFileBar4"));
    }
}

QString RecentFilesMenu::literalMenuText(const QString& text)
{
    QString escaped = text;
    // Qt takes a single & as the mnemonic marker, so "A&B.txt" must become "A&&B.txt" to show its
    // ampersand.
    escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return escaped;
}

QAction* RecentFilesMenu::item(int index) const
{
    if (index < 0 || index >= static_cast<int>(items_.size()))
        return nullptr;
    return items_[static_cast<size_t>(index)];
}

QAction* RecentFilesMenu::ensureItem(int index)
{
    if (index < 0 || index >= static_cast<int>(items_.size()))
        return nullptr;
    auto& slot = items_[static_cast<size_t>(index)];
    if (slot)
        return slot;

    // Above the next higher item that exists, else directly above the separator.
    QAction* before = separator_;
    // Entries may be created in any order: with 0 and 3 present, 1 goes before 3 and so after 0.
    for (size_t j = static_cast<size_t>(index) + 1; j < items_.size(); ++j) {
        if (items_[j]) {
            before = items_[j];
            break;
        }
    }
    auto* action = new QAction(&menu_);
    action->setObjectName(QStringLiteral("mnuFileRecentFiles_%1").arg(index));
    action->setData(index);
    menu_.insertAction(before, action);
    connect(action, &QAction::triggered, this, [this, index] { emit recentFileChosen(index); });
    slot = action;
    return action;
}

void RecentFilesMenu::setRecentItem(int index, const std::string& caption, bool enabled,
                                    bool visible)
{
    // An index outside items_ is ignored; an entry set invisible is still created and keeps its
    // place.
    QAction* action = ensureItem(index);
    if (!action)
        return;
    action->setText(literalMenuText(toQString(caption)));
    action->setEnabled(enabled);
    action->setVisible(visible);
}

void RecentFilesMenu::setRecentSeparatorVisible(bool visible)
{
    if (separator_)
        separator_->setVisible(visible);
}

} // namespace common::ui
