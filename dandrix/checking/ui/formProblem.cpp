/*
 * Lets the user walk through the problems found in a settings listing, by group and by kind, and
 * repair the text lines behind them. Choosing a group or kind refills the list, and selecting a
 * row stores its line and parameter in the shared checking state. The edit handlers work on that
 * stored pair, changing the listing's text line and the model's value together. A re-test runs the
 * checks on the listing again and then shows a summary, which hides the window once no problems
 * are left. Closing also only hides the window, so it can be shown again with its last list
 * position.
 */
#include "dandrix/checking/ui/formProblem.h"
#include "common/ui/OwnedWindow.h"
#include "common/ui/WidgetPlacement.h"

#include "common/NumberFormat.h"
#include "common/RuntimeError.h"
#include "common/ui/TextQt.h"
#include "common/ui/WidgetColors.h"
#include "dandrix/model/IndexChecks.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace dandrix::checking::ui {

using common::ui::fromQString;
using common::ui::toQString;

namespace {

constexpr const char* kNoActiveGroupWarning =
    "WARNING: No ACTIVE_GROUP was defined in the file.\r\nIt must added manually.";
constexpr const char* kNoErrors = "No errors were detected.\r\nAny parameters that were not "
                                  "specified have been set to their default values.";

// The busy pointer over the re-test button for as long as a handler runs.
class BusyPointer
{
public:
    explicit BusyPointer(QWidget& widget) : widget_(widget) { widget_.setCursor(Qt::WaitCursor); }
    // Runs on every way out of a handler, early returns and exceptions included, so the wait
    // pointer cannot be left behind.
    ~BusyPointer() { widget_.unsetCursor(); }
    // A copy would take the pointer away when it ends, while the first object's handler is still
    // running.
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    QWidget& widget_;
};

} // namespace

// The checker is reached through the listing, and the state and model through the checker. Members
// are initialised in the order of their declaration, so the class must declare listing_ before
// checker_, and checker_ before state_ and model_.
formProblem::formProblem(const dandrix::session::ui::WindowContext& context)
    : QWidget(&context.owner, common::ui::ownedWindowFlags()), listing_(context.session.listing()),
      checker_(listing_.checker()), state_(checker_.state()), model_(checker_.model())
{
    setWindowTitle("Setting Problem Report");
    buildControls();
    refreshGroupCaptions();
}

