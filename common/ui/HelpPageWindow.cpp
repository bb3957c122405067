/*
 * Shows local HTML pages in a text browser that fills a window belonging to an owner. showHelpPage
 * finds or makes that window, has showPage load the file, and only on success brings it to the
 * front.
 */
#include "common/ui/HelpPageWindow.h"

#include "common/GlobalProc.h"
#include "common/ui/OwnedWindow.h"
#include "common/ui/TextQt.h"
#include "common/ui/WidgetPlacement.h"

#include <QFile>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace common::ui {

namespace {
constexpr QSize kDesignSize{800, 600};
} // namespace

HelpPageWindow::HelpPageWindow(QWidget* owner) : QWidget(owner, ownedWindowFlags())
{
    setObjectName("HelpPageWindow");
    browser = new QTextBrowser(this);
    // Links to the web go to the browser, if one starts after all.
    browser->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser);
    // Tied to the browser's signal rather than done in showPage, so that following a link retitles
    // the window too. A page without a title gives its file name, such as index.html.
    connect(browser, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = browser->documentTitle();
        setWindowTitle(title.isEmpty() ? QFileInfo(browser->source().toLocalFile()).fileName()
                                       : title);
    });
    resize(kDesignSize.boundedTo(screenRoom(*this)));
    WidgetPlacement placement(*this);
    common::Center_Form(placement);
    followFrame(*this);
}

bool HelpPageWindow::showPage(const std::string& path)
{
    const QString file = toQString(path);
    // Opened only to learn whether it can be read, before setSource would replace the page now
    // shown.
    if (QFile page(file); !page.open(QIODevice::ReadOnly))
        return false;
    // The page's own address, so that its links to places in it and to the
    // pages beside it resolve.
    browser->setSource(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
    return true;
}

bool showHelpPage(QWidget& owner, const std::string& path)
{
    // Direct children only, so that a help window belonging to a window nested under this owner is
    // not taken.
    auto* window = owner.findChild<HelpPageWindow*>(QString(), Qt::FindDirectChildrenOnly);
    const bool made = window == nullptr;
    if (made)
        window = new HelpPageWindow(&owner);
    if (!window->showPage(path)) {
        // Only a window made by this call is deleted; an earlier one stays with its page.
        if (made)
            delete window;
        return false;
    }
    window->show();
    window->raise();
    window->activateWindow();
    return true;
}

} // namespace common::ui
