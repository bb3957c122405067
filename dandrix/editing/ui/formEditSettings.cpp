/*
 * Runs the dialog in which a settings file is edited. The group and view buttons choose a range of
 * the slot's table, Fill_Parameter_List lists it, and lstProblemList_Click makes the current row
 * the current parameter, which the value box, limits, help, comments and map grids then show.
 * Typed values go through ValueEntry, which can block the window on a bad value, while map and
 * choice clicks write to the model at once. Refilling raises the same Qt signals as the user does,
 * so filling_, showingComments_ and inEntry_ mute the handlers meanwhile.
 */
#include "dandrix/editing/ui/formEditSettings.h"

#include "common/FileErrors.h"
#include "common/NumberFormat.h"
#include "common/RuntimeError.h"
#include "common/TextCodec.h"
#include "common/ui/ScreenMetrics.h"
#include "common/ui/TextQt.h"
#include "common/ui/WidgetPlacement.h"
#include "dandrix/checking/ProblemCode.h"
#include "dandrix/editing/GroupCommands.h"
#include "dandrix/editing/ShowRules.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>
#include <utility>

namespace dandrix::editing::ui {

namespace {

using common::ui::px;

// The ini section for both the window's placement and the IndexDisplay switch.
constexpr const char* kSection = "Dandrix";

QString q(const std::string& text)
{
    return QString::fromStdString(text);
}

// Comments are held with CR LF line breaks; the boxes use "\n".
QString boxText(const std::string& held)
{
    return q(held).replace("\r\n", "\n");
}

std::string heldText(const QString& box)
{
    // QString::replace works in place, so a copy is changed. "a\nb" from the box becomes "a\r\nb",
    // the exact reverse of boxText, which lets keepComment compare the result with the held text.
    return QString(box).replace("\n", "\r\n").toStdString();
}

// A comment as its box now holds it; a changed one leaves the slot's
// comments to be saved at the window's close.
void keepComment(checking::CommentTables& comments, std::size_t slot, std::string& held,
                 const QString& box)
{
    std::string text = heldText(box);
    // textChanged can arrive without a real difference, for instance when a character is typed and
    // then deleted again. Equal text must not mark the comments as unsaved.
    if (text == held)
        return;
    held = std::move(text);
    comments.SavedIn[slot].clear();
}

// A radio button switched off from code (the buttons are exclusive otherwise).
void uncheck(QRadioButton* button)
{
    // Qt ignores setChecked(false) on the checked button of an exclusive set, so the exclusiveness
    // is lifted for this one call and put back at once.
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(true);
}

// Checkable actions keep their check marks as the handlers set them.
void connectCheckable(QAction* action, QObject* context, std::function<void()> handler)
{
    QObject::connect(action, &QAction::triggered, context, [action, handler] {
        // Qt flips a checkable action before it sends triggered. Flipping it back means that a
        // handler reading isChecked() sees the state from before the click, and that a handler
        // which returns early leaves the mark as it was.
        action->setChecked(!action->isChecked());
        handler();
    });
}

// The list's selection is the print selection, so the entry whose value the
// window shows (the current entry) has a highlight of its own: a tint and a
// frame, whether or not it is selected for printing.
class ShownEntryDelegate : public QStyledItemDelegate
{
public:
    // The view is also the delegate's parent and so deletes it; setItemDelegate by itself takes no
    // ownership.
    explicit ShownEntryDelegate(QAbstractItemView* view) : QStyledItemDelegate(view), view_(view) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        const bool shown = index == view_->currentIndex();
        QColor highlight = option.palette.color(QPalette::Active, QPalette::Highlight);
        // A selected row already gets the style's full highlight, so the tint is for unselected
        // rows. Alpha 70 of 255 is about 27 percent, and it is laid down before the base class
        // paints so that the text stays on top.
        if (shown && !(option.state & QStyle::State_Selected)) {
            QColor tint = highlight;
            tint.setAlpha(70);
            painter->fillRect(option.rect, tint);
        }
        QStyledItemDelegate::paint(painter, option, index);
        if (shown) {
            // The view uses one painter for all its rows, so the pen set here must not leak into
            // the next one.
            painter->save();
            painter->setPen(highlight.darker(130));
            // With a one-pixel pen, drawRect puts its right and bottom lines one pixel outside the
            // rectangle. For a row 100 pixels wide starting at 0 the line would fall on 100; the
            // adjustment brings it to 99, inside the row's own area.
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
            painter->restore();
        }
    }

private:
    // Not owned: the view outlives the delegate, being its parent.
    QAbstractItemView* view_;
};

} // namespace

formEditSettings::formEditSettings(const dandrix::session::ui::WindowContext& context)
    : QDialog(&context.owner), context_(context), state_(context.session.state()),
      entry_(std::make_unique<ValueEntry>(state_.model, state_.checking))
{
    setWindowTitle("Edit Settings File");
    // The controls come first because buildMenus hangs its menu bar on layout(), which is null
    // until buildControls has created the top layout.
    buildControls();
    buildMenus();
}

// Defined here, where ValueEntry is a complete type, as the unique_ptr in entry_ needs in order to
// delete it.
formEditSettings::~formEditSettings() = default;

// --- Controls -----------------------------------------------------------------------

void formEditSettings::buildMenus()
{
    // A QDialog has no menu bar of its own as a QMainWindow has, so the bar is given to the
    // layout, which keeps it above the contents.
    auto* bar = new QMenuBar(this);
    layout()->setMenuBar(bar);
    formEditSettingsFile = bar->addMenu("&File");
    formEditSettingsFileloadCommentFile = formEditSettingsFile->addAction("&Load Comment File");
    connect(formEditSettingsFileloadCommentFile, &QAction::triggered, this,
            [this] { formEditSettingsFileloadCommentFile_Click(); });
    formEditSettingsFileClose = formEditSettingsFile->addAction("&Close");
    connect(formEditSettingsFileClose, &QAction::triggered, this, [this] { cmdClose_Click(); });

    formEditSettingsConfigure = bar->addMenu("Confi&gure");
    formEditSettingsConfigureComm = formEditSettingsConfigure->addMenu("&Communication");
    formEditSettingsConfigureCommMBP = formEditSettingsConfigureComm->addAction("&ModBusPlus");
    formEditSettingsConfigureCommDNP = formEditSettingsConfigureComm->addAction("&DNP 3.0");
    formEditSettingsConfigureCommNone = formEditSettingsConfigureComm->addAction("&None");
    formEditSettingsConfigureHardware = formEditSettingsConfigure->addMenu("&Hardware");
    formEditSettingsConfigureHardwareRecloser =
        formEditSettingsConfigureHardware->addAction("&Recloser Installed");
    formEditSettingsConfigureBreaker = formEditSettingsConfigure->addMenu("&Breaker Protection");
    formEditSettingsConfigureBreakerProtection =
        formEditSettingsConfigureBreaker->addAction("&Protection Supplied");
    for (QAction* a : {formEditSettingsConfigureCommMBP, formEditSettingsConfigureCommDNP,
                       formEditSettingsConfigureCommNone, formEditSettingsConfigureHardwareRecloser,
                       formEditSettingsConfigureBreakerProtection})
        a->setCheckable(true);
    connectCheckable(formEditSettingsConfigureCommMBP, this,
                     [this] { formEditSettingsConfigureCommMBP_Click(); });
    connectCheckable(formEditSettingsConfigureCommDNP, this,
                     [this] { formEditSettingsConfigureCommDNP_Click(); });
    connectCheckable(formEditSettingsConfigureCommNone, this,
                     [this] { formEditSettingsConfigureCommNone_Click(); });
    connectCheckable(formEditSettingsConfigureHardwareRecloser, this,
                     [this] { formEditSettingsConfigureHardwareRecloser_Click(); });
    connectCheckable(formEditSettingsConfigureBreakerProtection, this,
                     [this] { formEditSettingsConfigureBreakerProtection_Click(); });

    mnuCatalogNumber = bar->addMenu("Catalog Number");
    mnuCatalogNumberModify = mnuCatalogNumber->addAction("Modify");
    connect(mnuCatalogNumberModify, &QAction::triggered, this,
            [this] { mnuCatalogNumberModify_Click(); });
}

