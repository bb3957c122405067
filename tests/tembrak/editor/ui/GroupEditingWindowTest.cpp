/*
 * Drives the dialog that copies and clears whole logic groups, opened through the main form's menu
 * handler. Each test picks list entries, queues the answer to the confirmation and calls the
 * button's handler, then checks both the session's logic and the fields of the main form, which
 * must follow without the group being chosen again. The dialog is not modal, so the logic can be
 * replaced while it stays open, and its lists have to keep up.
 */
#include "tembrak/editor/ui/formGroupEditingFunctions.h"
#include "tembrak/editor/ui/formKrv710OptionsTembrak.h"

#include "TembrakWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

using common::Answer;
using namespace tembrak::logic;
using tembrak::editor::ui::formGroupEditingFunctions;

namespace {

struct GroupEditingWindow : testsupport::TembrakWindow
{
    formGroupEditingFunctions& open()
    {
        form->mnuGroupEditingFunctions_Click();
        return *form->groupEditingWindow();
    }
    static std::vector<std::string> entries(const QComboBox& list)
    {
        std::vector<std::string> e;
        for (int i = 0; i < list.count(); ++i)
            e.push_back(list.itemText(i).toStdString());
        return e;
    }
};

} // namespace

TEST_F(GroupEditingWindow, CopyToAllGroupsCopiesEveryPartAndRedrawsTheUnitOnView)
{
    start({writeSample()});
    form->mnuGroup_Click(2);
    formGroupEditingFunctions& d = open();
    EXPECT_EQ(d.windowTitle(), "Group Editing Functions");
    EXPECT_FALSE(d.isModal());
    EXPECT_EQ(entries(*d.cmbCopyGroupFrom).size(), 8u);
    EXPECT_EQ(entries(*d.cmbCopyGroupTo).back(), "All Groups");
    EXPECT_EQ(entries(*d.cmbClearGroup).size(), 9u);
    EXPECT_FALSE(d.cmbCopyGroupFrom->isEditable() || d.cmbCopyGroupTo->isEditable() ||
                 d.cmbClearGroup->isEditable());

    // A copy, not a reference: it must still hold the old groups after the command has changed the
    // session's logic.
    const LogicState before = form->session().logic();
    // The list index is the group number less one, so 2 is Group 3; index 8, past the eight
    // groups, is All Groups.
    d.cmbCopyGroupFrom->setCurrentIndex(2);
    d.cmbCopyGroupTo->setCurrentIndex(8);
    // Queued before the click, because the handler asks and acts before it returns.
    dialogs.answer(Answer::Ok);
    d.cmdCopyGroup_Click();

    const auto& shown = dialogs.last().message;
    EXPECT_EQ(shown.title, "Confirm Group Copy Selection");
    EXPECT_EQ(shown.buttons, common::Buttons::OkCancel);
    EXPECT_EQ(shown.icon, common::Icon::Exclamation);
    EXPECT_EQ(shown.text.rfind("Select OK to copy from Group 3 to All Groups.", 0), 0u);
    // Group 3 is among its own targets here and has to come out unchanged.
    for (int g = 1; g <= 8; ++g)
        EXPECT_EQ(form->session().logic().LogicData.group(g), before.LogicData.group(3)) << g;
    EXPECT_TRUE(form->session().logic().LogicChanged);
    // Group 2 is on view: its pick-up time now shows group 3's.
    EXPECT_EQ(form->txtTimerPU->text(), "300");
}

