#pragma once
// A window for watching the selection bars while debugging: one text box
// that always fills it. Nothing in the program opens it yet.

#include <QWidget>

class QPlainTextEdit;

namespace quelvor::program::ui {

class formDebugVerticalBars : public QWidget
{
    Q_OBJECT

public:
    explicit formDebugVerticalBars(QWidget* owner = nullptr);
    ~formDebugVerticalBars() override;

    QPlainTextEdit* txtDebug;

protected:
    // Form_Resize: the text box as large as the client area.
    void resizeEvent(QResizeEvent* event) override;
};

} // namespace quelvor::program::ui