void formEditSettings::buildControls()
{
    auto* top = new QHBoxLayout(this);
    // Builds a titled frame around a widget, stores it in the member passed by reference and
    // returns it for placing. The layout moves the widget under the frame as its child, so hiding
    // the frame later hides the widget with it.
    auto labelled = [this](QGroupBox*& frame, const char* caption, QWidget* inside) {
        frame = new QGroupBox(caption, this);
        auto* l = new QVBoxLayout(frame);
        l->addWidget(inside);
        return frame;
    };

    // Left column: groups, views, the list.
    auto* left = new QVBoxLayout;
    top->addLayout(left, 2);
    lblPrimary = new QLabel("PRIMARY FILE", this);
    lblSecondary = new QLabel("SECONDARY FILE", this);
    left->addWidget(lblPrimary);
    left->addWidget(lblSecondary);
    Frame5 = new QGroupBox("Group", this);
    auto* groups = new QHBoxLayout(Frame5);
    // Button 0 stands for the system part and 1 to 8 for the groups. The index doubles as
    // CurrentGroup and as the subscript of the per-group arrays in the table.
    for (int i = 0; i < 9; ++i) {
        auto* b = new QRadioButton(i == 0 ? "System     0" : QString(" %1").arg(i), Frame5);
        b->setToolTip(i == 0 ? "System 0" : QString("Group %1").arg(i));
        // clicked comes from the user and not from setChecked, so code that selects a group must
        // call optGroup_Click itself, as Form_Activate does.
        connect(b, &QRadioButton::clicked, this, [this, i] { optGroup_Click(i); });
        optGroup[static_cast<std::size_t>(i)] = b;
        groups->addWidget(b);
    }
    left->addWidget(Frame5);
    frmGroupView = new QGroupBox("Group View", this);
    auto* views = new QHBoxLayout(frmGroupView);
    // Radio buttons exclude each other within one parent. These three live in frmGroupView, so
    // choosing a view leaves the group button in Frame5 checked.
    optGroupInput = new QRadioButton("Input Map", frmGroupView);
    optGroupOutput = new QRadioButton("Output Map", frmGroupView);
    optGroupLogic = new QRadioButton("Settings", frmGroupView);
    views->addWidget(optGroupLogic);
    views->addWidget(optGroupInput);
    views->addWidget(optGroupOutput);
    connect(optGroupLogic, &QRadioButton::clicked, this, [this] { optGroupLogic_Click(); });
    connect(optGroupInput, &QRadioButton::clicked, this, [this] { optGroupInput_Click(); });
    connect(optGroupOutput, &QRadioButton::clicked, this, [this] { optGroupOutput_Click(); });
    left->addWidget(frmGroupView);
    lblProblemList = new QLabel("Parameter Names", this);
    left->addWidget(lblProblemList);
    lstProblemList = new QListWidget(this);
    lstProblemList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstProblemList->setItemDelegate(new ShownEntryDelegate(lstProblemList));
    // Clearing and refilling the list moves the current row several times. While filling_ is set
    // these moves are ignored, and Fill_Parameter_List makes a single call itself at the end.
    connect(lstProblemList, &QListWidget::currentRowChanged, this, [this] {
        if (!filling_)
            lstProblemList_Click();
    });
    connect(lstProblemList, &QListWidget::itemSelectionChanged, this, [this] {
        // Selection changes made by the program while it restores the stored flags must not be
        // written back as if the user had made them.
        if (filling_)
            return;
        // A click refused under a value with a problem selects nothing for printing.
        if (entry_->blocked())
            showPrintSelection();
        else
            lstProblemList_LostFocus();
    });
    left->addWidget(lstProblemList, 1);

    // Map frames under the list, the inverter above the input map so that
    // their columns of inputs line up and the window grows no wider.
    grdInputInverter = new QTableWidget(this);
    grdIOValue = new QTableWidget(this);
    for (QTableWidget* grid : {grdInputInverter, grdIOValue}) {
        // The heading row is a grid row: the headers stay hidden, and their
        // least sizes must not widen the cells beyond what they show.
        grid->horizontalHeader()->hide();
        grid->verticalHeader()->hide();
        grid->horizontalHeader()->setMinimumSectionSize(1);
        grid->verticalHeader()->setMinimumSectionSize(1);
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // The X is the cell's state: no selection colour to take for one.
        grid->setSelectionMode(QAbstractItemView::NoSelection);
        // Without scroll bars the grids rely on Setup_IO_Map_Grids to give them a fixed size in
        // which each cell fits.
        grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        grid->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    const QString inverterTip = "Indicates Which Physical Input Is Inverted in this group.";
    grdInputInverter->setToolTip(inverterTip);
    // The clicked row and column are dropped here; the handlers read them back as the grid's
    // current cell.
    connect(grdIOValue, &QTableWidget::cellClicked, this, [this] { grdIOValue_Click(); });
    connect(grdInputInverter, &QTableWidget::cellClicked, this,
            [this] { grdInputInverter_Click(); });
    // The frame members are passed by address because labelled has yet to create them. The stretch
    // after each frame keeps both grids at the left edge, so that their columns stay aligned.
    for (auto [frame, caption, grid] :
         {std::tuple{&frmInputInverter, "Binary Input Inverter", grdInputInverter},
          std::tuple{&frmIOValue, "Input Map", grdIOValue}}) {
        auto* row = new QHBoxLayout;
        row->addWidget(labelled(*frame, caption, grid));
        row->addStretch();
        left->addLayout(row);
    }
    frmInputInverter->setToolTip(inverterTip);

    // Right column: identity, value entry, help, comments, buttons.
    auto* right = new QGridLayout;
    top->addLayout(right, 3);
    lblSerialNumber = new QLabel(this);
    right->addWidget(labelled(frmSerialNumber, "Serial Number", lblSerialNumber), 0, 0);
    lblCatalogNumber = new QLabel(this);
    right->addWidget(labelled(frmCatalogNumber, "Catalog Number", lblCatalogNumber), 0, 1);
    lblFrequency = new QLabel(this);
    right->addWidget(labelled(frmFrequency, "Frequency", lblFrequency), 1, 0);
    lblRelayCurrent = new QLabel(this);
    right->addWidget(labelled(Frame2, "Current Type", lblRelayCurrent), 1, 1);
    lblIndex = new QLabel(this);
    right->addWidget(labelled(frmIndex, "ID, Idx, Itm", lblIndex), 2, 0);

    frmValueLimits = new QGroupBox("Value Limits", this);
    auto* limits = new QVBoxLayout(frmValueLimits);
    lblUnits = new QLabel("Units", frmValueLimits);
    lblMaxValue = new QLabel("Max   ", frmValueLimits);
    lblMinValue = new QLabel("Min", frmValueLimits);
    lblPrecision = new QLabel("Precision", frmValueLimits);
    for (QLabel* l : {lblUnits, lblMaxValue, lblMinValue, lblPrecision})
        limits->addWidget(l);
    right->addWidget(frmValueLimits, 2, 1, 2, 1);
    // A setting without limits (a name) leaves their room empty: the value
    // box and the help under it stay where the user's eye and mouse are.
    QSizePolicy keepRoom = frmValueLimits->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    frmValueLimits->setSizePolicy(keepRoom);
    Text1 = new QLineEdit(this);
    // The dialog watches the box from eventFilter instead of using the box's signals, since mouse
    // presses and the reason for a focus loss matter as well.
    Text1->installEventFilter(this);
    right->addWidget(labelled(frmValue, "Value", Text1), 3, 0);
    // The value box and the text choices never show together: one place.
    cmbTextOptions = new QComboBox(this);
    cmbTextOptions->installEventFilter(this);
    // activated is sent for a choice by the user and not for setCurrentIndex, so Fill_Text_Options
    // can preselect an entry without storing anything.
    connect(cmbTextOptions, &QComboBox::activated, this, [this] { cmbTextOptions_Click(); });
    right->addWidget(labelled(frmTextOptions, "Text Options", cmbTextOptions), 3, 0, Qt::AlignTop);

    txtHelpInfo = new QPlainTextEdit(this);
    txtHelpInfo->setReadOnly(true);
    right->addWidget(labelled(FrmHelpInfo, "Help Information", txtHelpInfo), 5, 0, 1, 2);
    txtParamComments = new QPlainTextEdit(this);
    txtParamComments->setPlaceholderText("NO Comment Available");
    connect(txtParamComments, &QPlainTextEdit::textChanged, this, [this] {
        // Show_Comments is filling the box, so this is not typing.
        if (showingComments_)
            return;
        // Slots count from 1. A CurrentSlot of 0 gives -1, which wraps to a huge unsigned number,
        // so the single test s < 2 rejects values that are too low as well as too high.
        const auto s = static_cast<std::size_t>(state_.model.CurrentSlot - 1);
        const int16_t p = state_.checking.CurrentParameter;
        if (s < 2 && p >= 0 && p < model::kTableSize)
            keepComment(state_.comments, s,
                        state_.comments.SettingComments[s][static_cast<std::size_t>(p)],
                        txtParamComments->toPlainText());
    });
    right->addWidget(labelled(frmParamComments, "Settings Comments", txtParamComments), 6, 0, 1, 2);
    txtGroupComments = new QPlainTextEdit(this);
    txtGroupComments->setPlaceholderText("NO Comment Available");
    connect(txtGroupComments, &QPlainTextEdit::textChanged, this, [this] {
        if (showingComments_)
            return;
        // As for the settings comments, slot 1 is index 0 and an out-of-range slot fails the test
        // below. Group 0 is allowed: the system part has a comment of its own.
        const auto s = static_cast<std::size_t>(state_.model.CurrentSlot - 1);
        const int16_t g = state_.checking.CurrentGroup;
        if (s < 2 && g >= 0 && g < model::kGroupIndexCount)
            keepComment(state_.comments, s,
                        state_.comments.GroupComments[s][static_cast<std::size_t>(g)],
                        txtGroupComments->toPlainText());
    });
    right->addWidget(labelled(frmGroupComments, "Group Comments", txtGroupComments), 7, 0, 1, 2);

    Frame1 = new QGroupBox(this);
    auto* copy = new QHBoxLayout(Frame1);
    cmdCopyGroup = new QPushButton("Copy Group", Frame1);
    cmbCopyGroupFrom = new QComboBox(Frame1);
    cmbCopyGroupTo = new QComboBox(Frame1);
    copy->addWidget(cmdCopyGroup);
    copy->addWidget(new QLabel("From:", Frame1));
    copy->addWidget(cmbCopyGroupFrom);
    copy->addWidget(new QLabel("To:", Frame1));
    copy->addWidget(cmbCopyGroupTo);
    connect(cmdCopyGroup, &QPushButton::clicked, this, [this] { cmdCopyGroup_Click(); });
    right->addWidget(Frame1, 8, 0, 1, 2);
    cmdSetGroupDefaults = new QPushButton("Set Group To Defaults", this);
    connect(cmdSetGroupDefaults, &QPushButton::clicked, this,
            [this] { cmdSetGroupDefaults_Click(); });
    right->addWidget(cmdSetGroupDefaults, 9, 0);
    cmdPrintLimits = new QPushButton("Print Limits", this);
    connect(cmdPrintLimits, &QPushButton::clicked, this, [this] { cmdPrintLimits_Click(); });
    right->addWidget(cmdPrintLimits, 9, 1);
    cmdClose = new QPushButton("&Close", this);
    // Push buttons in a QDialog are auto-default, so Enter pressed in another control could
    // otherwise set one of them off.
    cmdClose->setAutoDefault(false);
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    right->addWidget(cmdClose, 10, 1);
    for (QPushButton* b : {cmdCopyGroup, cmdSetGroupDefaults, cmdPrintLimits})
        b->setAutoDefault(false);
    // Three lines of each text box at the least, so that the window fits a
    // 768-line screen with its title bar; they grow with the window.
    for (QPlainTextEdit* box : {txtHelpInfo, txtParamComments, txtGroupComments}) {
        const QMargins frame = box->contentsMargins();
        const int margin = static_cast<int>(box->document()->documentMargin());
        // Three lines of text, the document's margin above and below, and the frame. With a line
        // spacing of 16, a margin of 4 and a frame of 1 this is 48 + 8 + 2 = 58 pixels.
        box->setMinimumHeight(3 * box->fontMetrics().lineSpacing() + 2 * margin + frame.top() +
                              frame.bottom());
    }
}

// Sees the events of Text1 and cmbTextOptions before the widgets do. Apart from Enter in the value
// box, which is used up here, the events go on to the widget after the handler has run.
bool formEditSettings::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Text1 && event->type() == QEvent::MouseButtonPress) {
        Text1_Click();
    } else if (watched == Text1 && event->type() == QEvent::KeyPress) {
        // Flags of the slot hold -1 for true and 0 for false, and tests compare with 0. The mark
        // is set at the key press, before the value itself reaches the table.
        slot().modifiedFlag = -1;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Text1_LostFocus();
            // Enter stores the value without leaving the box. Passing it on would let the dialog
            // treat the key as a press of its default button.
            return true;
        }
    } else if (watched == Text1 && event->type() == QEvent::FocusOut) {
        // Every focus loss checks the box, also when the program filled it
        // (a rounded value), which Qt's editingFinished would pass over.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // A popup menu or a switch to another window takes the focus only for a while, so the
        // half-typed value is left alone until the user really moves on.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            Text1_LostFocus();
    } else if (watched == cmbTextOptions && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Opening the drop-down list is itself a focus loss with the popup reason. Without this
        // test the check would run, and the list be refilled, just as the user starts to choose.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            cmbTextOptions_LostFocus();
    }
    return QDialog::eventFilter(watched, event);
}

