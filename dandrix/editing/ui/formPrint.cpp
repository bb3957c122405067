/*
 * Lets the user choose what to print and sends the settings to the printer or to a text file. The
 * controls hold the user's choices while the window is open. choices() reads them into a
 * PrintChoices, the marking and group selection functions work on that and the model, and
 * showChoices() writes the result back to the controls and to choices_. The report is built from
 * choices_, so the marking has to run before it. The orientation buttons are copied to the printer
 * selection whenever the window is activated, before the set-up and before printing. Closing
 * passes through done(), which saves the window's placement.
 */
#include "dandrix/editing/ui/formPrint.h"

#include "common/UtilLib.h"
#include "common/WindowKeys.h"
#include "common/ui/BusyPointer.h"
#include "common/ui/PrinterFontLists.h"
#include "common/ui/PrinterFontPanel.h"
#include "common/ui/ProgramPrinter.h"
#include "common/ui/TextQt.h"
#include "common/ui/WidgetPlacement.h"
#include "common/ui/WindowActivation.h"
#include "dandrix/editing/PrintedSettingsReport.h"
#include "dandrix/editing/ShowRules.h"
#include "dandrix/editing/ui/SettingsPrinting.h"
#include "dandrix/printing/ui/ProgramPrinting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace dandrix::editing::ui {

namespace {

constexpr const char* kSection = "Dandrix";

// Loading and saving the placement both take their names from here, so a saved position is found
// again. The static is built on the first call and then reused.
const common::WindowPlacementKeys& keys()
{
    static const common::WindowPlacementKeys k = common::prefixedWindowKeys("Print");
    return k;
}

} // namespace

