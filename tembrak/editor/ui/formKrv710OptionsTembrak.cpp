#include "tembrak/editor/ui/formKrv710OptionsTembrak.h"

#include "common/NumberFormat.h"
#include "common/ProgramFolder.h"
#include "common/ui/ScreenMetrics.h"
#include "common/ui/TextQt.h"
#include "tembrak/logic/Krv710SignalDatabase.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QSignalBlocker>

using common::ui::place;
using common::ui::ScreenMetrics;
using common::ui::toQString;
using namespace tembrak::logic;

namespace tembrak::editor::ui {

formKrv710OptionsTembrak::formKrv710OptionsTembrak(
    const tembrak::session::ui::WindowContext& context)
    : QDialog(&context.owner), state_(context.session.logic()), dialogs_(context.session.dialogs())
{
    setObjectName("formKrv710OptionsTembrak");
    setWindowTitle("Change KRV710 Version");
    Frame2 = new QGroupBox("Settings Database Version", this);
    cboSettingsFileVersionKrv710 = new QComboBox(Frame2);
    frmRelaySettingsOptions = new QGroupBox("Relay Settings Options", this);
    cboSelectOptions = new QComboBox(frmRelaySettingsOptions);
    cmdCancel = new QPushButton("Cancel", this);
    cmdDone = new QPushButton("Done", this);
    place(Frame2, 120, 120, 3000, 855);
    place(cboSettingsFileVersionKrv710, 240, 360, 2520, 315);
    place(frmRelaySettingsOptions, 120, 1095, 3000, 855);
    place(cboSelectOptions, 240, 360, 2520, 315);
    place(cmdCancel, 240, 2130, 1200, 435);
    place(cmdDone, 1800, 2130, 1200, 435);
    setFixedSize(ScreenMetrics::twipsToPixels(3240), ScreenMetrics::twipsToPixels(2730));
    connect(cboSettingsFileVersionKrv710, &QComboBox::activated, this,
            &formKrv710OptionsTembrak::cboSettingsFileVersionKrv710_Click);
    connect(cboSelectOptions, &QComboBox::activated, this,
            &formKrv710OptionsTembrak::cboSelectOptions_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &formKrv710OptionsTembrak::cmdCancel_Click);
    connect(cmdDone, &QPushButton::clicked, this, &formKrv710OptionsTembrak::cmdDone_Click);
}

void formKrv710OptionsTembrak::Form_Load()
{
    keptVersionId_ = state_.Krv710SelectedVersionId;
    keptVersion_ = state_.Krv710SelectedVersion;
    keptOptionIndex_ = state_.Krv710SelectedOptionIndex;
    QSignalBlocker blockVersions(cboSettingsFileVersionKrv710);
    QSignalBlocker blockOptions(cboSelectOptions);
    cboSettingsFileVersionKrv710->clear();
    for (int16_t id = 0;; ++id) {
        const double v = Get_Database_Version(state_, id);
        if (v == -1)
            break;
        cboSettingsFileVersionKrv710->addItem(toQString(common::formatNumber(v, "0.00")));
    }
    const int versions = cboSettingsFileVersionKrv710->count();
    if (versions == 0) {
        cmdDone->setEnabled(false);
        dialogs_.message("There is no KRV710 signal database (PLC*.710) in the program folder " +
                             common::programFolder() + ".",
                         common::Buttons::Ok, common::Icon::Exclamation);
        return;
    }
    const int id = keptVersionId_ >= 0 && keptVersionId_ < versions ? keptVersionId_ : 0;
    cboSettingsFileVersionKrv710->setCurrentIndex(id);
    fillOptions(id);
    if (keptOptionIndex_ >= 0 && keptOptionIndex_ < cboSelectOptions->count())
        cboSelectOptions->setCurrentIndex(keptOptionIndex_);
}

void formKrv710OptionsTembrak::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Form_Activate
    cmdDone->setFocus();
}

void formKrv710OptionsTembrak::fillOptions(int versionId)
{
    QSignalBlocker block(cboSelectOptions);
    cboSelectOptions->clear();
    for (int16_t j = 0;; ++j) {
        const int16_t option = Get_Database_Index(state_, static_cast<int16_t>(versionId), j);
        if (option == -1)
            break;
        cboSelectOptions->addItem(QString::number(option));
    }
    cboSelectOptions->setCurrentIndex(cboSelectOptions->count() > 0 ? 0 : -1);
}

void formKrv710OptionsTembrak::cboSettingsFileVersionKrv710_Click()
{
    const int id = cboSettingsFileVersionKrv710->currentIndex();
    if (id < 0)
        return;
    state_.Krv710SelectedVersionId = static_cast<int16_t>(id);
    state_.Krv710SelectedVersion = Get_Database_Version(state_, static_cast<int16_t>(id));
    fillOptions(id);
}

void formKrv710OptionsTembrak::cboSelectOptions_Click()
{
    state_.Krv710SelectedOptionIndex = static_cast<int16_t>(cboSelectOptions->currentIndex());
}

void formKrv710OptionsTembrak::cmdDone_Click()
{
    const int id = cboSettingsFileVersionKrv710->currentIndex();
    if (id < 0)
        return;
    state_.Krv710SelectedVersionId = static_cast<int16_t>(id);
    state_.Krv710SelectedVersion = Get_Database_Version(state_, static_cast<int16_t>(id));
    state_.Krv710SelectedOptionIndex = static_cast<int16_t>(cboSelectOptions->currentIndex());
    cancelled_ = false;
    finished_ = true;
    accept();
}

void formKrv710OptionsTembrak::cmdCancel_Click()
{
    state_.Krv710SelectedVersionId = keptVersionId_;
    state_.Krv710SelectedVersion = keptVersion_;
    state_.Krv710SelectedOptionIndex = keptOptionIndex_;
    cancelled_ = true;
    finished_ = true;
    QDialog::reject();
}

void formKrv710OptionsTembrak::reject()
{
    // Escape is Cancel too.
    if (!finished_)
        cmdCancel_Click();
}

void formKrv710OptionsTembrak::closeEvent(QCloseEvent* event)
{
    // The close box is Cancel.
    if (!finished_)
        cmdCancel_Click();
    event->accept();
}

} // namespace tembrak::editor::ui