void formEditSettings::message(const std::string& text, int icon)
{
    state_.model.dialogs().message(text, common::Buttons::Ok,
                                   icon == 0 ? common::Icon::Exclamation
                                             : common::Icon::Information);
}

// Points into the table of the slot that slot() returns at the moment, so the result must not be
// kept across a change of slot. Callers must expect null when no valid parameter is current.
model::ParamDef* formEditSettings::selectedSetting()
{
    const int16_t p = state_.checking.CurrentParameter;
    if (p < 0 || p >= model::kTableSize)
        return nullptr;
    return &slot().table[static_cast<std::size_t>(p)];
}

// --- Loading, activation, closing ---------------------------------------------------

void formEditSettings::prepareShow()
{
    // Read before Form_Load, which sets loaded_. Loading happens once, whereas Form_Activate runs
    // at each call to follow whatever file the slot holds by then.
    const bool loading = !loaded_;
    if (loading)
        Form_Load();
    Form_Activate();
    // Placed while all its frames still showed; the view chosen now hides
    // some, and the window must fit the screen with them gone.
    if (loading)
        common::ui::fitOnScreen(*this);
}

void formEditSettings::Form_Load()
{
    loaded_ = true;
    common::ui::restorePlacement(*this, context_.session.config(), kSection,
                                 common::dandrixkeys::EditSettings());
    // The case of the entry does not matter, but any word other than "true" hides the frame, and
    // so does the default "False".
    const std::string index = common::toLowerAscii(
        context_.session.config().Read_Ini_String(kSection, "IndexDisplay", "False"));
    frmIndex->setVisible(index == "true");
    checking::CheckingState& st = state_.checking;
    // The three places of SavedEditSelection are group, text line and parameter, in the order
    // closeWindow writes them.
    st.CurrentGroup = SavedEditSelection[0];
    st.CurrentTextLine = SavedEditSelection[1];
    st.CurrentParameter = SavedEditSelection[2];
    for (int n = 1; n <= state_.model.GroupCount; ++n) {
        cmbCopyGroupFrom->addItem(QString("Grp %1").arg(n));
        cmbCopyGroupTo->addItem(QString("Grp %1").arg(n));
    }
    // Present in the To box alone, always as its last entry. With 8 groups the From positions are
    // 0 to 7 and the To positions 0 to 8, with 8 meaning all groups; copyGroupCommand receives
    // these positions as they are.
    cmbCopyGroupTo->addItem("All Grps");
    cmbCopyGroupFrom->setCurrentIndex(0);
    cmbCopyGroupTo->setCurrentIndex(0);
    st.GroupEndLine[0] = Get_System_Part_End_Line();
}

// Finds the lowest start line among the groups, with the file's line count as the upper bound. A
// start of 0 is passed over as no position. With 400 lines and starts of 0, 120 and 90 the result
// is 90; without any start it is 400, and for an empty text 1 instead of 0.
int16_t formEditSettings::Get_System_Part_End_Line() const
{
    const checking::CheckingState& st = state_.checking;
    int16_t line = state_.model.TextLineCount;
    for (int g = 1; g <= std::min<int>(state_.model.GroupCount, 8); ++g) {
        const int16_t start = st.GroupStartLine[static_cast<std::size_t>(g)];
        if (start != 0 && start < line)
            line = start;
    }
    return line == 0 ? int16_t{1} : line;
}

bool formEditSettings::inverterShownForVersion() const
{
    // A KRV710 file holds no inverter word: a grid for it would lose every click.
    if (state_.model.RelayModelFlag != 1)
        return false;
    const float v = state_.model.current().version;
    // True for 1.28 and for versions above 1.29, but not for 1.29 itself: 1.20 and 1.29 give
    // false, 1.28 and 1.30 give true. The literals are floats because the version is one; the
    // double 1.28 would not compare equal to it.
    return v == 1.28f || v > 1.29f;
}

void formEditSettings::showSlotIdentity()
{
    model::SettingsSlot& s = slot();
    const QString catalog = q(common::trimBlanks(s.catalogNumber));
    lblCatalogNumber->setText(catalog);
    lblSerialNumber->setText(q(s.modelCode));
}

// The two relay models keep their ratings in different places. For a KRV720 file both come from
// the prefix; for the other model the frequency is replaced by the KRV710 selection, where 1 means
// 60 Hertz. Any other value reads as 50 Hertz.
void formEditSettings::showRatings()
{
    const model::SettingsSlot& s = slot();
    bool sixty = s.image.prefix.frequency == 60;
    if (state_.model.RelayModelFlag != 1)
        sixty = state_.krv710.SelectedFrequency == 1;
    lblFrequency->setText(sixty ? "60 Hertz" : "50 Hertz");
    // A KRV710 file's rating is its own 1 A flag: the prefix is a KRV720
    // file's and may be an earlier file's.
    const int current =
        state_.model.RelayModelFlag != 1 ? (s.isOneAmp() ? 1 : 5) : s.image.prefix.currentType;
    lblRelayCurrent->setText(QString::number(current));
}

