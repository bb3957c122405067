#pragma once
// A program's help page in a window of its own, for a machine where no
// browser opens it. The pages are plain HTML beside the program; their links
// to places in the page and to other pages beside it are followed in the
// window.
//
// One window per owner (the program's main window): made on first use, kept
// while the owner lives, shown again and brought to the front with the page
// asked for. It stays above its owner and closes with it.

#include <QWidget>

#include <string>

class QTextBrowser;

namespace common::ui {

class HelpPageWindow : public QWidget
{
    Q_OBJECT

public:
    explicit HelpPageWindow(QWidget* owner);

    // Loads the page at `path` (UTF-8) and titles the window after it. False
    // when the file cannot be read; the window then keeps what it showed.
    bool showPage(const std::string& path);

    QTextBrowser* browser = nullptr;
};

// The owner's help window on the page at `path`, shown in front; false when
// the page cannot be read (no window is shown then).
bool showHelpPage(QWidget& owner, const std::string& path);

} // namespace common::ui
