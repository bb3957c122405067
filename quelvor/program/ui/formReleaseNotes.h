#pragma once
// The release notes window: ReadMe.txt of the program folder in a read-only
// box, and "Done". Shown modal without owner by Help > Release Notes. Its
// load reads the file; a missing file is told in a message and the window
// closes without being seen, as does a file that cannot be read (told in the
// general open-error message).

#include <QDialog>

#include <string>

class QPlainTextEdit;
class QPushButton;

namespace common {
class DialogService;
}

namespace quelvor::program::ui {

class formReleaseNotes : public QDialog
{
    Q_OBJECT

public:
    // Form_Load: centres the window and reads the file.
    explicit formReleaseNotes(common::DialogService& dialogs);
    ~formReleaseNotes() override;

    // Shows the window modally unless there is nothing to show.
    void showModal();

    void cmdDone_Click();
    // Closes a window; kept for callers that have one to close.
    static void Close_Release_Notes(QWidget& window);

    // The box's text, each line followed by CR LF.
    std::string shownText() const;

    // Nothing to show: the file was missing or could not be read.
    bool ReleaseNotesMissing = false;

    QPlainTextEdit* txtReleaseNotes;
    QPushButton* cmdDone;

protected:
    // Form_Activate: the focus on Done; with nothing to show, the window goes.
    void showEvent(QShowEvent* event) override;

private:
    void loadReleaseNotes(common::DialogService& dialogs);
};

} // namespace quelvor::program::ui