// Brings the check marks in line with the slot's flags. setChecked does not send triggered, so
// none of the configure handlers runs.
void formEditSettings::setConfigureChecks()
{
    model::SettingsSlot& s = slot();
    formEditSettingsConfigureCommMBP->setChecked(s.modbusPlusFlag != 0);
    formEditSettingsConfigureCommDNP->setChecked(s.dnpFlag != 0);
    // The None mark is derived from the other two flags: with neither set it is checked, with
    // exactly one set it is cleared. If both are set, the mark and noNetworkFlag stay as they
    // were.
    if (s.dnpFlag == 0 && s.modbusPlusFlag == 0) {
        formEditSettingsConfigureCommNone->setChecked(true);
        s.noNetworkFlag = -1;
    } else if ((s.dnpFlag == 0) != (s.modbusPlusFlag == 0)) {
        formEditSettingsConfigureCommNone->setChecked(false);
        s.noNetworkFlag = 0;
    }
    formEditSettingsConfigureHardwareRecloser->setChecked(s.recloserFlag != 0);
    formEditSettingsConfigureBreakerProtection->setChecked(s.breakerProtectionFlag != 0);
}

// Rebuilds what depends on the file: captions, visible frames, the groups offered and the check
// marks. It then restores the saved selection and lets optGroup_Click fill the rest, which needs
// the model-specific parts settled first.
void formEditSettings::Form_Activate()
{
    // While this is set configureLocked refuses, so no configure handler can change the slot's
    // flags during the rebuild.
    ActivatingFlag = true;
    model::ParameterModel& m = state_.model;
    model::SettingsSlot& s = slot();
    // The grids are laid out again only when the version differs from the one they were built for.
    if (GridLayoutVersion != s.version) {
        Setup_IO_Map_Grids();
        GridLayoutVersion = s.version;
    }
    // Hidden first for whatever file is shown; the branch for KRV720 files from version 2.3 on
    // shows it again.
    mnuCatalogNumber->menuAction()->setVisible(false);
    const QString versionText = q(common::formatNumber(s.version, "#0.00"));
    // Both values go into one arg call, so a "%1" that happens to stand in the file name is not
    // taken for a place marker and replaced. The format gives two decimals, so 2.3 reads 2.30.
    const QString caption = QString(" - ( Settings Ver.%1 File: %2 )")
                                .arg(versionText, common::ui::toReadableQString(s.displayName));
    if (m.RelayModelFlag != 1) {
        const bool catalog = !s.catalogNumber.empty();
        frmCatalogNumber->setVisible(catalog);
        frmSerialNumber->setVisible(catalog);
        if (catalog)
            showSlotIdentity();
        formEditSettingsConfigure->menuAction()->setVisible(false);
        setWindowTitle("Edit Krv710 Settings File" + caption);
        frmFrequency->setVisible(true);
        optGroup[7]->setEnabled(false);
        optGroup[8]->setEnabled(false);
        // The From box's count tells whether groups 7 and 8 are still offered, and both boxes are
        // kept in step by it. Removing 7 before 6 keeps the second position valid; in the To box
        // "All Grps" slides from 8 to 6.
        if (cmbCopyGroupFrom->count() == 8) {
            for (QComboBox* c : {cmbCopyGroupFrom, cmbCopyGroupTo}) {
                c->removeItem(7);
                c->removeItem(6);
            }
        }
    } else {
        formEditSettingsConfigure->menuAction()->setVisible(true);
        setWindowTitle("Edit Krv720 Settings File" + caption);
        frmFrequency->setVisible(false);
        optGroup[7]->setEnabled(true);
        optGroup[8]->setEnabled(true);
        // The reverse step: the two entries go in at 6 and 7, which appends them in the From box
        // and pushes "All Grps" from 6 back to 8 in the To box. The all-groups entry thus stays
        // right after the last group.
        if (cmbCopyGroupFrom->count() == 6) {
            for (QComboBox* c : {cmbCopyGroupFrom, cmbCopyGroupTo}) {
                c->insertItem(6, "Grp 7");
                c->insertItem(7, "Grp 8");
            }
        }
        // The inverter belongs to the input view of a real group, so the system part does not show
        // it.
        frmInputInverter->setVisible(optGroupInput->isChecked() &&
                                     state_.checking.CurrentGroup != 0 &&
                                     inverterShownForVersion());
        if (s.version < 2.3f) {
            frmCatalogNumber->setVisible(false);
            frmSerialNumber->setVisible(false);
            // DNP is offered from version 1.2 on. Below 2.3 the menu can change the configuration.
            formEditSettingsConfigureCommDNP->setVisible(s.version >= 1.2f);
            formEditSettingsConfigure->setTitle("Modify &Configuration");
        } else {
            mnuCatalogNumber->menuAction()->setVisible(true);
            formEditSettingsConfigureCommDNP->setVisible(true);
            // From 2.3 on the menu only shows the configuration: configureLocked makes each of its
            // handlers return without a change. The two limits of 2.3 must stay equal, or the
            // title would promise something else than the clicks do.
            formEditSettingsConfigure->setTitle("View &Configuration");
            frmCatalogNumber->setVisible(true);
            frmSerialNumber->setVisible(true);
            showSlotIdentity();
            frmFrequency->setVisible(true);
        }
        setConfigureChecks();
    }
    lblPrimary->setVisible(m.CurrentSlot == 1);
    lblSecondary->setVisible(m.CurrentSlot == 2);
    showRatings();

    checking::CheckingState& st = state_.checking;
    st.CurrentGroup = SavedEditSelection[0];
    st.CurrentParameter = SavedEditSelection[2];
    st.CurrentTextLine = SavedEditSelection[1];
    // The saved group may come from a file with more groups. With group 8 saved and a GroupCount
    // of 6, the window opens on group 6.
    if (m.RelayModelFlag == 2 && st.CurrentGroup > m.GroupCount)
        st.CurrentGroup = m.GroupCount;
    // Keeps the subscript inside the nine group buttons whatever was saved.
    st.CurrentGroup = std::clamp<int16_t>(st.CurrentGroup, 0, 8);
    optGroup[static_cast<std::size_t>(st.CurrentGroup)]->setChecked(true);
    // Called directly because setChecked sends no clicked signal. This fills the list, the value
    // frames and the comments.
    optGroup_Click(st.CurrentGroup);
    ActivatingFlag = false;
}

// QDialog calls this for Escape and for the title bar's close button, so those ways out also save
// the comments and keep the selection.
void formEditSettings::reject()
{
    closeWindow();
}

// Writes under the same section and keys that Form_Load restores from.
void formEditSettings::Form_Unload()
{
    common::ui::savePlacement(*this, context_.session.config(), kSection,
                              common::dandrixkeys::EditSettings());
}

void formEditSettings::cmdClose_Click()
{
    closeWindow();
}

// Every way of closing ends here: a value still under its block goes back to
// what it was, the comments are saved and the selection kept.
void formEditSettings::closeWindow()
{
    // Must come before the selection is saved and the dialog hidden, so that no refused value is
    // left in the table.
    entry_->abandonBlockedEntry();
    saveComments();
    const checking::CheckingState& st = state_.checking;
    SavedEditSelection = {st.CurrentGroup, st.CurrentTextLine, st.CurrentParameter};
    // The base class is named on purpose: a plain reject() would come back to closeWindow and
    // never end.
    QDialog::reject();
    if (parentWidget())
        parentWidget()->activateWindow();
}

// The comments file is written only when it does not hold the comments as
// they are, so an unchanged file in a folder that cannot be written is left
// alone. One that cannot be written is told, naming it, with Retry where the
// disk error offers it, once per change: the comments stay in memory and the
// next close tries again without a word, unless the user drops the change.
void formEditSettings::saveComments()
{
    checking::CommentsFile& file = state_.commentsFile;
    if (!file.commentsUnsaved())
        return;
    // Taken before the loop, so it tells whether an earlier close already reported this change. If
    // so, the save is still tried once, but silently.
    const bool told = file.unsavedTold();
    common::DialogService& dialogs = state_.model.dialogs();
    for (;;) {
        std::string name;
        common::RuntimeError failure;
        // Three cases end here: the file was written, the failure carries no error number and so
        // gives nothing to report, or the user has been told already.
        if (file.Save_Comments_File(name, &failure) || failure.number == 0 || told)
            return;
        const std::string which =
            "The comments file could not be saved:\r\n" + file.commentsFileName({});
        // Retry goes round the loop for a new attempt. NotHandled gets a message built here from
        // the error, and any other choice goes straight on to the question below.
        const int16_t choice = common::File_Errors(failure.number, dialogs, which);
        if (choice == common::fileerrors::Retry)
            continue;
        if (choice == common::fileerrors::NotHandled)
            dialogs.message(which + "\r\n" +
                                common::errorReportText(common::FileAction::Save, failure),
                            common::Buttons::Ok, common::Icon::Exclamation);
        break;
    }
    // Set before the question, so that answering No is enough to keep later closes quiet.
    file.markUnsavedTold();
    common::MessageRequest ask;
    // Later closes try the save again without a word until the comments change.
    ask.text = "The comment changes are kept and tried again at each close.  Do you want to drop "
               "them instead?";
    ask.buttons = common::Buttons::YesNo;
    ask.icon = common::Icon::Question;
    ask.defaultButton = 1; // No: nothing is lost unattended
    if (dialogs.message(ask) == common::Answer::Yes) {
        std::string own; // the slot's own comments file, as it is
        file.Load_Comments_File(own);
    }
}

