#include "dandrix/editing/ui/formCompare.h"
#include "common/ui/OwnedWindow.h"
#include "common/ui/WindowActivation.h"

#include "common/RuntimeError.h"
#include "common/UtilLib.h"
#include "common/WindowKeys.h"
#include "common/ui/BusyPointer.h"
#include "common/ui/PrinterFontLists.h"
#include "common/ui/PrinterFontPanel.h"
#include "common/ui/ProgramPrinter.h"
#include "common/ui/TextQt.h"
#include "common/ui/WidgetPlacement.h"
#include "dandrix/editing/HelpInfoFile.h"
#include "dandrix/editing/SettingsReport.h"
#include "dandrix/printing/ui/ProgramPrinting.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <optional>

namespace dandrix::editing::ui {

using common::ui::toQString;

namespace {

constexpr const char* kSection = "Dandrix";

const common::WindowPlacementKeys& keys()
{
    static const common::WindowPlacementKeys k = common::prefixedWindowKeys("Compare");
    return k;
}

} // namespace

formCompare::formCompare(const dandrix::session::ui::WindowContext& context)
    : QWidget(&context.owner, common::ui::ownedWindowFlags()),
      model_(context.session.state().model), printer_(context.printer),
      config_(context.session.config())
{
    setObjectName("formCompare");
    setWindowTitle("Compare Primary file and Secondary file");
    frmPrimaryFile = new QGroupBox("Primary File:", this);
    lblPrimaryFile = new QLabel(frmPrimaryFile);
    (new QVBoxLayout(frmPrimaryFile))->addWidget(lblPrimaryFile);
    frmSecondaryFile = new QGroupBox("Secondary File:", this);
    lblSecondaryFile = new QLabel(frmSecondaryFile);
    (new QVBoxLayout(frmSecondaryFile))->addWidget(lblSecondaryFile);

    Frame1 = new QGroupBox("File Comparison", this);
    // The captions are placed by hand over the columns of the lines
    // (placeColumnCaptions), which follow the list's font and scrolling.
    captionRow_ = new QWidget(Frame1);
    Label4 = new QLabel("Group #", captionRow_);
    Label1 = new QLabel("Paramater Name", captionRow_);
    Label2 = new QLabel("Primary Settings", captionRow_);
    Label3 = new QLabel("Secondary Settings", captionRow_);
    captionRow_->setMinimumHeight(Label1->sizeHint().height());
    List1 = new QListWidget(Frame1);
    // The columns of the lines line up only in a fixed-pitch font.
    QFont fixed("Fixedsys");
    fixed.setStyleHint(QFont::TypeWriter);
    List1->setFont(fixed);
    auto* listColumn = new QVBoxLayout(Frame1);
    listColumn->addWidget(captionRow_);
    listColumn->addWidget(List1);
    captionRow_->installEventFilter(this);
    List1->viewport()->installEventFilter(this);
    connect(List1->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { placeColumnCaptions(); });

    Frame2 = new QGroupBox("Groups to Print", this);
    auto* groups = new QHBoxLayout(Frame2);
    for (int g = 0; g < model::kGroupIndexCount; ++g) {
        auto* box = new QCheckBox(QString::number(g), Frame2);
        groups->addWidget(box);
        chkbPrintGroup[static_cast<std::size_t>(g)] = box;
    }
    cmdReCompare = new QPushButton("Re-Compare", this);
    cmdPrint = new QPushButton("Print", this);
    cmdClose = new QPushButton("Close", this);
    cmdMakeHelpInfoFile = new QPushButton("MAKE HELPINFO FILE", this);
    // After the lists' own handler: this window prints upright.
    const auto printerPanel =
        common::ui::makePrinterFontPanel(*this, printer_.selection(), {.printerChosen = [this] {
            printer_.selection().setOrientation(common::PageOrientation::Portrait);
        }});
    lblPrinter = printerPanel.lblPrinter;
    cmbPrinterList = printerPanel.cmbPrinterList;
    lblFont = printerPanel.lblFont;
    cmbFontList = printerPanel.cmbFontList;
    printerLists = printerPanel.lists;

    auto* grid = new QGridLayout(this);
    grid->addWidget(frmPrimaryFile, 0, 0, 1, 4);
    grid->addWidget(frmSecondaryFile, 1, 0, 1, 4);
    grid->addWidget(Frame1, 2, 0, 1, 4);
    grid->addWidget(Frame2, 3, 0, 1, 4);
    grid->addWidget(lblPrinter, 4, 0);
    grid->addWidget(cmbPrinterList, 4, 1);
    grid->addWidget(lblFont, 4, 2);
    grid->addWidget(cmbFontList, 4, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdReCompare);
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdClose);
    buttons->addWidget(cmdMakeHelpInfoFile);
    grid->addLayout(buttons, 5, 0, 1, 4);
    resize(900, 560);

