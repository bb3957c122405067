#pragma once
// The help screen window: one scrolling text box filling a sizable window
// of three quarters of the screen. It remembers its place; nothing in the
// program opens it yet.

#include <QWidget>

class QPlainTextEdit;

namespace common {
class ModUtilLib;
}

namespace quelvor::program::ui {

class HelpForm : public QWidget
{
    Q_OBJECT

public:
    // Sizes and places itself from the screen, then restores the saved
    // placement. config must outlive the window.
    explicit HelpForm(common::ModUtilLib& config);
    ~HelpForm() override;

    void Close_Help_Form();

    QPlainTextEdit* Text1;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Form_Unload: the placement is saved.
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Resize();

    common::ModUtilLib& config_;
};

} // namespace quelvor::program::ui
