#pragma once
// The window a program shows its help page in when no browser opens it, as
// the user finds it: a shown window of the program's own over the main
// window, holding a text browser, titled and reading as the page does.

#include "support/HelpPage.h"

#include <QApplication>
#include <QTextBrowser>
#include <QWidget>
#include <gtest/gtest.h>

#include <string>

namespace testsupport {

// The text browser of a shown window the owner owns; null when none shows.
inline QTextBrowser* shownHelpBrowser(const QWidget& owner)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &owner && w->isVisible() && w->parentWidget() == &owner)
            if (auto* browser = w->findChild<QTextBrowser*>())
                return browser;
    return nullptr;
}

// Whether the browser's window shows the page `html` reads as: its title in
// the title bar and its text, blanks folded as HelpPage folds them.
inline ::testing::AssertionResult showsPage(const QTextBrowser& browser, const std::string& html)
{
    const HelpPage page = readHelpPage(html);
    const std::string title = browser.window()->windowTitle().toStdString();
    if (title != page.title)
        return ::testing::AssertionFailure()
               << "titled \"" << title << "\", not \"" << page.title << "\"";
    std::string shown;
    for (const QChar c : browser.toPlainText()) {
        const bool blank = c.isSpace();
        if (blank && (shown.empty() || shown.back() == ' '))
            continue;
        shown += blank ? ' ' : c.toLatin1();
    }
    const std::string start = page.text.substr(0, 80);
    if (shown.find(start) == std::string::npos)
        return ::testing::AssertionFailure()
               << "shows \"" << shown.substr(0, 120) << "\", not \"" << start << "\"";
    return ::testing::AssertionSuccess();
}

} // namespace testsupport