void formProblem::buildControls()
{
    auto* groupFrame = new QGroupBox("Group", this);
    auto* groupLayout = new QHBoxLayout(groupFrame);
    // The button group makes the nine buttons exclude one another, with the group number as the
    // id.
    auto* groupButtons = new QButtonGroup(this);
    for (int i = 0; i < 9; ++i) {
        auto* b = new QRadioButton(QString::number(i), groupFrame);
        optGroup[static_cast<std::size_t>(i)] = b;
        groupButtons->addButton(b, i);
        groupLayout->addWidget(b);
        // Clicked is emitted for the user's action and not by setChecked, so checking a button
        // from code fills no list. The two buttons for the kind of list rely on the same.
        connect(b, &QRadioButton::clicked, this, [this, i] { optGroup_Click(i); });
    }
    optGroup[0]->setChecked(true);

    auto* kindFrame = new QGroupBox("Select Parameter Problem List", this);
    auto* kindLayout = new QVBoxLayout(kindFrame);
    optNameList = new QRadioButton("Unrecognized Name List", kindFrame);
    optValueList = new QRadioButton("Invalid Value List", kindFrame);
    optNameList->setChecked(true);
    kindLayout->addWidget(optNameList);
    kindLayout->addWidget(optValueList);
    connect(optNameList, &QRadioButton::clicked, this, [this] { optNameList_Click(); });
    connect(optValueList, &QRadioButton::clicked, this, [this] { optValueList_Click(); });

    lblProblemList = new QLabel("Parameter Names", this);
    lstProblemList = new QListWidget(this);
    // The filter catches the Delete key here, and mouse presses in the two text boxes further
    // down.
    lstProblemList->installEventFilter(this);
    // Unlike clicked, this signal also comes when code changes the row. Code that clears or moves
    // the list therefore blocks it and calls the handler itself where needed.
    connect(lstProblemList, &QListWidget::currentRowChanged, this,
            [this] { lstProblemList_Click(); });

    Label4 = new QLabel("Value", this);
    Text1 = new QLineEdit("Text1", this);
    Text1->installEventFilter(this);
    // Enter and leaving the box both end an edit; only a changed text is written.
    connect(Text1, &QLineEdit::editingFinished, this, [this] {
        if (!Text1->isModified())
            return;
        // Cleared before the write, so that Enter followed by leaving the box writes the line
        // once. Texts set by code do not count as edits, since QLineEdit::setText clears the flag
        // too.
        Text1->setModified(false);
        Text1_LostFocus();
    });

    auto* lineFrame = new QGroupBox("Input Line", this);
    auto* lineLayout = new QVBoxLayout(lineFrame);
    Text2 = new QLineEdit("Text2", lineFrame);
    Text2->installEventFilter(this);
    lineLayout->addWidget(Text2);
    // Follows the same rule as the value box, but the whole line is written instead of the value
    // within it.
    connect(Text2, &QLineEdit::editingFinished, this, [this] {
        if (!Text2->isModified())
            return;
        Text2->setModified(false);
        Text2_LostFocus();
    });

    auto* descriptionFrame = new QGroupBox("Problem Description", this);
    auto* descriptionLayout = new QVBoxLayout(descriptionFrame);
    lblProbDescription =
        new QLabel("Invalid  Precision (Round to allowable Precision)", descriptionFrame);
    lblProbDescription->setWordWrap(true);
    descriptionLayout->addWidget(lblProbDescription);

    auto* limitsFrame = new QGroupBox("Value Limits", this);
    auto* limitsLayout = new QGridLayout(limitsFrame);
    Label5 = new QLabel("Max   ", limitsFrame);
    Label6 = new QLabel("Min", limitsFrame);
    Label7 = new QLabel("Precision", limitsFrame);
    optRoundUp = new QRadioButton("Round Up", limitsFrame);
    optRoundDown = new QRadioButton("Round Down", limitsFrame);
    lblTextOptionsOnlyMsg =
        new QLabel("Only Text options are available for this parameter", limitsFrame);
    lblTextOptionsOnlyMsg->setWordWrap(true);
    limitsLayout->addWidget(Label5, 0, 0);
    limitsLayout->addWidget(Label6, 1, 0);
    limitsLayout->addWidget(Label7, 2, 0);
    limitsLayout->addWidget(optRoundUp, 0, 1);
    limitsLayout->addWidget(optRoundDown, 1, 1);
    limitsLayout->addWidget(lblTextOptionsOnlyMsg, 2, 1);

    auto* optionsFrame = new QGroupBox("Text Options", this);
    auto* optionsLayout = new QVBoxLayout(optionsFrame);
    cmbTextOptions = new QComboBox(optionsFrame);
    // Editable only so that "None defined" can stand in it; nothing typed is read.
    cmbTextOptions->setEditable(true);
    cmbTextOptions->lineEdit()->setReadOnly(true);
    optionsLayout->addWidget(cmbTextOptions);
    // The user's choice only: filling the box from code writes no line.
    connect(cmbTextOptions, &QComboBox::activated, this, [this] { cmbTextOptions_Click(); });

    cmdCheckParam = new QPushButton("Re-test Parameters", this);
    cmdDeleteLine = new QPushButton("Delete Line", this);
    cmdClose = new QPushButton("Close", this);
    connect(cmdCheckParam, &QPushButton::clicked, this, [this] { cmdCheckParam_Click(); });
    connect(cmdDeleteLine, &QPushButton::clicked, this, [this] { cmdDeleteLine_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });

    auto* grid = new QGridLayout(this);
    grid->addWidget(groupFrame, 0, 0, 1, 2);
    grid->addWidget(kindFrame, 1, 0);
    auto* valueRow = new QHBoxLayout;
    valueRow->addWidget(Label4);
    valueRow->addWidget(Text1);
    grid->addLayout(valueRow, 1, 1);
    grid->addWidget(lblProblemList, 2, 0);
    grid->addWidget(lstProblemList, 3, 0, 3, 1);
    grid->addWidget(lineFrame, 2, 1, 2, 1);
    grid->addWidget(descriptionFrame, 4, 1);
    grid->addWidget(limitsFrame, 5, 1);
    grid->addWidget(optionsFrame, 6, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdCheckParam);
    buttons->addWidget(cmdDeleteLine);
    buttons->addWidget(cmdClose);
    grid->addLayout(buttons, 6, 0);
    resize(720, 480);
    // No larger than a small screen, as far as its layout lets it shrink;
    // beyond that it scrolls.
    common::ui::fitOnScreen(*this);
    common::ui::followFrame(*this);
}

