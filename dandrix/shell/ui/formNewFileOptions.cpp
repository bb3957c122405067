#include "dandrix/shell/ui/formNewFileOptions.h"

#include "common/GlobalProc.h"
#include "common/NumberFormat.h"
#include "common/ui/TextQt.h"
#include "common/ui/WidgetPlacement.h"
#include "dandrix/model/SettingsVersion.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace dandrix::shell::ui {

using common::ui::toQString;

formNewFileOptions::formNewFileOptions(dandrix::shell::FileCommands& commands, QWidget* parent)
    : QDialog(parent), options_(commands)
{
    setWindowTitle("New Settings File Options");
    setModal(true);
    auto* grid = new QGridLayout(this);

    frmSelectRelay = new QGroupBox("Select Relay", this);
    cboSelectRelay = new QComboBox(frmSelectRelay);
    (new QVBoxLayout(frmSelectRelay))->addWidget(cboSelectRelay);
    connect(cboSelectRelay, &QComboBox::activated, this, [this] {
        options_.cboSelectRelay_Click();
        refresh();
    });

    Frame2 = new QGroupBox("Settings Database Version", this);
    cboSettingsFileVersion = new QComboBox(Frame2);
    (new QVBoxLayout(Frame2))->addWidget(cboSettingsFileVersion);
    for (float v : dandrix::model::kSettingsVersions)
        cboSettingsFileVersion->addItem(toQString("Version " + common::formatNumber(v, "#0.00")));
    connect(cboSettingsFileVersion, &QComboBox::activated, this, [this](int position) {
        options_.cboSettingsFileVersion_Click(position);
        refresh();
    });

    Frame1 = new QGroupBox("Relay's Current Configuration", this);
    optOneAmpRelay = new QRadioButton("1 Amp Relay", Frame1);
    optFiveAmpRelay = new QRadioButton("5 Amp Relay", Frame1);
    auto* ratings = new QVBoxLayout(Frame1);
    ratings->addWidget(optOneAmpRelay);
    ratings->addWidget(optFiveAmpRelay);
    connect(optOneAmpRelay, &QRadioButton::clicked, this, [this] {
        options_.optOneAmpRelay_Click();
        refresh();
    });
    connect(optFiveAmpRelay, &QRadioButton::clicked, this, [this] {
        options_.optFiveAmpRelay_Click();
        refresh();
    });

    frmMakeCatalogNumber = new QGroupBox("Make Catalog Number", this);
    cmdCreateCatalogNumber = new QPushButton("Create Catalog Number", frmMakeCatalogNumber);
    (new QVBoxLayout(frmMakeCatalogNumber))->addWidget(cmdCreateCatalogNumber);
    connect(cmdCreateCatalogNumber, &QPushButton::clicked, this, [this] {
        options_.cmdCreateCatalogNumber_Click();
        refresh();
    });
    frmCatalogNumber = new QGroupBox("Catalog Number", this);
    lblCatalogNumber = new QLabel(frmCatalogNumber);
    (new QVBoxLayout(frmCatalogNumber))->addWidget(lblCatalogNumber);

    Frame3 = new QGroupBox("Important Note", this);
    Label1 = new QLabel(Frame3);
    Label1->setWordWrap(true);
    Label2 = new QLabel(Frame3);
    auto* note = new QVBoxLayout(Frame3);
    note->addWidget(Label1);
    note->addWidget(Label2);

    cmdDone = new QPushButton("Done", this);
    cmdCancel = new QPushButton("Cancel", this);
    connect(cmdDone, &QPushButton::clicked, this, [this] {
        closed_ = true;
        options_.cmdDone_Click();
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });

    grid->addWidget(frmSelectRelay, 0, 0);
    grid->addWidget(Frame2, 1, 0);
    grid->addWidget(Frame1, 2, 0);
    grid->addWidget(frmMakeCatalogNumber, 3, 0);
    grid->addWidget(frmCatalogNumber, 4, 0);
    grid->addWidget(Frame3, 0, 1, 5, 1);
    grid->addWidget(cmdDone, 5, 0);
    grid->addWidget(cmdCancel, 5, 1);
    setMinimumWidth(520);
}

void formNewFileOptions::Form_Load()
{
    cboSelectRelay->clear();
    cboSelectRelay->addItem("Krv720");
    options_.Form_Load();
    options_.Form_Activate();
    refresh();
    (options_.focusOnDone ? cmdDone : cmdCancel)->setFocus();
    adjustSize();
    common::ui::WidgetPlacement placement(*this);
    common::Center_Form(placement);
}

void formNewFileOptions::reject()
{
    if (!closed_) {
        closed_ = true;
        options_.cmdCancel_Click();
    }
    QDialog::reject();
}

void formNewFileOptions::finish()
{
    if (!closed_)
        reject();
}

void formNewFileOptions::refresh()
{
    {
        const QSignalBlocker block(cboSettingsFileVersion);
        cboSettingsFileVersion->setCurrentIndex(options_.versionPosition);
    }
    cboSelectRelay->setCurrentIndex(0);
    optOneAmpRelay->setChecked(options_.oneAmpSelected);
    optFiveAmpRelay->setChecked(!options_.oneAmpSelected);
    Frame1->setVisible(options_.currentRatingShown);
    frmMakeCatalogNumber->setVisible(options_.catalogFramesShown);
    frmCatalogNumber->setVisible(options_.catalogFramesShown);
    lblCatalogNumber->setText(toQString(options_.catalogText));
    Label1->setText(toQString(options_.note).replace("\r\n", "\n"));
    const bool wasEnabled = cmdDone->isEnabled();
    cmdDone->setEnabled(options_.doneEnabled);
    if (options_.doneEnabled && !wasEnabled && options_.focusOnDone)
        cmdDone->setFocus();
}

} // namespace dandrix::shell::ui