// Builds the controls with plain starting values; Form_Load() later replaces the range and the
// ticks with those that suit the model. The widgets have this window or one of its frames as
// parent, so Qt deletes them with it.
formPrint::formPrint(const dandrix::session::ui::WindowContext& context)
    : QDialog(&context.owner), model_(context.session.state().model), printer_(context.printer),
      config_(context.session.config()), krv710Contacts_(context.session.state().krv710.contacts)
{
    setObjectName("formPrint");
    setWindowTitle("Print Options");
    // After the lists' own handler: the orientation goes with the printer.
    const auto printerPanel = common::ui::makePrinterFontPanel(
        *this, printer_.selection(), {.printerChosen = [this] { applyOrientation(); }});
    lblPrinter = printerPanel.lblPrinter;
    cmbPrinterList = printerPanel.cmbPrinterList;
    lblFont = printerPanel.lblFont;
    cmbFontList = printerPanel.cmbFontList;
    printerLists = printerPanel.lists;
    cmdSetup = new QPushButton("Setup", this);

    fraPrinterOrientation = new QGroupBox(this);
    // Qt makes radio buttons exclusive among those with the same parent. The orientation pair and
    // the five ranges therefore need separate frames, or choosing a range would clear the
    // orientation.
    optPrintLandscape = new QRadioButton("Landscape", fraPrinterOrientation);
    optPrintPortrait = new QRadioButton("Portrait", fraPrinterOrientation);
    optPrintPortrait->setChecked(true);
    auto* orientation = new QHBoxLayout(fraPrinterOrientation);
    orientation->addWidget(optPrintLandscape);
    orientation->addWidget(optPrintPortrait);

    Frame1 = new QGroupBox(this);
    optPrintAllSettingsAllGroups = new QRadioButton("Print ALL Settings from ALL Groups", Frame1);
    optPrintAllSettingsSelectedGroups =
        new QRadioButton("Print ALL Settings from Selected Groups", Frame1);
    optPrintShownSettingsAllGroups =
        new QRadioButton("Print Shown Settings from All Groups", Frame1);
    optPrintShownSettingsSelectedGroups =
        new QRadioButton("Print Shown Settings from Selected Groups", Frame1);
    optPrintSelectedSettings = new QRadioButton("Print Only Selected Settings", Frame1);
    optPrintAllSettingsAllGroups->setChecked(true);
    auto* ranges = new QVBoxLayout(Frame1);
    for (QRadioButton* o : {optPrintAllSettingsAllGroups, optPrintAllSettingsSelectedGroups,
                            optPrintShownSettingsAllGroups, optPrintShownSettingsSelectedGroups,
                            optPrintSelectedSettings})
        ranges->addWidget(o);

    fraGroup = new QGroupBox("Group", this);
    auto* groups = new QVBoxLayout(fraGroup);
    // The index of a box is its group number, with the system settings as 0. The click handler,
    // tickAll() and the PrintChoices arrays rely on that.
    for (int g = 0; g < model::kGroupIndexCount; ++g) {
        const std::string caption = g == 0 ? "System 0" : "     " + std::to_string(g);
        auto* box = new QCheckBox(common::ui::toQString(caption), fraGroup);
        box->setChecked(true);
        groups->addWidget(box);
        chkPrintGroup[static_cast<std::size_t>(g)] = box;
        // Connected to clicked, not toggled: setChecked() from the code does not emit clicked, so
        // showChoices() and tickAll() can set boxes without starting the click handlers.
        connect(box, &QCheckBox::clicked, this, [this, g] { chkPrintGroup_Click(g); });
    }
    Frame2 = new QGroupBox(this);
    chkPrintInputMap = new QCheckBox("Print Input Map Settings", Frame2);
    chkPrintOutputMap = new QCheckBox("Print Output Map Settings", Frame2);
    chkPrintInputMap->setChecked(true);
    chkPrintOutputMap->setChecked(true);
    auto* maps = new QVBoxLayout(Frame2);
    maps->addWidget(chkPrintInputMap);
    maps->addWidget(chkPrintOutputMap);
    FrmPrintToFileorPrinter = new QGroupBox(this);
    chkPrintToFile = new QCheckBox("Print to a File", FrmPrintToFileorPrinter);
    (new QVBoxLayout(FrmPrintToFileorPrinter))->addWidget(chkPrintToFile);
    cmdPrint = new QPushButton("Print", this);
    cmdCancel = new QPushButton("Cancel", this);

    auto* grid = new QGridLayout(this);
    grid->addWidget(lblPrinter, 0, 0);
    grid->addWidget(cmbPrinterList, 0, 1, 1, 2);
    grid->addWidget(lblFont, 1, 0);
    grid->addWidget(cmbFontList, 1, 1);
    grid->addWidget(cmdSetup, 1, 2);
    grid->addWidget(fraPrinterOrientation, 2, 0, 1, 3);
    grid->addWidget(Frame1, 3, 0, 1, 2);
    // Spans three rows, so the group boxes stand beside the range, map and file frames.
    grid->addWidget(fraGroup, 3, 2, 3, 1);
    grid->addWidget(Frame2, 4, 0, 1, 2);
    grid->addWidget(FrmPrintToFileorPrinter, 5, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, 6, 0, 1, 3);

    connect(cmdSetup, &QPushButton::clicked, this, &formPrint::cmdSetup_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &formPrint::cmdPrint_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &formPrint::cmdCancel_Click);
    connect(chkPrintInputMap, &QCheckBox::clicked, this, &formPrint::chkPrintInputMap_Click);
    connect(chkPrintOutputMap, &QCheckBox::clicked, this, &formPrint::chkPrintOutputMap_Click);
    connect(optPrintAllSettingsAllGroups, &QRadioButton::clicked, this,
            &formPrint::optPrintAllSettingsAllGroups_Click);
    connect(optPrintAllSettingsSelectedGroups, &QRadioButton::clicked, this,
            &formPrint::optPrintAllSettingsSelectedGroups_Click);
    connect(optPrintShownSettingsAllGroups, &QRadioButton::clicked, this,
            &formPrint::optPrintShownSettingsAllGroups_Click);
    connect(optPrintShownSettingsSelectedGroups, &QRadioButton::clicked, this,
            &formPrint::optPrintShownSettingsSelectedGroups_Click);
    connect(optPrintSelectedSettings, &QRadioButton::clicked, this,
            &formPrint::optPrintSelectedSettings_Click);
}

formPrint::~formPrint() = default;

void formPrint::Form_Load()
{
    optPrintPortrait->setChecked(true);
    common::ui::restorePlacement(*this, config_, kSection, keys());
    showChoices(initialPrintChoices(model_));
}

// Runs on each activation, so the printer list is filled anew when the user comes back to the
// window. The orientation follows the listing, so the selection ends up with what the buttons
// show.
void formPrint::Form_Activate()
{
    printerLists->listPrinters();
    applyOrientation();
}