TEST_F(GroupEditingWindow, RefusalsAndCancelChangeNothing)
{
    start({writeSample()});
    formGroupEditingFunctions& d = open();
    const LogicState before = form->session().logic();

    // Index 1 is Group 2 in both lists. The refusal comes only after the confirmation is answered
    // with OK, hence two messages.
    d.cmbCopyGroupFrom->setCurrentIndex(1);
    d.cmbCopyGroupTo->setCurrentIndex(1);
    dialogs.answer(Answer::Ok);
    d.cmdCopyGroup_Click();
    EXPECT_EQ(dialogs.messageTexts().back(), "Can not copy to the same group.");
    EXPECT_EQ(dialogs.shown().size(), 2u); // confirmed first
    EXPECT_FALSE(form->session().logic().LogicChanged);

    d.cmbCopyGroupTo->setCurrentIndex(4);
    dialogs.answer(Answer::Cancel);
    d.cmdCopyGroup_Click();
    d.cmbClearGroup->setCurrentIndex(8);
    dialogs.answer(Answer::Cancel);
    d.cmdClearGroup_Click();
    EXPECT_EQ(dialogs.last().message.title, "Confirm Group Clear Selection");
    EXPECT_EQ(form->session().logic().LogicData, before.LogicData);
    EXPECT_FALSE(form->session().logic().LogicChanged);
}

TEST_F(GroupEditingWindow, ClearingTheGroupOnViewEmptiesWhatIsShown)
{
    start({writeSample()});
    formGroupEditingFunctions& d = open();
    EXPECT_TRUE(form->cbxOutputMap.at(2)->isChecked());
    d.cmbClearGroup->setCurrentIndex(0);
    dialogs.answer(Answer::Ok);
    d.cmdClearGroup_Click();
    EXPECT_EQ(dialogs.last().message.text.rfind("Select OK to clear Group 1's logic settings.", 0),
              0u);
    // A cleared group equals a default-built one; comparing group 2 with the sample shows that the
    // clearing did not spill over.
    EXPECT_EQ(form->session().logic().LogicData.group(1), PlcLogicGroup{});
    EXPECT_EQ(form->session().logic().LogicData.group(2), sampleLogic().LogicData.group(2));
    EXPECT_EQ(form->txtPlo[5]->text(), "NO CONNECT");
    EXPECT_EQ(form->txtTimerPU->text(), "0");
    EXPECT_FALSE(form->cbxOutputMap.at(2)->isChecked());

    d.cmdClose_Click();
    EXPECT_NE(window.key("Tembrak", "GEFWinWidth"), "<none>");
    EXPECT_EQ(window.key("Tembrak", "GEFScreenMode"), "0");
}

TEST_F(GroupEditingWindow, ListsFollowAKrv710LogicOfSixGroups)
{
    writeDatabase("1.20", 5, 6);
    start();
    formGroupEditingFunctions& d = open();
    ASSERT_EQ(entries(*d.cmbClearGroup).size(), 9u);

    // A new KRV710 logic while the dialog stays open.
    onDialog = [](QDialog& dialog) {
        // Done at once accepts what the dialog has preselected. The cast to a reference throws if
        // some other dialog turns up.
        dynamic_cast<tembrak::editor::ui::formKrv710OptionsTembrak&>(dialog).cmdDone_Click();
    };
    form->mnuFileNewKrv710_Click();
    ASSERT_EQ(form->session().logic().NumberOfGroups, 6);
    EXPECT_EQ(entries(*d.cmbCopyGroupTo),
              (std::vector<std::string>{"Group 1", "Group 2", "Group 3", "Group 4", "Group 5",
                                        "Group 6", "All Groups"}));

    // The storage has room for eight groups even when the logic uses six, so groups 7 and 8 can
    // hold a value that shows where the clearing stops.
    for (int g = 1; g <= 8; ++g)
        form->session().logic().LogicData.group(g).timer(1, 2) = 7;
    // Index 6 is All Groups in this list but was Group 7 in the list of eight, so a list or
    // handler still counting eight groups would clear the wrong ones.
    d.cmbClearGroup->setCurrentIndex(6);
    dialogs.answer(Answer::Ok);
    d.cmdClearGroup_Click();
    for (int g = 1; g <= 6; ++g)
        EXPECT_EQ(form->session().logic().LogicData.group(g).timer(1, 2), 0) << g;
    EXPECT_EQ(form->session().logic().LogicData.group(7).timer(1, 2), 7);
}
