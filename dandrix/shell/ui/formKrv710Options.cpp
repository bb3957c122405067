/*
 * Shows four lists for choosing a KRV710 version and leaves the choices themselves to the
 * Krv710Options object in options_. A pick goes to its handler there, and refresh then redraws all
 * lists and the Done button from its fields. Callers run Form_Load, the dialog and then finish;
 * closed_ sees to it that either Done or Cancel is reported, and once.
 */
#include "dandrix/shell/ui/formKrv710Options.h"

#include "common/GlobalProc.h"
#include "common/ui/TextQt.h"
#include "common/ui/WidgetPlacement.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace dandrix::shell::ui {

namespace {
QComboBox* listIn(QGroupBox* frame)
{
    auto* box = new QComboBox(frame);
    (new QVBoxLayout(frame))->addWidget(box);
    return box;
}

void fillList(QComboBox* box, const std::vector<std::string>& items, int position)
{
    // Rebuilding the list is no choice of the user's, so listeners are not told of it.
    const QSignalBlocker block(box);
    box->clear();
    for (const std::string& item : items)
        box->addItem(common::ui::toQString(item));
    // Set after the items are in, since a box makes its first item current by itself. A position
    // of -1 leaves nothing selected.
    box->setCurrentIndex(position);
}
} // namespace

formKrv710Options::formKrv710Options(dandrix::shell::FileCommands& commands, QWidget* parent)
    : QDialog(parent), options_(commands)
{
    setWindowTitle("Change KRV710 Version");
    setModal(true);
    Frame2 = new QGroupBox("Settings Database Version", this);
    cboSettingsFileVersionKrv710 = listIn(Frame2);
    frmRelaySettingsOptions = new QGroupBox("Relay Settings Options", this);
    cboSelectOptions = listIn(frmRelaySettingsOptions);
    frmSelectCTType = new QGroupBox("Krv710  CT Type", this);
    cboSelectCTType = listIn(frmSelectCTType);
    frmSelectFrequency = new QGroupBox("Select Frequency", this);
    cboSelectFrequency = listIn(frmSelectFrequency);
    // activated comes from the user's picks and not from setCurrentIndex, so the refresh after a
    // handler cannot set off another one.
    const auto handle = [this](QComboBox* box, void (Krv710Options::*handler)(int)) {
        connect(box, &QComboBox::activated, this, [this, handler](int position) {
            (options_.*handler)(position);
            refresh();
        });
    };
    handle(cboSettingsFileVersionKrv710, &Krv710Options::cboSettingsFileVersionKrv710_Click);
    handle(cboSelectOptions, &Krv710Options::cboSelectOptions_Click);
    handle(cboSelectCTType, &Krv710Options::cboSelectCTType_Click);
    handle(cboSelectFrequency, &Krv710Options::cboSelectFrequency_Click);

    cmdDone = new QPushButton("Done", this);
    cmdCancel = new QPushButton("Cancel", this);
    connect(cmdDone, &QPushButton::clicked, this, [this] {
        // Set before the command runs, so that a reject() during it or a later finish() does not
        // report a Cancel as well.
        closed_ = true;
        options_.cmdDone_Click();
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });

    auto* grid = new QGridLayout(this);
    grid->addWidget(Frame2, 0, 0);
    grid->addWidget(frmRelaySettingsOptions, 0, 1);
    grid->addWidget(frmSelectCTType, 1, 0);
    grid->addWidget(frmSelectFrequency, 1, 1);
    grid->addWidget(cmdDone, 2, 0);
    grid->addWidget(cmdCancel, 2, 1);
}

void formKrv710Options::Form_Load()
{
    options_.Form_Load();
    refresh();
    if (cmdDone->isEnabled())
        cmdDone->setFocus();
    // The size has to be settled before centering, which depends on it.
    adjustSize();
    common::ui::WidgetPlacement placement(*this);
    common::Center_Form(placement);
}

// The Cancel button, Escape and the close box all end here. A second call closes the dialog
// without reporting Cancel again.
void formKrv710Options::reject()
{
    if (!closed_) {
        closed_ = true;
        options_.cmdCancel_Click();
    }
    QDialog::reject();
}

// Counts a dialog left without Done or Cancel as cancelled; after either of them it does nothing.
void formKrv710Options::finish()
{
    if (!closed_)
        reject();
}

void formKrv710Options::refresh()
{
    fillList(cboSettingsFileVersionKrv710, options_.versions, options_.versionPosition);
    fillList(cboSelectOptions, options_.options, options_.optionsPosition);
    fillList(cboSelectCTType, options_.ctTypes, options_.ctPosition);
    fillList(cboSelectFrequency, options_.frequencies, options_.frequencyPosition);
    cmdDone->setEnabled(options_.doneEnabled());
}

} // namespace dandrix::shell::ui