void formPrint::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (common::ui::isActivation(*this, *event))
        Form_Activate();
}

// Puts a set of choices on the controls and keeps it for the report. Later clicks change only the
// controls, so choices_ lags behind them until the next call.
void formPrint::showChoices(const PrintChoices& c)
{
    QRadioButton* range = optPrintAllSettingsAllGroups;
    switch (c.range) {
    case PrintRange::AllSettingsAllGroups:
        break;
    case PrintRange::AllSettingsSelectedGroups:
        range = optPrintAllSettingsSelectedGroups;
        break;
    case PrintRange::ShownSettingsAllGroups:
        range = optPrintShownSettingsAllGroups;
        break;
    case PrintRange::ShownSettingsSelectedGroups:
        range = optPrintShownSettingsSelectedGroups;
        break;
    case PrintRange::SelectedSettings:
        range = optPrintSelectedSettings;
        break;
    }
    range->setChecked(true);
    for (std::size_t g = 0; g < chkPrintGroup.size(); ++g) {
        chkPrintGroup[g]->setChecked(c.chkPrintGroup[g] != 0);
        chkPrintGroup[g]->setEnabled(c.groupEnabled[g]);
    }
    chkPrintInputMap->setChecked(c.chkPrintInputMap != 0);
    chkPrintOutputMap->setChecked(c.chkPrintOutputMap != 0);
    choices_ = c;
}

// Reads the controls as they are now, not choices_. There is no branch for all settings of all
// groups: range then keeps the value a new PrintChoices starts with.
PrintChoices formPrint::choices() const
{
    PrintChoices c;
    if (optPrintAllSettingsSelectedGroups->isChecked())
        c.range = PrintRange::AllSettingsSelectedGroups;
    else if (optPrintShownSettingsAllGroups->isChecked())
        c.range = PrintRange::ShownSettingsAllGroups;
    else if (optPrintShownSettingsSelectedGroups->isChecked())
        c.range = PrintRange::ShownSettingsSelectedGroups;
    else if (optPrintSelectedSettings->isChecked())
        c.range = PrintRange::SelectedSettings;
    for (std::size_t g = 0; g < chkPrintGroup.size(); ++g) {
        c.chkPrintGroup[g] = chkPrintGroup[g]->isChecked() ? 1 : 0;
        c.groupEnabled[g] = chkPrintGroup[g]->isEnabled();
    }
    c.chkPrintInputMap = chkPrintInputMap->isChecked() ? 1 : 0;
    c.chkPrintOutputMap = chkPrintOutputMap->isChecked() ? 1 : 0;
    return c;
}

void formPrint::MarkForPrinting()
{
    PrintChoices c = choices();
    // The namespace is needed because the member function of the same name hides the free one.
    editing::MarkForPrinting(model_, c);
    showChoices(c);
}

// While this holds, the group and map boxes cannot be unticked by a click; their handlers tick
// them again.
bool formPrint::allGroupsChosen() const
{
    return optPrintAllSettingsAllGroups->isChecked() || optPrintShownSettingsAllGroups->isChecked();
}

// The group boxes 0 to GroupCount and both map boxes.
void formPrint::tickAll(bool ticked)
{
    // GroupCount is the last group number, not a count of boxes: with 4, boxes 0 to 4 are set. The
    // clamp keeps the index inside the array, and a negative count leaves just box 0. Boxes above
    // the limit keep their state.
    const int groups = std::clamp<int>(model_.GroupCount, 0, model::kGroupIndexCount - 1);
    for (int g = 0; g <= groups; ++g)
        chkPrintGroup[static_cast<std::size_t>(g)]->setChecked(ticked);
    chkPrintInputMap->setChecked(ticked);
    chkPrintOutputMap->setChecked(ticked);
}

void formPrint::optPrintAllSettingsAllGroups_Click()
{
    if (optPrintAllSettingsAllGroups->isChecked())
        tickAll(true);
}

void formPrint::optPrintShownSettingsAllGroups_Click()
{
    if (optPrintShownSettingsAllGroups->isChecked())
        tickAll(true);
}

// Starts from nothing ticked, the system box and both maps included, so the user ticks what is
// wanted. Clicking the button again while it is chosen clears the ticks once more.
void formPrint::optPrintAllSettingsSelectedGroups_Click()
{
    if (optPrintAllSettingsSelectedGroups->isChecked())
        tickAll(false);
}

