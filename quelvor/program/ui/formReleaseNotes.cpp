/*
 * Loads a text file into a read-only box while the dialog is being built, and remembers in
 * ReleaseNotesMissing whether that failed. The user has then already been told, so showModal does
 * not open the dialog, and a showing by any other way is ended by showEvent. Callers can therefore
 * construct the dialog and call showModal without checking for the file themselves.
 */
#include "quelvor/program/ui/formReleaseNotes.h"

#include "common/DialogService.h"
#include "common/FileIo.h"
#include "common/GlobalProc.h"
#include "common/ProgramFolder.h"
#include "common/RuntimeError.h"
#include "common/ui/FixedWindow.h"
#include "common/ui/ScreenMetrics.h"
#include "common/ui/TextQt.h"
#include "common/ui/WidgetPlacement.h"
#include "quelvor/display/ReleaseNotes.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace {
using common::ui::place;
using common::ui::px;
using quelvor::display::kReleaseNotesFile;
} // namespace

namespace quelvor::program::ui {

formReleaseNotes::formReleaseNotes(common::DialogService& dialogs)
    : QDialog(nullptr, common::ui::fixedWindowFlags())
{
    setWindowTitle("Haldrix Release Notes");
    common::ui::withoutMinMaxButtons(*this);
    setFixedSize(px(8520), px(5505));

    txtReleaseNotes = new QPlainTextEdit(this);
    place(txtReleaseNotes, 360, 405, 7665, 3930);
    QFont font("MS Sans Serif");
    font.setPointSizeF(9.75);
    txtReleaseNotes->setFont(font);
    txtReleaseNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Nothing typed, pasted, cut or deleted changes the notes.
    txtReleaseNotes->setReadOnly(true);
    txtReleaseNotes->setTabChangesFocus(true);
    cmdDone = new QPushButton("&Done", this);
    place(cmdDone, 3285, 4680, 1815, 420);
    connect(cmdDone, &QPushButton::clicked, this, [this] { cmdDone_Click(); });
    setTabOrder(txtReleaseNotes, cmdDone);

    common::ui::WidgetPlacement placement(*this);
    common::Center_Form(placement);
    // Comes last because it fills the text box made above; it may also put up a message, so
    // constructing the dialog can wait for the user.
    loadReleaseNotes(dialogs);
}

formReleaseNotes::~formReleaseNotes() = default;

// Has two ways to fail, each with its own message: the file is not there, or it is there but
// reading it raises an error. Both set ReleaseNotesMissing and leave the box empty.
void formReleaseNotes::loadReleaseNotes(common::DialogService& dialogs)
{
    const std::string path = common::programFile(kReleaseNotesFile);
    if (!common::fileExists(path)) {
        // OK and Cancel alike.
        dialogs.message("The release notes can not be found in the directory Haldrix was "
                        "installed in.",
                        common::Buttons::OkCancel, common::Icon::None);
        ReleaseNotesMissing = true;
        return;
    }
    try {
        const std::string text =
            quelvor::display::releaseNotesText(common::readFileText(path, "formReleaseNotes"));
        txtReleaseNotes->setPlainText(common::ui::toQtLineBreaks(common::ui::toQString(text)));
    } catch (const common::RuntimeException& e) {
        dialogs.message(common::errorReportText(common::FileAction::Open, e.error()),
                        common::Buttons::Ok, common::Icon::Exclamation);
        ReleaseNotesMissing = true;
    }
}

// Returns only when the dialog is closed, or at once when there are no notes to show.
void formReleaseNotes::showModal()
{
    if (!ReleaseNotesMissing)
        exec();
}

void formReleaseNotes::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The text box comes first in the tab order; moving the focus to the button lets the keyboard
    // close the dialog straight away.
    cmdDone->setFocus();
    // The call is queued so that the dialog is dismissed from the event loop, after the showing
    // has finished, and not in the middle of it.
    if (ReleaseNotesMissing)
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

// Hides the dialog and ends the exec() begun in showModal.
void formReleaseNotes::cmdDone_Click()
{
    accept();
}

// Closes the window passed in, which need not be this dialog.
void formReleaseNotes::Close_Release_Notes(QWidget& window)
{
    window.close();
}

std::string formReleaseNotes::shownText() const
{
    QString text = txtReleaseNotes->toPlainText();
    // Qt parts the lines with a bare LF, so "a", LF, "b" is returned as "a", CR LF, "b".
    text.replace(QChar('\n'), QStringLiteral("\r\n"));
    return common::ui::fromQString(text);
}

} // namespace quelvor::program::ui