// --- Views --------------------------------------------------------------------------

void formEditSettings::uncheckViews()
{
    for (QRadioButton* b : {optGroupLogic, optGroupInput, optGroupOutput})
        uncheck(b);
}

// The central step when a group is chosen, by the user or from Form_Activate. It sets CurrentGroup
// first, because the list, the grids and the comments filled afterwards all read it.
void formEditSettings::optGroup_Click(int index)
{
    if (index < 0 || index > 8)
        return;
    checking::CheckingState& st = state_.checking;
    // Only a move to another group is refused. Choosing the current group again goes through, so
    // the contents can be filled again even under a block.
    if (entry_->blocked() && index != st.CurrentGroup) {
        // The value with a problem keeps the user where it is.
        optGroup[static_cast<std::size_t>(st.CurrentGroup)]->setChecked(true);
        return;
    }
    st.CurrentGroup = static_cast<int16_t>(index);
    optGroup[static_cast<std::size_t>(index)]->setChecked(true);
    if (index != 0) {
        frmGroupView->setVisible(true);
        // No view is checked after the system part was shown, since that branch unchecks all
        // three. A group then starts in its settings view.
        if (!optGroupLogic->isChecked() && !optGroupInput->isChecked() &&
            !optGroupOutput->isChecked()) {
            optGroupLogic->setChecked(true);
            optGroupLogic_Click();
        }
        Fill_Input_Inverter_Grid();
        Fill_Parameter_List();
        formEditSettingsConfigureHardware->setEnabled(true);
        formEditSettingsConfigureBreaker->setEnabled(true);
        // Communication can be changed from the system part only, hardware and breaker protection
        // from a group only; the other branch sets the opposite.
        formEditSettingsConfigureComm->setEnabled(false);
    } else {
        frmGroupView->setVisible(false);
        lblProblemList->setText("System Parameters");
        uncheckViews();
        // With no view on show, viewNeedsGroup has no button to return to if a system value
        // becomes blocked.
        shownView_ = nullptr;
        st.CurrentParameter = 0;
        Fill_Parameter_List();
        formEditSettingsConfigureComm->setEnabled(true);
        formEditSettingsConfigureHardware->setEnabled(false);
        formEditSettingsConfigureBreaker->setEnabled(false);
    }
    // Needed besides the call in lstProblemList_Click, which is not reached when the new group's
    // list is empty; the group comment must change even then.
    Show_Comments();
}

// Returns true when the view must not change. Qt has already checked the clicked button by then,
// so both refusals also put the buttons right: a blocked value goes back to shownView_, and the
// system part ends with the clicked button unchecked.
bool formEditSettings::viewNeedsGroup(QRadioButton* button)
{
    // A value with a problem keeps its view: the value box must stay reachable.
    if (entry_->blocked()) {
        for (QRadioButton* b : {optGroupLogic, optGroupInput, optGroupOutput})
            if (b != shownView_)
                uncheck(b);
        if (shownView_)
            shownView_->setChecked(true);
        return true;
    }
    if (state_.checking.CurrentGroup != 0)
        return false;
    message("A Group number in the range 1 to " + std::to_string(state_.model.GroupCount) +
            " must be selected first.");
    uncheck(button);
    return true;
}

void formEditSettings::optGroupLogic_Click()
{
    if (viewNeedsGroup(optGroupLogic))
        return;
    // Does nothing after a user's click, but a call from code arrives without the button having
    // been pressed.
    optGroupLogic->setChecked(true);
    shownView_ = optGroupLogic;
    lblProblemList->setText("Group Settings Parameters");
    frmInputInverter->setVisible(false);
    frmIOValue->setVisible(false);
    Fill_Parameter_List();
}

void formEditSettings::optGroupInput_Click()
{
    if (viewNeedsGroup(optGroupInput))
        return;
    optGroupInput->setChecked(true);
    shownView_ = optGroupInput;
    lblProblemList->setText("Group Input Map Parameters");
    // The order matters here. Fill_Input_Inverter_Grid returns at once if this frame is hidden, so
    // visibility is set first; Setup_IO_Map_Grids clears both grids, so it must come before any
    // filling.
    frmInputInverter->setVisible(inverterShownForVersion());
    frmIOValue->setVisible(true);
    Setup_IO_Map_Grids();
    Fill_Input_Inverter_Grid();
    Fill_Parameter_List();
}

void formEditSettings::optGroupOutput_Click()
{
    if (viewNeedsGroup(optGroupOutput))
        return;
    optGroupOutput->setChecked(true);
    shownView_ = optGroupOutput;
    lblProblemList->setText("Group Output Map Parameters");
    frmInputInverter->setVisible(false);
    // Hidden for the moment; Show_Value_Entry_Frames shows it again once the filled list has a
    // current entry. A list without entries therefore leaves no grid on screen.
    frmIOValue->setVisible(false);
    // The input and output views share grdIOValue, so each switch must lay it out again with its
    // own label, title and numbers.
    Setup_IO_Map_Grids();
    Fill_Parameter_List();
}

// --- Parameter list -----------------------------------------------------------------

void formEditSettings::Fill_Parameter_List()
{
    // Rebuilds the list for the current group and view, then selects a row and shows its value.
    // Nearly every change of the model ends here, so the window is refreshed by one path.
    model::ParameterModel& m = state_.model;
    const model::SettingsSlot& s = slot();
    const int16_t g = state_.checking.CurrentGroup;
    if (g < 0 || g > 8)
        return;
    // The table holds the system settings first, then group settings, output signals and input
    // signals. With starts of 40, 200 and 260 and a slotCount of 300, the system part lists 0 to
    // 39, the settings view 40 to 199, the outputs 200 to 259 and the inputs 260 to 300.
    int first = 0;
    int last = -1;
    if (g == 0) {
        last = s.firstGroupSettingIndex - 1;
    } else if (optGroupInput->isChecked()) {
        first = s.firstInputSignalIndex;
        last = s.slotCount;
    } else if (optGroupOutput->isChecked()) {
        first = s.firstOutputSignalIndex;
        last = s.firstInputSignalIndex - 1;
    } else {
        first = s.firstGroupSettingIndex;
        last = s.firstOutputSignalIndex - 1;
    }
    first = std::max(first, 0);
    // The bounds come from the slot, so they are held inside the table; entries from kSpareIndex
    // on are not listed. If last ends up below first, the loop simply adds nothing.
    last = std::min<int>(last, model::kSpareIndex - 1);

    filling_ = true;
    // Must be read before clear(), which sets the current row to -1.
    const int remembered = lstProblemList->currentRow();
    lstProblemList->clear();
    FillInShowVariable(m, g);
    const auto gi = static_cast<std::size_t>(g);
    for (int p = first; p <= last; ++p) {
        const model::ParamDef& e = s.table[static_cast<std::size_t>(p)];
        if (e.showFlags[gi] == 0)
            continue;
        // The star marks a setting that is present in the file for this group; without it the
        // value box shows the default.
        const QString marker = e.setCounts[gi] != 0 ? "* " : "  ";
        auto* item = new QListWidgetItem(marker + QString::number(g) + "  " + q(e.name));
        // Hidden entries make rows and table indexes differ. If 40 and 42 are shown and 41 is not,
        // row 1 stands for 42, so each item carries its own index.
        item->setData(Qt::UserRole, p);
        lstProblemList->addItem(item);
    }
    // clear() has lost the selection, so it is rebuilt from the printSelected flags.
    showPrintSelection();
    const int count = lstProblemList->count();
    int position = -1;
    // For a filled list the row itself comes from remembered below. LastListIndex matters here for
    // clearing the value and choice boxes when the last entry clicked lies beyond the new list.
    if (count > 0 && LastListIndex < count) {
        position = LastListIndex;
    } else {
        Text1->clear();
        cmbTextOptions->setCurrentIndex(-1);
    }
    // A list that had no position (the first fill) keeps none here, and so
    // starts at its first entry below.
    if (count > 0)
        position = remembered < count ? remembered : count - 1;
    // A remembered row of 12 in a list of 10 becomes 9, and the -1 of a first fill becomes 0.
    if (count > 0 && position < 0)
        position = 0;
    // NoUpdate moves the current row without selecting it, since a selection here would mean
    // selecting the entry for printing.
    if (position >= 0)
        lstProblemList->setCurrentRow(position, QItemSelectionModel::NoUpdate);
    // Cleared before the call below, because lstProblemList_Click returns at once while it is set.
    // The call is needed because the row's own signal was muted.
    filling_ = false;
    if (position >= 0)
        lstProblemList_Click();
}

