/*
 * Keeps the two note boxes and the session's notes equal in both directions. Notes set elsewhere
 * arrive through the notesChanged listener, which fills a box only where its text differs. Text
 * put in by code passes through setBoxText, which shuts out the edit handler with settingText_ and
 * then copies the boxes back to the session. A user's edit takes the other way, through userEdit,
 * which makes the same copy and also marks the notes as changed. Saving writes what the boxes hold
 * and clears that mark only once the file is written.
 */
#include "quelvor/program/ui/TitleForm.h"
#include "common/ui/OwnedWindow.h"
#include "common/ui/WindowActivation.h"

#include "common/ModUtilLib.h"
#include "common/RuntimeError.h"
#include "common/ui/ScreenMetrics.h"
#include "common/ui/TextQt.h"
#include "common/ui/WidgetColors.h"
#include "common/ui/WidgetPlacement.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

#include <algorithm>

using common::ui::ScreenMetrics;

namespace {
using common::ui::place;
using common::ui::px;

QFont boldFont(const char* family, double points)
{
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

// The design's frame and caption around its client area of 6960 by 5610
// twips: the layout's formulas count from the outer size 7080 by 6015.
constexpr double kFrameWidth = 7080 - 6960;
// The differences are 120 twips across and 405 down; resizeEvent adds them to the client size
// before it uses the layout's formulas.
constexpr double kFrameHeight = 6015 - 5610;
} // namespace

namespace quelvor::program::ui {

TitleForm::TitleForm(const quelvor::session::ui::WindowContext& context)
    : QWidget(&context.owner, common::ui::ownedWindowFlags()), context_(context)
{
    setWindowTitle("Title/Text");
    common::ui::setBackgroundColor(this, QColor(192, 192, 192));
    setFont(boldFont("MS Sans Serif", 8.25));
    // The boxes and buttons do not exist yet. Qt holds back the resize event of a hidden widget
    // until it is shown, so resizeEvent does not run here on unset pointers.
    resize(px(6960), px(5610));

    auto label = [this](const char* caption) {
        auto* l = new QLabel(caption, this);
        l->setFont(boldFont("MS Sans Serif", 9.75));
        QPalette red = l->palette();
        red.setColor(QPalette::WindowText, QColor(128, 0, 0));
        l->setPalette(red);
        return l;
    };
    Label1 = label("TITLE");
    place(Label1, 60, 0, 855, 255);
    Label2 = label("TEXT");
    place(Label2, 60, 1440, 735, 255);

    Text1 = new QPlainTextEdit(this);
    Text1->setFont(boldFont("Courier", 12));
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    place(Text1, 60, 240, 6615, 1155);
    txtNote = new QPlainTextEdit(this);
    txtNote->setFont(boldFont("MS Sans Serif", 9.75));
    // Both scroll bars: lines run on to the right instead of wrapping.
    txtNote->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtNote->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtNote->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    place(txtNote, 60, 1665, 6855, 3375);
    for (QPlainTextEdit* box : {Text1, txtNote}) {
        // Tab moves on to the next control instead of putting a tab character into the notes.
        box->setTabChangesFocus(true);
        // Connected for both boxes, so one handler serves title and text. It fires for
        // setPlainText as well as for typing, which is why setBoxText needs its flag.
        connect(box, &QPlainTextEdit::textChanged, this, [this] { userEdit(); });
    }

    Command1 = new QPushButton("Close", this);
    place(Command1, 4680, 5100, 1095, 375);
    cmdSaveFile = new QPushButton("Save", this);
    place(cmdSaveFile, 5820, 5100, 1095, 375);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(cmdSaveFile, &QPushButton::clicked, this, [this] { cmdSaveFile_Click(); });
    setTabOrder(Command1, cmdSaveFile);
    setTabOrder(cmdSaveFile, Text1);
    setTabOrder(Text1, txtNote);
    // With the focus on "Close", keys pressed right after opening do not land in the notes.
    Command1->setFocus();

    common::ui::restorePlacement(*this, context_.session.config(),
                                 common::quelvorkeys::TitleForm());
    // Notes the program puts in (an open, the fault calculation's Record).
    notesShown_ = context_.session.notesChanged.listen([this] { showSessionNotes(); });
    // Notes already in the session when the window is made are taken over here, without waiting
    // for a notice.
    showSessionNotes();
}

// A box that already shows its text is left alone: its cursor and undo
// history stay (the fault calculation's Record changes only the text box).
void TitleForm::showSessionNotes()
{
    // This must be a copy, not a reference. Setting the title makes setBoxText write both boxes
    // back to the session, where the old text box content would replace a new note before the
    // second comparison reads it.
    const quelvor::record::RecordNotes text = context_.session.notes().text;
    const quelvor::record::RecordNotes shown = notes();
    if (text.title != shown.title)
        setBoxText(Text1, text.title);
    if (text.note != shown.note)
        setBoxText(txtNote, text.note);
}

TitleForm::~TitleForm() = default;

std::string TitleForm::titleText() const
{
    return notes().title;
}

std::string TitleForm::noteText() const
{
    return notes().note;
}

// Reads both boxes as they stand, so the result does not depend on the session's copy.
quelvor::record::RecordNotes TitleForm::notes() const
{
    // The raw text: toPlainText() would turn no-break spaces into blanks.
    auto text = [](const QPlainTextEdit* box) {
        QString raw = box->document()->toRawText();
        // The raw text parts its lines with the paragraph separator U+2029. Three lines hold two
        // separators and so give two CR LF pairs.
        raw.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
        return common::ui::fromQString(raw);
    };
    return {text(Text1), text(txtNote)};
}

void TitleForm::setTitleText(const std::string& text)
{
    setBoxText(Text1, text);
}

void TitleForm::setNoteText(const std::string& text)
{
    setBoxText(txtNote, text);
}

void TitleForm::setNotes(const quelvor::record::RecordNotes& notes)
{
    setBoxText(Text1, notes.title);
    setBoxText(txtNote, notes.note);
}

void TitleForm::setBoxText(QPlainTextEdit* box, const std::string& text)
{
    // setPlainText emits textChanged before it returns, so the flag has to be up around the call;
    // otherwise userEdit would mark text put in by code as the user's change.
    settingText_ = true;
    box->setPlainText(common::ui::toQtLineBreaks(common::ui::toQString(text)));
    settingText_ = false;
    // The session holds what the boxes hold, line breaks as they keep them.
    context_.session.notes().text = notes();
}

// Any change in either box stores both texts, so the session is up to date after each keystroke
// and not only after a save.
void TitleForm::userEdit()
{
    if (settingText_)
        return;
    context_.session.notes().text = notes();
    context_.session.notes().NotesChanged = true;
}

bool TitleForm::cmdSaveFile_Click()
{
    const auto& state = context_.session.records();
    // The notes file's path is built from that of the first record entry, index 0, and the current
    // notes file name.
    const std::string path =
        quelvor::record::notesFilePath(state.OscFile[0].FilePath, state.NotesFileName);
    setCursor(Qt::WaitCursor);
    try {
        quelvor::record::writeNotesFile(path, notes());
    } catch (const common::RuntimeException& e) {
        // The wait cursor is taken back on both ways out, and here before the message, which the
        // user has to answer.
        unsetCursor();
        context_.session.dialogs().message(
            common::errorReportText(common::FileAction::Save, e.error()), common::Buttons::Ok,
            common::Icon::Exclamation);
        return false;
    }
    unsetCursor();
    context_.session.notes().NotesChanged = false;
    return true;
}

// hide() sends no close event, so closeEvent does not run and the window's place is not saved on
// this way out.
void TitleForm::Command1_Click()
{
    hide();
    context_.session.notes().NotesPageShown = true;
}

// Runs on every showing and every activation, so the caption follows a notes file name that
// changed while the window was hidden or behind another.
void TitleForm::Form_Activate()
{
    setWindowTitle(common::ui::toReadableQString("Title/Text - File: " +
                                                 context_.session.records().NotesFileName));
}

void TitleForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Form_Activate();
}

void TitleForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (common::ui::isActivation(*this, *event))
        Form_Activate();
}

void TitleForm::closeEvent(QCloseEvent* event)
{
    // Saved under the same key that the constructor restores from; the two must stay alike.
    common::ui::savePlacement(*this, context_.session.config(), common::quelvorkeys::TitleForm());
    // Accepted without deletion: the window is hidden, its boxes kept.
    event->accept();
}

void TitleForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // At the design's client width of 6960, w is 7080: "Close" lands at 7080 - 2400 = 4680 and the
    // text box is 7080 - 225 = 6855 wide, the constructor's own numbers. Likewise a client height
    // of 5610 gives h = 6015 and the buttons' top 6015 - 915 = 5100.
    const double w = ScreenMetrics::pixelsToTwips(width()) + kFrameWidth;
    const double h = ScreenMetrics::pixelsToTwips(height()) + kFrameHeight;
    place(Command1, w - 2400, h - 915, 1095, 375);
    place(cmdSaveFile, w - 1260, h - 915, 1095, 375);
    // A window smaller than its design gives its boxes no size, not less.
    place(txtNote, 60, 1665, std::max(0.0, w - 225), std::max(0.0, h - 2640));
    place(Text1, 60, 240, std::max(0.0, w - 465), 1155);
}

} // namespace quelvor::program::ui
