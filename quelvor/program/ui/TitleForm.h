#pragma once
// The notes window: the title and the text of the reference record's notes.
// Its two boxes are where the notes live; the open command fills them, the
// fault window's "Record" appends to the text, "Save" and the main window's
// save prompt write them to the record's notes file (.RNT). Made once, on the
// first use of the notes, and kept until the main window goes: Close and the
// frame's close box only hide it, so the notes last for the run.

#include "quelvor/record/NotesFile.h"
#include "quelvor/session/ui/WindowContext.h"

#include "quelvor/session/QuelvorSession.h"

#include <QWidget>

#include <string>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace quelvor::program::ui {

class TitleForm : public QWidget
{
    Q_OBJECT

public:
    // Restores its place from the configuration. A window of its own, owned
    // by the context's owner (the main window), which deletes it.
    explicit TitleForm(const quelvor::session::ui::WindowContext& context);
    ~TitleForm() override;

    // The boxes' texts, lines joined by CR LF (none after the last line).
    // Setting them from code leaves NotesChanged alone; every edit of the
    // user's (typing, pasting, cutting, dropping, undoing) sets it.
    std::string titleText() const;
    std::string noteText() const;
    void setTitleText(const std::string& text);
    void setNoteText(const std::string& text);
    quelvor::record::RecordNotes notes() const;
    void setNotes(const quelvor::record::RecordNotes& notes);

    // "Save": writes the notes file of the reference record on show. True
    // when it was written, and then NotesChanged is cleared. A failure is
    // told in the four-line error message and leaves the notes unsaved.
    bool cmdSaveFile_Click();
    // "Close": hides the window with its notes and sets NotesPageShown.
    void Command1_Click();
    // The caption: "Title/Text - File: " and the notes file's name.
    void Form_Activate();

    QLabel *Label1, *Label2;
    QPlainTextEdit *Text1, *txtNote;
    QPushButton *Command1, *cmdSaveFile;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    // The close box hides the window like Close, without NotesPageShown; the
    // place is saved, as when the program ends.
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setBoxText(QPlainTextEdit* box, const std::string& text);
    // The session's notes, as another window or the open set them.
    void showSessionNotes();
    void userEdit();

    quelvor::session::ui::WindowContext context_;
    // Text put in by code, not by the user.
    bool settingText_ = false;
    quelvor::session::ChangeNotice::Listening notesShown_;
};

} // namespace quelvor::program::ui