// Makes the current row the current parameter and refreshes all that depends on it. Also called
// directly from code to redraw the entry without moving the row.
void formEditSettings::lstProblemList_Click()
{
    if (filling_)
        return;
    checking::CheckingState& st = state_.checking;
    if (entry_->blocked()) {
        // The row goes back to the entry whose value is refused. Muting the signal keeps
        // setCurrentRow from calling this method again from within itself.
        filling_ = true;
        lstProblemList->setCurrentRow(LastListIndex, QItemSelectionModel::NoUpdate);
        filling_ = false;
        return;
    }
    int position = lstProblemList->currentRow();
    if (position < 0)
        return;
    LastListIndex = position;
    position = std::min(position, lstProblemList->count() - 1);
    const int p = lstProblemList->item(position)->data(Qt::UserRole).toInt();
    if (p < 0 || p >= model::kTableSize)
        return;
    const int16_t g = st.CurrentGroup;
    const auto gi = static_cast<std::size_t>(g);
    const model::ParamDef& e = slot().table[static_cast<std::size_t>(p)];
    st.CurrentTextLine = e.setCounts[gi] != 0 ? e.lineIndices[gi] : int16_t{0};
    st.CurrentParameter = static_cast<int16_t>(p);
    Show_Value_Entry_Frames();
    // The three numbers are the setting's own number, its table index and its row in the list.
    lblIndex->setText(QString("%1, %2, %3").arg(e.number).arg(p).arg(position));
    // Narrowing to float drops digits beyond single precision: 0.30000000000000004 and 0.3 become
    // the same number. The test for zero below narrows in the same way, so it agrees with what the
    // labels show.
    const auto single = [](double v) { return q(common::shortestText(static_cast<float>(v))); };
    lblMaxValue->setText("Max:  " + single(e.maximum));
    lblMinValue->setText("Min:  " + single(e.minimum));
    lblPrecision->setText("Precision:  " + single(e.step));
    lblUnits->setText("Units: " + q(model::unitText(e.unit)));
    // Limits that are all zero mean that the setting has none, so the frame is hidden.
    // SelectedParamHasPrecision is left unchanged in that case.
    if (static_cast<float>(e.maximum) != 0 || static_cast<float>(e.minimum) != 0 ||
        static_cast<float>(e.step) != 0) {
        st.SelectedParamHasPrecision = e.step != 0 ? -1 : 0;
        frmValueLimits->setVisible(true);
    } else {
        frmValueLimits->setVisible(false);
    }
    // A setting that is missing from the file shows its default. Nothing is stored by this, and
    // Text1_Click tells the user to add the setting first.
    Text1->setText(q(model::valueText(e.setCounts[gi] != 0 ? e.values[gi] : e.defaultValue)));
    // The texts of the slot on show: the other slot may hold another version.
    const std::string& help =
        state_.helpTable.text(state_.model.CurrentSlot, p, state_.model.RelayModelFlag);
    txtHelpInfo->setPlainText(help.empty() ? QString("No Help Available") : boxText(help));
    // The boxes must follow the new CurrentParameter at once: typing is stored under whatever
    // parameter is current, so old text left in the box would land on the wrong setting.
    Show_Comments();
}

void formEditSettings::showPrintSelection()
{
    const int16_t g = state_.checking.CurrentGroup;
    if (g < 0 || g > 8)
        return;
    // The former value is put back at the end instead of false, because Fill_Parameter_List calls
    // this while its own filling is still under way.
    const bool filling = std::exchange(filling_, true);
    for (int i = 0; i < lstProblemList->count(); ++i) {
        QListWidgetItem* item = lstProblemList->item(i);
        const int p = item->data(Qt::UserRole).toInt();
        item->setSelected(
            p >= 0 && p < model::kTableSize &&
            slot().table[static_cast<std::size_t>(p)].printSelected[static_cast<std::size_t>(g)] !=
                0);
    }
    filling_ = filling;
}

// The reverse of showPrintSelection. It also runs on each selection change made by the user, not
// just when the list loses focus. Entries that are not in the list keep their flags, so a choice
// made in another view survives.
void formEditSettings::lstProblemList_LostFocus()
{
    const int16_t g = state_.checking.CurrentGroup;
    if (g < 0 || g > 8)
        return;
    for (int i = 0; i < lstProblemList->count(); ++i) {
        QListWidgetItem* item = lstProblemList->item(i);
        const int p = item->data(Qt::UserRole).toInt();
        if (p >= 0 && p < model::kTableSize)
            slot().table[static_cast<std::size_t>(p)].printSelected[static_cast<std::size_t>(g)] =
                item->isSelected() ? -1 : 0;
    }
}

void formEditSettings::Show_Comments()
{
    const auto s = static_cast<std::size_t>(state_.model.CurrentSlot - 1);
    const int16_t p = state_.checking.CurrentParameter;
    const int16_t g = state_.checking.CurrentGroup;
    if (s >= 2)
        return;
    // setPlainText sends textChanged, and without the flag the handlers would treat the program's
    // filling as an edit by the user.
    showingComments_ = true;
    txtParamComments->setPlainText(
        p >= 0 && p < model::kTableSize
            ? boxText(state_.comments.SettingComments[s][static_cast<std::size_t>(p)])
            : QString());
    txtGroupComments->setPlainText(
        g >= 0 && g < model::kGroupIndexCount
            ? boxText(state_.comments.GroupComments[s][static_cast<std::size_t>(g)])
            : QString());
    showingComments_ = false;
}

// --- Value entry --------------------------------------------------------------------

void formEditSettings::Text1_Click()
{
    // A press in the box is answered with a message when the setting is not in the file for this
    // group, and the focus then goes to the list so that nothing is typed in vain.
    const model::ParamDef* e = selectedSetting();
    const int16_t g = state_.checking.CurrentGroup;
    if (e == nullptr || g < 0 || g > 8 || e->setCounts[static_cast<std::size_t>(g)] != 0)
        return;
    message("You must add the parameter to the file before a value is assigned");
    lstProblemList->setFocus();
}

// Stores and checks the typed value, on Enter as well as on focus loss. An accepted value
// refreshes the list; a refused one keeps the box in focus with a message.
void formEditSettings::Text1_LostFocus()
{
    // A message box shown from here takes the focus: that is no new entry.
    if (inEntry_ || lstProblemList->count() == 0)
        return;
    model::ParamDef* e = selectedSetting();
    const int16_t g = state_.checking.CurrentGroup;
    if (e == nullptr || g < 0 || g > 8)
        return;
    // Each return below has to clear this again, or all later entries would be ignored.
    inEntry_ = true;
    const int16_t p = state_.checking.CurrentParameter;
    // There is no line to hold a value, so nothing is stored. Unless a problem is still open, the
    // refill puts the default back in the box over whatever was typed.
    if (e->setCounts[static_cast<std::size_t>(g)] == 0) {
        if (entry_->EntryProblemFound == 0)
            Fill_Parameter_List();
        inEntry_ = false;
        return;
    }
    // Kinds that take no typed value are not checked: nothing was stored.
    if (e->kind != model::kNumeric && e->kind != model::kEnumerated && e->kind != model::kText) {
        Fill_Parameter_List();
        inEntry_ = false;
        return;
    }
    // Stored before it is checked: Check_Entered_Value is given no text, only the parameter and
    // its line.
    entry_->Store_Entered_Value(p, g, Text1->text().toStdString());
    const int16_t code = entry_->Check_Entered_Value(p, state_.checking.CurrentTextLine);
    // A code of 0 or more names a problem, and a negative one means that the value is accepted.
    if (code >= 0) {
        // If the entry is now blocked, this takes the list back to the entry at fault, also when
        // the focus was lost by a click on another row.
        lstProblemList_Click();
        // The box is offered the rounded text, which passes through this method again at the next
        // Enter or focus loss. This must follow the call above, which may rewrite the box.
        if (code == checking::kInvalidPrecision)
            Text1->setText(q(entry_->Round_Entered_Value()));
        message(entryProblemMessage(code));
        // Done while inEntry_ is still set, so focus changes caused by the message and by this
        // call start no second check.
        Text1->setFocus();
        inEntry_ = false;
        return;
    }
    Fill_Parameter_List();
    inEntry_ = false;
}

void formEditSettings::cmbTextOptions_Click()
{
    model::ParamDef* e = selectedSetting();
    const int16_t g = state_.checking.CurrentGroup;
    if (e == nullptr || g < 0 || g > 8 || cmbTextOptions->currentIndex() < 0)
        return;
    slot().modifiedFlag = -1;
    auto& value = e->values[static_cast<std::size_t>(g)];
    // A KRV720 file keeps the chosen word itself, the other model the position in the choice list.
    // Choosing the third entry stores its text in one case and the number 2 in the other.
    // Fill_Text_Options reads the value back by the same rule.
    if (state_.model.RelayModelFlag == 1) {
        value = cmbTextOptions->currentText().toStdString();
        Text1->setText(cmbTextOptions->currentText());
    } else {
        value = static_cast<int16_t>(cmbTextOptions->currentIndex());
    }
}