    connect(cmdReCompare, &QPushButton::clicked, this, &formCompare::cmdReCompare_Click);
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, &formCompare::cmdClose_Click);
    connect(cmdMakeHelpInfoFile, &QPushButton::clicked, this,
            [this] { cmdMakeHelpInfoFile_Click(); });
}

formCompare::~formCompare() = default;

void formCompare::showPaths()
{
    lblPrimaryFile->setText(common::ui::toReadableQString(model_.slot(1).fullName));
    lblSecondaryFile->setText(common::ui::toReadableQString(model_.slot(2).fullName));
}

void formCompare::Form_Load()
{
    showPaths();
    common::ui::restorePlacement(*this, config_, kSection, keys());
    Prepare_Compare_Names();
    Build_Compare_List();
}

void formCompare::Form_Activate()
{
    showPaths();
    // The list must be of the files the labels name: a file read into
    // either slot since it was built makes it anew.
    if (filesChanged()) {
        Prepare_Compare_Names();
        Build_Compare_List();
    }
    printerLists->listPrinters();
    printer_.selection().setOrientation(common::PageOrientation::Portrait);
}

bool formCompare::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == captionRow_ || watched == List1->viewport()) && event->type() == QEvent::Resize)
        placeColumnCaptions();
    return QWidget::eventFilter(watched, event);
}

void formCompare::placeColumnCaptions()
{
    // A line: the group digit, 6 blanks, the name, "|", the primary text
    // (30 characters), "|", the secondary text (30 characters).
    QString line;
    if (List1->count() > 0)
        line = List1->item(0)->text();
    qsizetype nameEnd = line.indexOf('|');
    if (nameEnd < 0) {
        const std::size_t name = entries_.empty() ? 30 : entries_.front().EntryName.size();
        line = QString(static_cast<qsizetype>(7 + name), ' ') + '|' + QString(30, ' ') + '|';
        nameEnd = line.indexOf('|');
    }
    line = line.leftJustified(nameEnd + 62, ' ');
    const QFontMetrics metrics(List1->font());
    // Where the list draws a line's first character, in the caption row.
    const int scrolled = List1->count() > 0 ? List1->visualItemRect(List1->item(0)).left()
                                            : -List1->horizontalScrollBar()->value();
    const int textMargin =
        List1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, List1) + 1;
    const int origin =
        List1->viewport()->mapTo(Frame1, QPoint(scrolled + textMargin, 0)).x() - captionRow_->x();
    const auto at = [&](qsizetype column) {
        return origin + metrics.horizontalAdvance(line.left(column));
    };
    // Left to right, each caption over its column [first, end) as far as the
    // row shows it, whole, and clear of the caption before it; a column
    // scrolled out of sight, or too narrow a row, hides its caption.
    const int row = captionRow_->width();
    int free = 0;
    const auto place = [&](QLabel* label, int preferred, qsizetype first, qsizetype end) {
        const int width = label->sizeHint().width();
        const int left = std::max(std::min(preferred, row - width), free);
        const bool shown = at(end) > 0 && at(first) < row && left + width <= row;
        label->setVisible(shown);
        if (!shown)
            return;
        label->setGeometry(left, 0, width, captionRow_->height());
        free = left + width + 6;
    };
    place(Label4, at(0), 0, 7);
    place(Label1, at(7), 7, nameEnd);
    // The values are centred in their 30 characters: so are their captions.
    const auto centred = [&](QLabel* label, qsizetype first) {
        const int left = at(first), right = at(first + 30);
        place(label, std::max(left, (left + right - label->sizeHint().width()) / 2), first,
              first + 30);
    };
    centred(Label2, nameEnd + 1);
    centred(Label3, nameEnd + 32);
}

