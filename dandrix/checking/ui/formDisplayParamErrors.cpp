#include "dandrix/checking/ui/formDisplayParamErrors.h"
#include "common/ui/OwnedWindow.h"

#include "common/GlobalProc.h"
#include "common/ui/PrinterSurface.h"
#include "common/ui/TextQt.h"
#include "common/ui/WidgetPlacement.h"
#include "dandrix/checking/ParamErrorReport.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dandrix::checking::ui {

using common::ui::toQString;

formDisplayParamErrors::formDisplayParamErrors(const CheckingState& state,
                                               model::ParameterModel& model,
                                               common::ui::ProgramPrinter& printer, QWidget* parent)
    : QWidget(parent, common::ui::ownedWindowFlags()), state_(state), model_(model),
      printer_(printer)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Parameter Error and Correction Report");
    Label1 = new QLabel("Group", this);
    Label2 = new QLabel("Parameter Name", this);
    Label3 = new QLabel("Initial Value", this);
    Label4 = new QLabel("Corrected Value", this);
    lstParamName = new QListWidget(this);
    // The columns of the list lines line up only in a fixed-pitch font.
    lstParamName->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    connect(lstParamName, &QListWidget::currentRowChanged, this, [this] { lstParamName_Click(); });
    auto* frame = new QGroupBox("Error and Corrective Action", this);
    auto* frameLayout = new QVBoxLayout(frame);
    txtDiscription = new QPlainTextEdit(frame);
    txtDiscription->setReadOnly(true);
    frameLayout->addWidget(txtDiscription);
    cmdPrint = new QPushButton("Print", this);
    cmdClose = new QPushButton("Close", this);
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Label2, 0, 1);
    grid->addWidget(Label3, 0, 2);
    grid->addWidget(Label4, 0, 3);
    grid->addWidget(lstParamName, 1, 0, 1, 4);
    grid->addWidget(frame, 2, 0, 1, 4);
    grid->addWidget(cmdPrint, 3, 2);
    grid->addWidget(cmdClose, 3, 3);
    resize(760, 420);
    Form_Load();
}

bool formDisplayParamErrors::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return QWidget::event(event);
}

void formDisplayParamErrors::Form_Load()
{
    const int count =
        std::clamp<int>(state_.ParamErrorCount, 0, static_cast<int>(state_.ParamErrorList.size()));
    for (int i = 0; i < count; ++i)
        lstParamName->addItem(
            toQString(paramErrorListLine(state_.ParamErrorList[static_cast<std::size_t>(i)])));
    if (count > 0)
        lstParamName->setCurrentRow(0);
    common::ui::WidgetPlacement placement(*this);
    common::Center_Form(placement);
}

void formDisplayParamErrors::Form_Activate()
{
    setWindowTitle(toQString(paramErrorReportCaption(model_.current().displayName)));
}

void formDisplayParamErrors::lstParamName_Click()
{
    const int row = lstParamName->currentRow();
    if (row < 0 || row >= state_.ParamErrorCount ||
        row >= static_cast<int>(state_.ParamErrorList.size()))
        return;
    if (const auto text =
            correctionDescription(state_.ParamErrorList[static_cast<std::size_t>(row)].kind))
        txtDiscription->setPlainText(toQString(*text));
}

void formDisplayParamErrors::cmdPrint_Click()
{
    if (!printer_.selection().canPrint()) {
        model_.dialogs().message(common::kNoPrinterMessage, common::Buttons::Ok,
                                 common::Icon::Exclamation);
        return;
    }
    setCursor(Qt::WaitCursor);
    common::ui::PrinterSurface surface(printer_.printerForJob());
    surface.setFont(printer_.jobFont());
    bool printed = printParamErrorReport(surface, state_, model_.current().displayName,
                                         [&surface] { return surface.newPage(); });
    // A printer that could not start the document drew nothing at all.
    printed = printed && surface.isPrinting();
    if (printed) {
        printed = surface.endDoc();
    } else {
        surface.abortDoc();
    }
    unsetCursor();
    if (!printed)
        model_.dialogs().message("The printer reported an error.  The report was not printed.",
                                 common::Buttons::Ok, common::Icon::Exclamation);
}

void formDisplayParamErrors::cmdClose_Click()
{
    close();
}

} // namespace dandrix::checking::ui