void formEditSettings::cmbTextOptions_LostFocus()
{
    const model::ParamDef* e = selectedSetting();
    const int16_t g = state_.checking.CurrentGroup;
    if (e != nullptr && g >= 0 && g <= 8) {
        const auto& value = e->values[static_cast<std::size_t>(g)];
        // A value that was never set or whose text is empty counts as nothing chosen. The user is
        // told and the focus goes back to the choices.
        if (std::holds_alternative<std::monostate>(value) || model::valueText(value).empty()) {
            message("A text setting must be selected for the parameter.");
            cmbTextOptions->setFocus();
        }
    }
    Fill_Parameter_List();
}

void formEditSettings::Fill_Text_Options(int16_t parameter)
{
    cmbTextOptions->clear();
    cmbTextOptions->setPlaceholderText(QString());
    if (parameter < 0 || parameter >= model::kTableSize)
        return;
    const model::ParamDef& e = slot().table[static_cast<std::size_t>(parameter)];
    const int16_t g = state_.checking.CurrentGroup;
    // The group is clamped so that the subscript holds even when no valid group is current.
    const model::ParamValue& value =
        e.values[static_cast<std::size_t>(std::clamp<int16_t>(g, 0, 8))];
    if (state_.model.RelayModelFlag == 1) {
        if (e.choices.empty()) {
            cmbTextOptions->setPlaceholderText("None defined");
            cmbTextOptions->setCurrentIndex(-1);
            return;
        }
        const std::string current = model::valueText(value);
        int selected = -1;
        std::size_t start = 0;
        // The choices are one string parted by blanks. In "OFF  ON" the first pass takes "OFF" and
        // moves start to 4; the blank there gives an empty word, which is skipped; the last pass
        // takes "ON" up to the end, 7, and start becomes 8, which ends the loop.
        while (start < e.choices.size()) {
            std::size_t end = e.choices.find(' ', start);
            if (end == std::string::npos)
                end = e.choices.size();
            const std::string word = e.choices.substr(start, end - start);
            start = end + 1;
            if (word.empty())
                continue;
            cmbTextOptions->addItem(q(word));
            if (word == current)
                selected = cmbTextOptions->count() - 1;
        }
        // Stays at -1 when the held value matches none of the words exactly, so the box shows no
        // choice instead of a wrong one.
        cmbTextOptions->setCurrentIndex(selected);
        return;
    }
    // The declared count is capped by the list's real size, so a count that is too large cannot
    // read past it.
    const int count = std::min<int>(e.choiceCount, static_cast<int>(e.choiceList.size()));
    for (int i = 0; i < count; ++i)
        cmbTextOptions->addItem(q(e.choiceList[static_cast<std::size_t>(i)]));
    // The held number is itself the position. A value that is not a number, or one outside the
    // list, leaves the box without a choice.
    const int position = model::isNumber(value) ? static_cast<int>(model::valueNumber(value)) : -1;
    cmbTextOptions->setCurrentIndex(position >= 0 && position < count ? position : -1);
}

// --- Maps ---------------------------------------------------------------------------

void formEditSettings::Setup_IO_Map_Grids()
{
    // Lays out heading, empty value row and sizes. The marks are lost with clear(), so the grids
    // have to be filled afterwards.
    const MapGeometry geometry = context_.session.mapGeometry();
    const ContactRange& c = geometry.contacts;
    const auto layOut = [](QTableWidget* grid, const char* label, int first, int last) {
        // One column for the label and one per contact: 1 to 12 needs 13 columns, 3 to 8 needs 7.
        // An empty range still keeps the label column.
        const int columns = std::max(last - first + 2, 1);
        grid->clear();
        grid->setColumnCount(columns);
        grid->setRowCount(2);
        auto* heading = new QTableWidgetItem(label);
        heading->setFlags(Qt::ItemIsEnabled);
        grid->setItem(0, 0, heading);
        for (int n = first; n <= last; ++n) {
            auto* item = new QTableWidgetItem(QString::number(n));
            item->setFlags(Qt::ItemIsEnabled);
            item->setTextAlignment(Qt::AlignCenter);
            // Contact n sits in column n - first + 1. Fill_IO_Map_Grid uses the same rule and
            // grdIOValue_Click its reverse, so the three must change together.
            grid->setItem(0, n - first + 1, item);
        }
        auto* labelCell = new QTableWidgetItem(QString());
        labelCell->setFlags(Qt::ItemIsEnabled);
        grid->setItem(1, 0, labelCell);
        // The design's sizes, widened to what the grid's font needs: every
        // heading whole and both rows in sight, so that nothing scrolls.
        const QFontMetrics metrics(grid->font());
        const int margin = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 2);
        // All number columns share one width, taken from the first and last number and the X. With
        // a range of 1 to 12 the "12" or the X decides.
        const int numberWidth = std::max({metrics.horizontalAdvance(QString::number(first)),
                                          metrics.horizontalAdvance(QString::number(last)),
                                          metrics.horizontalAdvance("X")}) +
                                margin;
        int width = 0;
        for (int col = 0; col < columns; ++col) {
            grid->setColumnWidth(
                col, col == 0 ? std::max(px(350), metrics.horizontalAdvance(label) + margin)
                              : std::max(px(215), numberWidth));
            width += grid->columnWidth(col);
        }
        const int rowHeight = std::max(px(255), metrics.height() + 4);
        for (int row = 0; row < 2; ++row)
            grid->setRowHeight(row, rowHeight);
        // The frame is added on both sides. With rows of 20 pixels and a frame of 1 the grid is 42
        // pixels high.
        grid->setFixedSize(width + 2 * grid->frameWidth(), 2 * rowHeight + 2 * grid->frameWidth());
    };
    // Both input grids get the same range, so an input's inversion stands in the same column as
    // its map cell.
    if (optGroupInput->isChecked()) {
        frmIOValue->setTitle("Input Map");
        layOut(grdIOValue, "Inp#", c.FirstContactInput, c.LastContactInput);
        layOut(grdInputInverter, "Inp#", c.FirstContactInput, c.LastContactInput);
    } else {
        frmIOValue->setTitle("Output Map");
        layOut(grdIOValue, "RLY#", c.FirstOutputRelay, c.LastOutputRelay);
    }
}

void formEditSettings::Show_Value_Entry_Frames()
{
    const model::ParamDef* e = selectedSetting();
    if (e == nullptr)
        return;
    // The system part has no maps, so it uses the value box or the choices just as the settings
    // view does. In the map views the grid takes the place of both.
    if (state_.checking.CurrentGroup == 0 || optGroupLogic->isChecked()) {
        const bool choices = e->kind == model::kEnumerated;
        frmTextOptions->setVisible(choices);
        frmValue->setVisible(!choices);
        frmIOValue->setVisible(false);
        frmInputInverter->setVisible(false);
        if (choices)
            Fill_Text_Options(state_.checking.CurrentParameter);
        return;
    }
    frmTextOptions->setVisible(false);
    frmValue->setVisible(false);
    frmIOValue->setVisible(true);
    frmInputInverter->setVisible(optGroupInput->isChecked() && inverterShownForVersion());
    Fill_IO_Map_Grid();
}

// Writes one cell of the value row. A missing value looks the same as false, a blank. The grid
// takes ownership of the new item and deletes the one it replaces.
void formEditSettings::setCell(QTableWidget* grid, int column, const std::optional<bool>& set)
{
    // Column 0 holds the row's label, and columns past the grid's end are dropped, so callers may
    // pass a fixed range.
    if (column <= 0 || column >= grid->columnCount())
        return;
    auto* item = new QTableWidgetItem(set.value_or(false) ? "X" : " ");
    item->setTextAlignment(Qt::AlignCenter);
    grid->setItem(1, column, item);
}

void formEditSettings::Fill_IO_Map_Grid()
{
    const MapGeometry geometry = context_.session.mapGeometry();
    MapCells cells(state_.model, geometry);
    const bool input = optGroupInput->isChecked();
    const int first =
        input ? geometry.contacts.FirstContactInput : geometry.contacts.FirstOutputRelay;
    const int last = input ? geometry.contacts.LastContactInput : geometry.contacts.LastOutputRelay;
    // With relays starting at 3, relay 5 is written to column 3.
    for (int n = first; n <= last; ++n)
        setCell(grdIOValue, n - first + 1,
                cells.mapCell(input ? MapView::Input : MapView::Output,
                              state_.checking.CurrentGroup, state_.checking.CurrentParameter, n));
}

void formEditSettings::Fill_Input_Inverter_Grid()
{
    // isHidden looks at the frame's own state. isVisible would be false while the dialog is not
    // yet on screen, and the grid would then stay empty at the first showing.
    if (frmInputInverter->isHidden())
        return;
    MapCells cells(state_.model, context_.session.mapGeometry());
    // Inverter cells are addressed by column, 1 to 12, and not by contact number as in the map;
    // grdInputInverter_Click does the same. setCell ignores columns that a smaller grid lacks.
    for (int i = 1; i <= 12; ++i)
        setCell(grdInputInverter, i, cells.inverterCell(state_.checking.CurrentGroup, i));
}