bool formCompare::event(QEvent* event)
{
    if (common::ui::isActivation(*this, *event))
        Form_Activate();
    return QWidget::event(event);
}

void formCompare::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    QWidget::closeEvent(event);
}

void formCompare::Form_Unload()
{
    common::ui::savePlacement(*this, config_, kSection, keys());
}

void formCompare::cmdClose_Click()
{
    hide();
}

void formCompare::cmdReCompare_Click()
{
    Prepare_Compare_Names();
    Build_Compare_List();
}

void formCompare::Prepare_Compare_Names()
{
    entries_ = editing::Prepare_Compare_Names(model_.slot(1), model_.slot(2));
    // Bit 0 of each slot's flags, set by every file read, is answered here.
    for (int slot : {1, 2})
        model_.slot(slot).comparisonFlags &= ~int32_t{1};
}

bool formCompare::filesChanged() const
{
    const model::SettingsSlot& primary = model_.slot(1);
    const model::SettingsSlot& secondary = model_.slot(2);
    return (primary.comparisonFlags & 1) != 0 || (secondary.comparisonFlags & 1) != 0 ||
           primary.fullName != comparedPaths_[0] || secondary.fullName != comparedPaths_[1];
}

void formCompare::Build_Compare_List()
{
    const common::ui::BusyPointer busy;
    const CompareList list = editing::Build_Compare_List(
        entries_, model_.slot(1), model_.slot(2), model_.GroupCount, model_.RelayModelFlag == 1);
    lines_ = list.lines;
    // The printed header names the files this list was made from, even when
    // other files are opened before it is printed.
    comparedFiles_ = {compareFileInfo(model_.slot(1)), compareFileInfo(model_.slot(2))};
    comparedPaths_ = {model_.slot(1).fullName, model_.slot(2).fullName};
    List1->clear();
    for (const std::string& line : lines_)
        List1->addItem(toQString(line));
    placeColumnCaptions();
    for (std::size_t g = 0; g < chkbPrintGroup.size(); ++g)
        chkbPrintGroup[g]->setChecked(list.groupHasLines[g]);
}

printing::PrintDocument formCompare::printDocument() const
{
    std::array<bool, model::kGroupIndexCount> ticked{};
    for (std::size_t g = 0; g < chkbPrintGroup.size(); ++g)
        ticked[g] = chkbPrintGroup[g]->isChecked();
    return compareDocument(lines_, ticked, comparedFiles_[0], comparedFiles_[1]);
}

CompareFileInfo formCompare::compareFileInfo(const model::SettingsSlot& s) const
{
    CompareFileInfo i;
    i.name = s.displayName;
    i.version = s.version;
    i.time = fileTimeText ? fileTimeText(s.fullName) : settingsFileTimeText(s.fullName);
    return i;
}

bool formCompare::cmdPrint_Click()
{
    return printing::ui::printDocument(
        printer_, printDocument(), model_.dialogs(),
        printing::ui::pdfFileProposal(comparedPaths_[0], " Comparison"));
}

// Every file is closed within the operation that opened it, so there is
// none to close first. A written file is not told; one that could not be
// written is, as a save is, and the earlier file stays whole.
bool formCompare::cmdMakeHelpInfoFile_Click()
{
    std::optional<common::RuntimeError> failure;
    {
        const common::ui::BusyPointer busy;
        try {
            writeHelpInfoFile(model_.slot(1));
        } catch (const common::RuntimeException& e) {
            failure = e.error();
        }
    }
    if (!failure)
        return true;
    model_.dialogs().message(common::errorReportText(common::FileAction::Save, *failure),
                             common::Buttons::Ok, common::Icon::Exclamation);
    return false;
}

} // namespace dandrix::editing::ui