void formPrint::optPrintShownSettingsSelectedGroups_Click()
{
    if (optPrintShownSettingsSelectedGroups->isChecked())
        tickAll(false);
}

void formPrint::optPrintSelectedSettings_Click()
{
    if (!optPrintSelectedSettings->isChecked())
        return;
    // The button is already checked here, so c carries the selected settings range into the group
    // selection.
    PrintChoices c = choices();
    Select_Groups_Of_Selected_Settings(model_, c);
    showChoices(c);
}

// Qt has already switched the box when clicked arrives, so a tick just removed is put back here.
void formPrint::chkPrintGroup_Click(int index)
{
    if (index >= 0 && index < model::kGroupIndexCount && allGroupsChosen())
        chkPrintGroup[static_cast<std::size_t>(index)]->setChecked(true);
}

void formPrint::chkPrintInputMap_Click()
{
    if (allGroupsChosen())
        chkPrintInputMap->setChecked(true);
}

void formPrint::chkPrintOutputMap_Click()
{
    if (allGroupsChosen())
        chkPrintOutputMap->setChecked(true);
}

void formPrint::applyOrientation()
{
    printer_.selection().setOrientation(optPrintLandscape->isChecked()
                                            ? common::PageOrientation::Landscape
                                            : common::PageOrientation::Portrait);
}

void formPrint::cmdSetup_Click()
{
    // The set-up starts from the orientation shown in this window.
    applyOrientation();
    if (!printer_.setup(model_.dialogs()))
        return;
    // The set-up dialog's orientation shows in the options.
    const bool landscape = printer_.selection().orientation() == common::PageOrientation::Landscape;
    (landscape ? optPrintLandscape : optPrintPortrait)->setChecked(true);
    // Must follow the update of the buttons, since it copies them to the printer selection. If
    // Portrait was shown and the set-up chose Landscape, calling it earlier would put Portrait
    // back.
    Form_Activate();
}

ContactRange formPrint::contacts() const
{
    // A KRV710 file names its own contacts in its header.
    if (model_.RelayModelFlag != 1)
        return krv710Contacts_;
    // With a model flag of 1 the contacts depend on the version of the current slot.
    return krv720Contacts(model_.current().version);
}

void formPrint::cmdPrint_Click()
{
    common::ui::BusyPointer busy;
    FillInShowVariable(model_, 65535);
    // Brings choices_ up to date with the controls; both ways of output below read it.
    MarkForPrinting();
    // Taken down before the output, which may put up a message box that the user has to answer.
    busy.takeDown();
    if (chkPrintToFile->isChecked()) {
        SettingsReport report(model_, choices_, contacts());
        report.Print_TextFile_To_A_File(true, false, false);
    } else {
        Print_Settings_To_Printer();
    }
    // Accepted means that Print was pressed. The result of the printing is not passed on, and the
    // window closes after a failure too.
    done(QDialog::Accepted);
}

// Builds the whole document first and only then opens the way to the printer, so an error in the
// report leaves no half-printed job. Returns false if the building failed, otherwise what
// printDocument() returns.
bool formPrint::Print_Settings_To_Printer()
{
    applyOrientation();
    SettingsReport report(model_, choices_, contacts());
    printing::PrintDocument document;
    try {
        document = printedSettingsReport(model_, report, choices_);
    } catch (const common::RuntimeException& e) {
        // Nothing has gone to the printer yet: the job is not started.
        model_.dialogs().message(printErrorText(e.error()), common::Buttons::Ok,
                                 common::Icon::Exclamation);
        return false;
    }
    return printing::ui::printDocument(printer_, document, model_.dialogs(),
                                       printing::ui::pdfFileProposal(model_.current().fullName));
}

void formPrint::cmdCancel_Click()
{
    done(QDialog::Rejected);
}

// QDialog leads accept(), reject(), Escape and the close box through here, so one override covers
// every way of closing. The placement is saved first, while the window is still showing.
void formPrint::done(int result)
{
    Form_Unload();
    QDialog::done(result);
}

void formPrint::Form_Unload()
{
    // Lets the placement be saved on the first unload and skips later ones.
    if (!unloaded_.firstUnload())
        return;
    common::ui::savePlacement(*this, config_, kSection, keys());
}

} // namespace dandrix::editing::ui