void formEditSettings::grdIOValue_Click()
{
    const int row = grdIOValue->currentRow();
    const int column = grdIOValue->currentColumn();
    // Row 0 is the heading and column 0 the label, so neither can be toggled.
    if (row != 1 || column <= 0)
        return;
    const MapGeometry geometry = context_.session.mapGeometry();
    MapCells cells(state_.model, geometry);
    const bool input = optGroupInput->isChecked();
    const int first =
        input ? geometry.contacts.FirstContactInput : geometry.contacts.FirstOutputRelay;
    // The reverse of the layout's rule: column 3 in a grid that starts at relay 3 is relay 5.
    const int contact = first + column - 1;
    const MapView view = input ? MapView::Input : MapView::Output;
    const int16_t g = state_.checking.CurrentGroup;
    const int16_t p = state_.checking.CurrentParameter;
    // A refused toggle leaves the model as it was, so the slot is not marked as changed.
    if (!cells.toggleMapCell(view, g, p, contact))
        return;
    slot().modifiedFlag = -1;
    // The cell is read back from the model instead of flipping the X, so the grid shows what was
    // really stored.
    setCell(grdIOValue, column, cells.mapCell(view, g, p, contact));
}

void formEditSettings::grdInputInverter_Click()
{
    const int row = grdInputInverter->currentRow();
    const int column = grdInputInverter->currentColumn();
    if (row != 1 || column <= 0)
        return;
    MapCells cells(state_.model, context_.session.mapGeometry());
    const int16_t g = state_.checking.CurrentGroup;
    if (!cells.toggleInverterCell(g, column))
        return;
    slot().modifiedFlag = -1;
    setCell(grdInputInverter, column, cells.inverterCell(g, column));
}

// --- Group commands -----------------------------------------------------------------

// The list and the value frames show what the command left, so that the value
// box does not store its old text over the new value at its next focus loss.
void formEditSettings::refreshAfterGroupCommand()
{
    Fill_Input_Inverter_Grid();
    Fill_Parameter_List();
    Show_Comments();
}

void formEditSettings::cmdCopyGroup_Click()
{
    // A value with a problem is settled first: closing would write it back
    // over what the copy made.
    if (entry_->blocked())
        return;
    const MapGeometry geometry = context_.session.mapGeometry();
    cmdCopyGroup->setCursor(Qt::WaitCursor);
    // An empty text means that the copy was made; any other text is the reason for refusing and is
    // shown to the user, with the window left as it is.
    const std::string refusal = copyGroupCommand(
        state_.model, geometry, cmbCopyGroupFrom->currentIndex(), cmbCopyGroupTo->currentIndex());
    cmdCopyGroup->unsetCursor();
    if (!refusal.empty()) {
        message(refusal);
        return;
    }
    refreshAfterGroupCommand();
}

void formEditSettings::cmdSetGroupDefaults_Click()
{
    // As with the copy, a value still under its block would be written back at closing, over the
    // default just set.
    if (entry_->blocked())
        return;
    if (state_.model.dialogs().message(groupDefaultsWarning(), common::Buttons::OkCancel,
                                       common::Icon::None) != common::Answer::Ok)
        return;
    try {
        // Works on the group on show, unlike the copy command, which takes its groups from its own
        // two boxes.
        Set_Group_To_Defaults(state_.model, state_.checking, context_.session.listing(),
                              state_.checking.CurrentGroup);
    } catch (const common::RuntimeException& e) {
        // The group is as it was: the user's work stays, and so does the program.
        message(common::errorReportText(
            "There was an error trying to set the Group to its defaults.", e.error()));
        return;
    }
    refreshAfterGroupCommand();
}

void formEditSettings::cmdPrintLimits_Click()
{
    context_.windows.printLimits();
}

// --- Configure, catalog number, comments file ---------------------------------------

namespace {

// Shared by all five configure handlers: no change while Form_Activate is setting the marks, and
// none for files from version 2.3 on, whose menu is for viewing.
bool configureLocked(const formEditSettings& w, const model::SettingsSlot& s)
{
    return w.ActivatingFlag || s.version >= 2.3f;
}

} // namespace

void formEditSettings::formEditSettingsConfigureCommDNP_Click()
{
    model::SettingsSlot& s = slot();
    // isChecked() still gives the state from before the click, because connectCheckable undid Qt's
    // flip. A click on the protocol already chosen therefore does nothing, and the three entries
    // behave like radio buttons.
    if (configureLocked(*this, s) || formEditSettingsConfigureCommDNP->isChecked())
        return;
    formEditSettingsConfigureCommDNP->setChecked(true);
    formEditSettingsConfigureCommMBP->setChecked(false);
    formEditSettingsConfigureCommNone->setChecked(false);
    // Exactly one of the three communication flags is left at -1, in step with the marks set
    // above.
    s.dnpFlag = -1;
    s.modbusPlusFlag = 0;
    s.noNetworkFlag = 0;
    // The refill runs FillInShowVariable again, now with the changed flags.
    Fill_Parameter_List();
}

void formEditSettings::formEditSettingsConfigureCommMBP_Click()
{
    model::SettingsSlot& s = slot();
    if (configureLocked(*this, s) || formEditSettingsConfigureCommMBP->isChecked())
        return;
    formEditSettingsConfigureCommMBP->setChecked(true);
    formEditSettingsConfigureCommDNP->setChecked(false);
    formEditSettingsConfigureCommNone->setChecked(false);
    s.modbusPlusFlag = -1;
    s.dnpFlag = 0;
    s.noNetworkFlag = 0;
    Fill_Parameter_List();
}

void formEditSettings::formEditSettingsConfigureCommNone_Click()
{
    model::SettingsSlot& s = slot();
    if (configureLocked(*this, s) || formEditSettingsConfigureCommNone->isChecked())
        return;
    formEditSettingsConfigureCommNone->setChecked(true);
    formEditSettingsConfigureCommMBP->setChecked(false);
    formEditSettingsConfigureCommDNP->setChecked(false);
    // Choosing None is held as a flag of its own besides clearing the other two, the same state
    // setConfigureChecks derives when both are 0.
    s.noNetworkFlag = -1;
    s.modbusPlusFlag = 0;
    s.dnpFlag = 0;
    Fill_Parameter_List();
}

void formEditSettings::formEditSettingsConfigureHardwareRecloser_Click()
{
    model::SettingsSlot& s = slot();
    if (configureLocked(*this, s))
        return;
    // The mark still shows the state from before the click, so its opposite is the new one. Unlike
    // the communication entries, this one can be switched off by a second click.
    const bool on = !formEditSettingsConfigureHardwareRecloser->isChecked();
    formEditSettingsConfigureHardwareRecloser->setChecked(on);
    s.recloserFlag = on ? -1 : 0;
    Fill_Parameter_List();
}

void formEditSettings::formEditSettingsConfigureBreakerProtection_Click()
{
    model::SettingsSlot& s = slot();
    if (configureLocked(*this, s))
        return;
    // A plain on and off switch like the recloser's: the old mark is inverted, then the mark and
    // the flag are set together.
    const bool on = !formEditSettingsConfigureBreakerProtection->isChecked();
    formEditSettingsConfigureBreakerProtection->setChecked(on);
    s.breakerProtectionFlag = on ? -1 : 0;
    Fill_Parameter_List();
}

void formEditSettings::mnuCatalogNumberModify_Click()
{
    model::ParameterModel& m = state_.model;
    // Copies, not references, because the two calls below work on the model and the old texts are
    // needed for the comparison.
    const std::string catalog = slot().catalogNumber;
    const std::string modelCode = slot().modelCode;
    m.Ask_Catalog_Number();
    m.Decode_Catalog_Number();
    // Both are part of the file's prefix: a change must be saved.
    if (slot().catalogNumber != catalog || slot().modelCode != modelCode)
        slot().modifiedFlag = -1;
    // The identity labels, ratings and check marks are all read again from the slot, since the
    // decoding may have touched any of them, and the list is then filled to match.
    showSlotIdentity();
    showRatings();
    setConfigureChecks();
    Fill_Parameter_List();
}

void formEditSettings::formEditSettingsFileloadCommentFile_Click()
{
    // Comment files are named by relay model, so the dialog offers those of the model being
    // edited.
    const char* pattern = state_.model.RelayModelFlag == 1 ? "KRV720_*.cmt" : "KRV710_*.cmt";
    common::FileDialogRequest request;
    request.fileName = pattern;
    request.title = "Load Comment File";
    request.defaultExtension = "cmt";
    // Description and pattern are parted by a bar: "Comment Files (KRV720_*.cmt)|KRV720_*.cmt".
    request.filter = std::string("Comment Files (") + pattern + ")|" + pattern;
    const auto chosen = state_.model.dialogs().openFile(request);
    // Cancelled: the comments held stay as they are.
    if (!chosen || chosen->path.empty())
        return;
    std::string path = chosen->path;
    state_.commentsFile.Load_Comments_File(path);
    lstProblemList_Click();
    // Needed besides the call above, which returns before it reaches the comments when the list
    // has no current row or a value is blocked.
    Show_Comments();
}

} // namespace dandrix::editing::ui
