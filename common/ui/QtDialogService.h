#pragma once
// The dialog service of the running programs: message and input boxes, file,
// folder and printer dialogs as Qt dialogs, each shown modally with exec().
//
// Choices where the original platform's dialogs and Qt's differ:
// - Message boxes lay their buttons out in the order buttonsOf() gives, not
//   in the desktop's order. Closing a box with Escape or its title bar gives
//   Cancel when the box has it, else No, else its last button.
// - File dialogs are Qt's own (not the desktop's), so that every platform and
//   the tests see the same dialog. They show each filter's description as the
//   program wrote it and list by its pattern field, without regard to case.
//   A name with "*" or "?" typed into the file name box (or proposed as the
//   file name) lists the files matching it, as the original dialogs did.
//   A preset filter index beyond the filters shows the first filter; when the
//   user keeps that one, the preset index is given back unchanged.
// - The printer dialog works on one QPrinter owned by the service, so the
//   printer, output file and settings chosen stay for the next time.

#include "common/DialogService.h"

#include <QPointer>

#include <memory>

class QPrinter;
class QWidget;

namespace common::ui {

class QtDialogService : public common::DialogService
{
public:
    // parent: see setParentWidget(). Needs a QApplication while dialogs are shown.
    explicit QtDialogService(std::string programTitle, QWidget* parent = nullptr);
    ~QtDialogService() override;

    // The window the dialogs belong to (centred on it, modal over it) when
    // none of the program's windows is active; otherwise a dialog belongs to
    // the active window, the one that raised it, so that closing it gives
    // the activation back there, or to the window a DialogsOver names. While
    // a modal dialog runs, a dialog belongs to it (or to a window of its own
    // that is active). Not owned; when it is destroyed the dialogs have no
    // parent. May be null.
    void setParentWidget(QWidget* parent);
    QWidget* parentWidget() const { return parent_; }

    // The printer that choosePrinter() sets up; created on first use, lives as
    // long as the service. The printing back-end prints on it (or on a printer
    // of its own, set up with applyPrinterChoice()).
    QPrinter& printer();

protected:
    Answer doMessage(const MessageRequest& request) override;
    std::optional<std::string> doInput(const InputRequest& request) override;
    std::optional<FileDialogResult> doOpenFile(const FileDialogRequest& request) override;
    std::optional<FileDialogResult> doSaveFile(const FileDialogRequest& request) override;
    std::optional<std::string> doChooseFolder(const FolderRequest& request) override;
    std::optional<PrinterChoice> doChoosePrinter(const PrinterRequest& request) override;

private:
    QWidget* owner() const;
    std::optional<FileDialogResult> runFileDialog(const FileDialogRequest& request, bool save);

    QPointer<QWidget> parent_;
    std::unique_ptr<QPrinter> printer_;
};

// While it lives, the dialogs the program raises belong to `window` (shown)
// rather than to the active window: a window shown and set to work at once
// raises them before the window manager has passed it the activation, which
// the window they were raised from still holds. Scopes nest; the innermost
// counts. A modal dialog that runs still takes the dialogs raised over it.
class DialogsOver
{
public:
    explicit DialogsOver(QWidget& window);
    ~DialogsOver();
    DialogsOver(const DialogsOver&) = delete;
    DialogsOver& operator=(const DialogsOver&) = delete;

private:
    QPointer<QWidget> before_;
};

} // namespace common::ui