bool formProblem::eventFilter(QObject* watched, QEvent* event)
{
    // Mouse presses are only looked at and still reach the text box, so a warning does not stop
    // the click. The Delete key is consumed, because the list has nothing more to do with it.
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == Text1)
            Text1_Click();
        else if (watched == Text2)
            Text2_Click();
    } else if (event->type() == QEvent::KeyPress && watched == lstProblemList &&
               static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        cmdDeleteLine_Click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void formProblem::message(const std::string& text)
{
    model_.dialogs().message(text, common::Buttons::Ok, common::Icon::Exclamation);
}

// Refers to the parameter of the last problem shown, not to the list's current row. It is a
// reference into the model, so writing through it changes the setting itself.
model::ParamDef& formProblem::currentSetting()
{
    return model_.entry(state_.CurrentParameter);
}

ProblemListKind formProblem::listKind() const
{
    // The two buttons exclude one another, so testing one of them is enough.
    return optValueList->isChecked() ? ProblemListKind::Values : ProblemListKind::Names;
}

void formProblem::refreshGroupCaptions()
{
    // Red marks a group with problems; the others read as the window's text.
    for (std::size_t g = 0; g < optGroup.size(); ++g)
        common::ui::setTextColor(optGroup[g], state_.GroupCaptionColor[g] == kColorRed
                                                  ? QColor(Qt::red)
                                                  : palette().color(QPalette::WindowText));
}

void formProblem::selectList(SettingsListing::ProblemListChoice choice)
{
    // Any other choice leaves the buttons as they are. Checking a button here does not fill the
    // list; the caller has to do that.
    if (choice == SettingsListing::ProblemListChoice::NameList)
        optNameList->setChecked(true);
    else if (choice == SettingsListing::ProblemListChoice::ValueList)
        optValueList->setChecked(true);
}

// --- Activation and listing -----------------------------------------------------

void formProblem::showWindow()
{
    show();
    raise();
    activateWindow();
    // Called after the window is visible, since it may find no problems left and hide the window
    // again.
    Form_Activate();
}

void formProblem::Form_Activate()
{
    refreshGroupCaptions();
    // Each activation begins with group 0, whatever group was chosen before.
    optGroup_Click(0);
    // A zero flag asks for a fresh test, which ends with the summary itself. Otherwise the summary
    // is shown directly, so it does not appear twice.
    if (state_.EditAllowedFlag == 0)
        cmdCheckParam_Click();
    else
        Show_Problem_Summary();
}

void formProblem::optGroup_Click(int index)
{
    // Keeps the number within the nine groups, so 12 would become 8; the number is used as an
    // index into the values of a setting.
    state_.CurrentGroup = static_cast<int16_t>(std::clamp(index, 0, 8));
    fillList(listKind());
}

void formProblem::optNameList_Click()
{
    fillList(ProblemListKind::Names);
}

void formProblem::optValueList_Click()
{
    fillList(ProblemListKind::Values);
}

void formProblem::fillList(ProblemListKind kind)
{
    const bool names = kind == ProblemListKind::Names;
    lblProblemList->setText(names ? "Unrecognized Parameter Names"
                                  : "Parameter with invalid Values");
    {
        // Clearing can change the current row, and the handler would then run against an index
        // list that no longer fits.
        const QSignalBlocker block(lstProblemList);
        lstProblemList->clear();
    }
    // shownIndex_ runs parallel to the list rows: element n names the problem entry behind row n.
    // Both must be emptied and filled together.
    shownIndex_.clear();
    refreshGroupCaptions();
    const int16_t count = names ? state_.NameProblemCount : state_.ValueProblemCount;
    if (count > 0) {
        (names ? optNameList : optValueList)->setChecked(true);
        for (const ProblemListItem& item :
             problemListItems(model_, state_, kind, state_.CurrentGroup)) {
            lstProblemList->addItem(toQString(item.text));
            shownIndex_.push_back(item.entry);
        }
    } else {
        // With no problems of this kind the boxes are emptied, so they do not keep showing the
        // line of a problem already repaired.
        Text1->clear();
        Text2->clear();
        cmbTextOptions->setEditText({});
        lblProbDescription->setText(
            names ? "No NAME problems were detected for the selected group."
                  : "No VALUE problems were detected for the selected group.");
    }
    // Returns to the position last looked at, if the new list is long enough. With a last position
    // of 3, a list of four rows selects the fourth, while a list of three selects none.
    if (lstProblemList->count() > 0 && LastListIndex < lstProblemList->count())
        selectPosition(LastListIndex);
}

void formProblem::selectPosition(int position)
{
    {
        // Qt emits the signal only when the row really changes. Blocking it and calling the
        // handler directly makes the handler run exactly once, even when the row was already
        // current.
        const QSignalBlocker block(lstProblemList);
        lstProblemList->setCurrentRow(position);
    }
    lstProblemList_Click();
}

// --- Showing a problem ----------------------------------------------------------

void formProblem::lstProblemList_Click()
{
    // Disabled first, so that the early returns below leave no rounding choice open; they are
    // enabled again only at the end.
    optRoundUp->setEnabled(false);
    optRoundDown->setEnabled(false);
    const int p = lstProblemList->currentRow();
    // No row is selected, for example because the list is empty.
    if (p < 0)
        return;
    LastListIndex = p;
    const ProblemListKind kind = listKind();
    // Turns the row into a problem entry through shownIndex_, and yields nothing when there is no
    // problem to show for it.
    const auto shown = shownProblem(model_, state_, kind, shownIndex_, p);
    if (!shown)
        return;
    // The repair handlers read these two fields, and currentSetting depends on the second, so both
    // are set before anything below uses them.
    state_.CurrentTextLine = shown->line;
    state_.CurrentParameter = shown->parameter;
    Fill_Text_Options(shown->parameter);
    model::ParamDef& e = currentSetting();
    const auto g = static_cast<std::size_t>(state_.CurrentGroup);
    const std::string& line = model_.TextLines[static_cast<std::size_t>(shown->line)];

    bool roundEnabled = false;
    // A name that was not recognised has no known limits to show, so the rounding buttons stay
    // visible but disabled.
    if (kind == ProblemListKind::Names) {
        optRoundUp->setVisible(true);
        optRoundDown->setVisible(true);
        lblTextOptionsOnlyMsg->setVisible(false);
        Label5->setText("Max:  Unknown");
        Label6->setText("Min:  Unknown");
        Label7->setText("Precision:  Unknown");
    } else {
        const auto precision = static_cast<float>(e.step);
        // Takes the value as it stands in the line, so that the box shows the rejected text.
        // Text1_LostFocus later searches the line for this same value. If none can be split off,
        // the model's value stays.
        if (auto value = Split_Problem_Line(line, e.name))
            e.values[g] = std::move(*value);
        Label5->setText(toQString("Max:  " + common::shortestText(e.maximum)));
        Label6->setText(toQString("Min:  " + common::shortestText(e.minimum)));
        Label7->setText(toQString("Precision:  " + common::shortestText(precision)));
        // Three zeros mean that the setting has no numeric limits, so only its text options can be
        // offered.
        if (precision == 0 && e.maximum == 0 && e.minimum == 0) {
            optRoundUp->setVisible(false);
            optRoundDown->setVisible(false);
            lblTextOptionsOnlyMsg->setVisible(true);
        } else {
            optRoundUp->setVisible(true);
            optRoundDown->setVisible(true);
            lblTextOptionsOnlyMsg->setVisible(false);
            // Without a precision there is nothing to round to, so the buttons offer the limits
            // instead. A maximum of 10, a minimum of 1 and a step of 0 give "Set to Max" and "Set
            // to Min".
            const bool hasPrecision = precision != 0;
            optRoundUp->setText(hasPrecision ? "Round Up" : "Set to Max");
            optRoundDown->setText(hasPrecision ? "Round Down" : "Set to Min");
            state_.SelectedParamHasPrecision = hasPrecision ? -1 : 0;
        }
        // Judged after the value has been read from the line, because the result depends on that
        // value.
        roundEnabled = roundButtonsEnabled(e.maximum, e.minimum, e.step, e.values[g]);
    }
    Text1->setText(kind == ProblemListKind::Names ? QString()
                                                  : toQString(model::valueText(e.values[g])));
    Text2->setText(toQString(line));
    optRoundUp->setEnabled(roundEnabled);
    optRoundDown->setEnabled(roundEnabled);
    lblProbDescription->setText(
        toQString(problemDescription(shown->code, e.setCounts[g], e.groupFlag)));
}

void formProblem::Fill_Text_Options(int16_t slot)
{
    // Refilling the box must not act like a choice by the user, which would write to the listing.
    const QSignalBlocker block(cmbTextOptions);
    cmbTextOptions->clear();
    const model::ParamDef& e = model_.entry(slot);
    if (e.choices.empty()) {
        cmbTextOptions->setEditText("None defined");
        return;
    }
    const std::vector<std::string> words = textOptionWords(e.choices);
    for (const std::string& word : words)
        cmbTextOptions->addItem(toQString(word));
    const std::string value =
        model::valueText(e.values[static_cast<std::size_t>(state_.CurrentGroup)]);
    const auto it = std::find(words.begin(), words.end(), value);
    // A value that is not among the words selects the first one. With the options ON and OFF, the
    // value "OFF" gives index 1 and "5" gives index 0. This only changes what the box shows.
    cmbTextOptions->setCurrentIndex(it == words.end() ? 0 : static_cast<int>(it - words.begin()));
}

// --- Repairs ----------------------------------------------------------------------

void formProblem::Text1_Click()
{
    // A count of 0 means that the parameter is not set in the chosen group. This only tells the
    // user; Text1_LostFocus makes the same test before it writes.
    if (currentSetting().setCounts[static_cast<std::size_t>(state_.CurrentGroup)] == 0)
        message("The parameter is not set or the wrong Group is chosen for this parameter.");
}

void formProblem::Text2_Click()
{
    if (currentSetting().setCounts[static_cast<std::size_t>(state_.CurrentGroup)] == 0)
        message("This line can not be edited.");
}

void formProblem::Text1_LostFocus()
{
    model::ParamDef& e = currentSetting();
    const auto g = static_cast<std::size_t>(state_.CurrentGroup);
    const auto lineIndex = static_cast<std::size_t>(state_.CurrentTextLine);
    // Without a set parameter or an existing line there is nothing to write to.
    if (e.setCounts[g] == 0 || lineIndex >= model_.TextLines.size())
        return;
    std::string& line = model_.TextLines[lineIndex];
    // The old value must still be in e.values here, because it tells which part of the line to
    // replace.
    line = Replace_Line_Value(line, model::valueText(e.values[g]), fromQString(Text1->text()));
    Text2->setText(toQString(line));
    // Reads the value back from the changed line, so that the model holds what the listing now
    // says rather than what was typed.
    if (auto value = Split_Problem_Line(line, e.name))
        e.values[g] = std::move(*value);
}

void formProblem::Text2_LostFocus()
{
    model::ParamDef& e = currentSetting();
    const auto g = static_cast<std::size_t>(state_.CurrentGroup);
    const auto lineIndex = static_cast<std::size_t>(state_.CurrentTextLine);
    if (e.setCounts[g] == 0 || lineIndex >= model_.TextLines.size())
        return;
    // The line is stored exactly as typed, even if no value can be split from it; in that case the
    // model keeps its former value.
    model_.TextLines[lineIndex] = fromQString(Text2->text());
    if (auto value = Split_Problem_Line(model_.TextLines[lineIndex], e.name))
        e.values[g] = std::move(*value);
}

void formProblem::cmbTextOptions_Click()
{
    model::ParamDef& e = currentSetting();
    const auto g = static_cast<std::size_t>(state_.CurrentGroup);
    const int16_t own = e.lineIndices[g];
    const auto lineIndex = static_cast<std::size_t>(state_.CurrentTextLine);
    // The range is tested before the index is used, so a parameter with no line of its own ends in
    // the message below. The line must also carry a value after the name, since only an existing
    // value can be replaced.
    const bool ownLineTakesValue =
        own >= 0 && own < model::kListingSize &&
        valueFollowsName(model_.TextLines[static_cast<std::size_t>(own)], e.name);
    if (!ownLineTakesValue || lineIndex >= model_.TextLines.size()) {
        message("You must add the parameter to the file before a value is assigned");
        return;
    }
    // Kept before the new value is stored, as the replacement needs the old text to find its
    // place. If the value was "5" and "OFF" is chosen, the "5" in the line is what gives way to
    // "OFF".
    const std::string old = model::valueText(e.values[g]);
    e.values[g] = fromQString(cmbTextOptions->currentText());
    Text1->setText(cmbTextOptions->currentText());
    std::string& line = model_.TextLines[lineIndex];
    line = Replace_Line_Value(line, old, fromQString(Text1->text()));
    Text2->setText(toQString(line));
}

void formProblem::cmdDeleteLine_Click()
{
    const BusyPointer busy(*cmdCheckParam);
    const int position = lstProblemList->currentRow();
    const DeleteOutcome outcome =
        deleteProblemLine(checker_, listKind(), shownIndex_, position, state_.CurrentParameter,
                          state_.CurrentTextLine);
    // Here nothing is reported, and the list is left as it was.
    if (outcome == DeleteOutcome::NotCounted)
        return;
    if (outcome == DeleteOutcome::NoSelection) {
        message("No Parameter is selected.");
        return;
    }
    {
        const QSignalBlocker block(lstProblemList);
        // takeItem hands the item over to the caller, so it has to be deleted here. The signal is
        // blocked because removing the row can move the selection.
        delete lstProblemList->takeItem(position);
    }
    // Selects the row that moved up into the gap, or the first row if the last one was removed. Of
    // four rows, deleting row 1 selects the new row 1, while deleting row 3 leaves a count of 3
    // and selects row 0.
    if (lstProblemList->count() != position)
        selectPosition(position);
    else if (lstProblemList->count() > 0)
        selectPosition(0);
    // Deleting a line changes the listing, so the problems are found afresh. The test rebuilds the
    // list, and the call after it shows the problem of whichever row is then current.
    cmdCheckParam_Click();
    lstProblemList_Click();
}

void formProblem::cmdCheckParam_Click()
{
    const BusyPointer busy(*cmdCheckParam);
    // The test runs with group 0 as the current one. The user's group is put back both after
    // success and after an error.
    const int16_t saved = state_.CurrentGroup;
    state_.CurrentGroup = 0;
    {
        // The rows refer to problem entries that the test is about to replace, so the list and its
        // index are emptied first.
        const QSignalBlocker block(lstProblemList);
        lstProblemList->clear();
    }
    shownIndex_.clear();
    try {
        listing_.retestListing();
    } catch (const common::RuntimeException& e) {
        // Only a listing whose problems overflow the lists gets here.
        state_.CurrentGroup = saved;
        model_.dialogs().message(e.error().description, common::Buttons::Ok,
                                 common::Icon::Exclamation);
        // Leaves without a summary, since the test did not finish; the list stays empty until it
        // is filled again.
        return;
    }
    state_.CurrentGroup = saved;
    refreshGroupCaptions();
    Show_Problem_Summary();
}

void formProblem::cmdClose_Click()
{
    // The window is kept rather than destroyed, so showWindow can bring the same one back.
    hide();
}

void formProblem::Show_Problem_Summary()
{
    const model::SettingsSlot& s = model_.current();
    const int16_t active = s.indexOf(model::Setting::ACTIVE_GROUP);
    // The spare index is tested first, because it does not stand for the setting and its entry
    // would tell nothing about it. The count is read at index 1, whatever group is chosen.
    if (active == model::kSpareIndex || model_.entry(active).setCounts[1] == 0) {
        message(kNoActiveGroupWarning);
        state_.NoActiveGroupFlag = -1;
    }
    // Refills the list for the chosen kind from the present counts, before the window may be
    // hidden below.
    if (optNameList->isChecked())
        optNameList_Click();
    else if (optValueList->isChecked())
        optValueList_Click();
    // Both kinds must be without problems, not just the one on view. The flag then becomes -1, so
    // the next activation goes straight to the summary without another test.
    if (state_.NameProblemCount == 0 && state_.ValueProblemCount == 0) {
        message(kNoErrors);
        state_.EditAllowedFlag = -1;
        hide();
    }
}

} // namespace dandrix::checking::ui
