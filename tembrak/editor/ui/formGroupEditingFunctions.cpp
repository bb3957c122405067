#include "tembrak/editor/ui/formGroupEditingFunctions.h"

#include "common/WindowKeys.h"
#include "common/ui/BusyPointer.h"
#include "common/ui/ScreenMetrics.h"
#include "common/ui/TextQt.h"
#include "common/ui/WidgetPlacement.h"
#include "tembrak/editor/GroupEditing.h"
#include "tembrak/editor/TembrakStartUp.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

using common::ui::BusyPointer;
using common::ui::place;
using common::ui::ScreenMetrics;
using common::ui::toQString;

namespace tembrak::editor::ui {

namespace {

const common::WindowPlacementKeys& keys()
{
    static const common::WindowPlacementKeys k = common::prefixedWindowKeys("GEF");
    return k;
}

} // namespace

formGroupEditingFunctions::formGroupEditingFunctions(
    const tembrak::session::ui::WindowContext& context, std::function<void()> showUnitOnView)
    : QDialog(&context.owner), state_(context.session.logic()), dialogs_(context.session.dialogs()),
      config_(context.session.config()), showUnitOnView_(std::move(showUnitOnView))
{
    setObjectName("formGroupEditingFunctions");
    setWindowTitle("Group Editing Functions");
    setModal(false);
    // Unloaded on closing: the next opening builds the lists again.
    setAttribute(Qt::WA_DeleteOnClose);
    Frame1 = new QGroupBox(this);
    cmdCopyGroup = new QPushButton("Copy Group", Frame1);
    Label1 = new QLabel("From:", Frame1);
    cmbCopyGroupFrom = new QComboBox(Frame1);
    Label2 = new QLabel("To:", Frame1);
    cmbCopyGroupTo = new QComboBox(Frame1);
    Frame2 = new QGroupBox(this);
    cmdClearGroup = new QPushButton("Clear Group", Frame2);
    cmbClearGroup = new QComboBox(Frame2);
    cmdClose = new QPushButton("Close", this);
    place(Frame1, 120, 60, 3075, 1935);
    place(cmdCopyGroup, 600, 240, 1875, 435);
    place(Label1, 120, 840, 600, 315);
    place(cmbCopyGroupFrom, 840, 810, 2055, 315);
    place(Label2, 120, 1380, 600, 315);
    place(cmbCopyGroupTo, 840, 1350, 2055, 315);
    place(Frame2, 120, 2100, 3075, 1215);
    place(cmdClearGroup, 600, 240, 1875, 435);
    place(cmbClearGroup, 840, 780, 2055, 315);
    place(cmdClose, 1080, 3450, 1155, 435);
    setFixedSize(ScreenMetrics::twipsToPixels(3315), ScreenMetrics::twipsToPixels(4035));
    connect(cmdCopyGroup, &QPushButton::clicked, this,
            &formGroupEditingFunctions::cmdCopyGroup_Click);
    connect(cmdClearGroup, &QPushButton::clicked, this,
            &formGroupEditingFunctions::cmdClearGroup_Click);
    connect(cmdClose, &QPushButton::clicked, this, &formGroupEditingFunctions::cmdClose_Click);
}

void formGroupEditingFunctions::Form_Load()
{
    common::ui::restorePlacement(*this, config_, kSection, keys());
    fillLists();
}

void formGroupEditingFunctions::fillLists()
{
    // The lists are not editable: a typed text would act on group 1 while
    // the confirmation named the text.
    cmbCopyGroupFrom->clear();
    cmbCopyGroupTo->clear();
    cmbClearGroup->clear();
    for (const auto& entry : groupEntries(state_.NumberOfGroups)) {
        cmbCopyGroupFrom->addItem(toQString(entry));
        cmbCopyGroupTo->addItem(toQString(entry));
        cmbClearGroup->addItem(toQString(entry));
    }
    cmbCopyGroupTo->addItem(kAllGroups);
    cmbClearGroup->addItem(kAllGroups);
    cmbCopyGroupFrom->setCurrentIndex(0);
    cmbCopyGroupTo->setCurrentIndex(0);
    cmbClearGroup->setCurrentIndex(0);
}

void formGroupEditingFunctions::showAgainIfOnView(int group)
{
    if (group == state_.CurrentGroup && showUnitOnView_)
        showUnitOnView_();
}

void formGroupEditingFunctions::cmdCopyGroup_Click()
{
    const std::string text =
        copyConfirmationText(common::ui::fromQString(cmbCopyGroupFrom->currentText()),
                             common::ui::fromQString(cmbCopyGroupTo->currentText()));
    if (dialogs_.message(text, common::Buttons::OkCancel, common::Icon::Exclamation,
                         "Confirm Group Copy Selection") != common::Answer::Ok)
        return;
    const GroupTargets t = copyTargets(state_.NumberOfGroups, cmbCopyGroupFrom->currentIndex(),
                                       cmbCopyGroupTo->currentIndex());
    if (t.sameGroup) {
        dialogs_.message("Can not copy to the same group.", common::Buttons::Ok,
                         common::Icon::Exclamation);
        return;
    }
    BusyPointer busy;
    state_.LogicChanged = tembrak::logic::kTrue;
    for (int g : t.groups) {
        copyGroup(state_, t.from, g);
        showAgainIfOnView(g);
    }
}

void formGroupEditingFunctions::cmdClearGroup_Click()
{
    const std::string text =
        clearConfirmationText(common::ui::fromQString(cmbClearGroup->currentText()));
    if (dialogs_.message(text, common::Buttons::OkCancel, common::Icon::Exclamation,
                         "Confirm Group Clear Selection") != common::Answer::Ok)
        return;
    BusyPointer busy;
    state_.LogicChanged = tembrak::logic::kTrue;
    for (int g : clearTargets(state_.NumberOfGroups, cmbClearGroup->currentIndex())) {
        Clear_Group(state_, g);
        showAgainIfOnView(g);
    }
}

void formGroupEditingFunctions::cmdClose_Click()
{
    close();
}

void formGroupEditingFunctions::reject()
{
    // Escape closes as the close box does, so the placement is saved.
    close();
}

void formGroupEditingFunctions::closeEvent(QCloseEvent* event)
{
    common::ui::savePlacement(*this, config_, kSection, keys());
    event->accept();
}

} // namespace tembrak::editor::ui
