/*
 * Shows the recorded parameter corrections as a list with an explanation of the selected one, and
 * prints them as a report. The constructor builds the widgets and ends with Form_Load, which fills
 * the list; selecting the first row then brings up its explanation through the list's signal. List
 * rows and recorded corrections share the same numbering, so a row number is all that is needed to
 * find the correction. The caption is set apart from this, whenever the window is activated.
 */
#include "dandrix/checking/ui/formDisplayParamErrors.h"
#include "common/ui/OwnedWindow.h"
#include "common/ui/WindowActivation.h"

#include "common/GlobalProc.h"
#include "common/ui/TextQt.h"
#include "common/ui/WidgetPlacement.h"
#include "dandrix/checking/ParamErrorReport.h"
#include "dandrix/printing/ui/ProgramPrinting.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>
#include <iterator>

namespace dandrix::checking::ui {

using common::ui::toQString;

formDisplayParamErrors::formDisplayParamErrors(const dandrix::session::ui::WindowContext& context)
    : QWidget(&context.owner, common::ui::ownedWindowFlags()),
      state_(context.session.state().checking), model_(context.session.state().model),
      printer_(context.printer)
{
    // Closing frees the window, so it must be created with new, and a pointer to it is invalid
    // once it has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Parameter Error and Correction Report");
    Label1 = new QLabel("Group", this);
    Label2 = new QLabel("Parameter Name", this);
    Label3 = new QLabel("Initial Value", this);
    Label4 = new QLabel("Corrected Value", this);
    lstParamName = new QListWidget(this);
    // The columns of the list lines line up only in a fixed-pitch font.
    lstParamName->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Connected before Form_Load runs, because the first selection made there fills the
    // description through this signal.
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

    // Each heading stands over its column of the list lines: as wide as the
    // column in the list's characters, from where the lines' text starts.
    auto* headings = new QHBoxLayout;
    headings->setSpacing(0);
    const int textStart =
        lstParamName->frameWidth() +
        lstParamName->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, lstParamName) + 1;
    headings->setContentsMargins(textStart, 0, 0, 0);
    const double charWidth =
        QFontMetricsF(lstParamName->font()).horizontalAdvance(QLatin1Char('0'));
    // Rounds the column's position rather than its width, so rounding errors do not add up from
    // heading to heading. If columns began at characters 0 and 9 and a character were 7.5 pixels
    // wide, the first heading would be 68 pixels wide.
    const auto columnX = [&](std::size_t i) {
        return static_cast<int>(std::lround(kParamErrorListColumns[i] * charWidth));
    };
    QLabel* const labels[] = {Label1, Label2, Label3, Label4};
    // The last heading has no next column to measure against, so it gets no fixed width and takes
    // the remaining space by its stretch of 1.
    for (std::size_t i = 0; i < std::size(labels); ++i) {
        if (i + 1 < std::size(labels))
            labels[i]->setFixedWidth(columnX(i + 1) - columnX(i));
        headings->addWidget(labels[i], i + 1 < std::size(labels) ? 0 : 1);
    }
    auto* grid = new QGridLayout(this);
    grid->addLayout(headings, 0, 0, 1, 4);
    grid->addWidget(lstParamName, 1, 0, 1, 4);
    grid->addWidget(frame, 2, 0, 1, 4);
    grid->addWidget(cmdPrint, 3, 2);
    grid->addWidget(cmdClose, 3, 3);
    resize(760, 420);
    // No larger than a small screen, as far as its layout lets it shrink;
    // beyond that it scrolls.
    common::ui::fitOnScreen(*this);
    common::ui::followFrame(*this);
    // Comes last because it needs the finished widgets, and centring needs the size settled above.
    Form_Load();
}

// The event still goes on to QWidget after the caption is set, so the normal handling of
// activation is kept.
bool formDisplayParamErrors::event(QEvent* event)
{
    if (common::ui::isActivation(*this, *event))
        Form_Activate();
    return QWidget::event(event);
}

void formDisplayParamErrors::Form_Load()
{
    listCorrections();
    common::ui::WidgetPlacement placement(*this);
    common::Center_Form(placement);
}

void formDisplayParamErrors::listCorrections()
{
    lstParamName->clear();
    txtDiscription->clear();
    // Limits the recorded count to the list's size, so a count of 120 with room for 100 would list
    // 100 lines and a negative count none.
    const int count =
        std::clamp<int>(state_.ParamErrorCount, 0, static_cast<int>(state_.ParamErrorList.size()));
    for (int i = 0; i < count; ++i)
        lstParamName->addItem(
            toQString(paramErrorListLine(state_.ParamErrorList[static_cast<std::size_t>(i)])));
    // Moving to row 0 emits currentRowChanged, which shows the description. With no corrections
    // both boxes stay empty.
    if (count > 0)
        lstParamName->setCurrentRow(0);
}

void formDisplayParamErrors::Form_Activate()
{
    // Made anew at each activation, so the caption follows the display name of the slot that is
    // current by then.
    setWindowTitle(
        common::ui::toReadableQString(paramErrorReportCaption(model_.current().displayName)));
}

void formDisplayParamErrors::lstParamName_Click()
{
    // The row is -1 while the list is empty, as when listCorrections clears it, and such a call
    // must not reach the array.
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
    // Prints from the checking state and not from the list, so the selected row has no influence
    // on the report.
    const model::SettingsSlot& slot = model_.current();
    printing::ui::printDocument(printer_, paramErrorReportDocument(state_, slot.displayName),
                                model_.dialogs(),
                                printing::ui::pdfFileProposal(slot.fullName, " Corrections"));
}

void formDisplayParamErrors::cmdClose_Click()
{
    close();
}

} // namespace dandrix::checking::ui
