#pragma once
// The problem list window "Setting Problem Report": the name and value
// problems of the text listing group by group, the selected problem's line,
// value, limits and text options, and the repairs of the listing in memory
// (value, text option, whole line, deletion) with the re-test of every line.
//
// A window of the main window's, made on first use and kept for the run, not
// modal; Close and a clean re-test only hide it, so its lists and selection
// stay until it is shown again. It works on the session's listing, which
// must outlive the window. Every box goes through the dialog service.

#include "dandrix/checking/ProblemList.h"
#include "dandrix/checking/SettingsListing.h"
#include "dandrix/session/ui/WindowContext.h"

#include <QWidget>

#include <array>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace dandrix::checking::ui {

class formProblem : public QWidget
{
    Q_OBJECT

public:
    explicit formProblem(const dandrix::session::ui::WindowContext& context);

    // Shows the window and runs its activation steps once for this showing:
    // group 0 listed, then the re-test while editing is not yet allowed,
    // else the summary (which may hide the window again).
    void showWindow();
    // Selects the list the open command chose (before the window is shown).
    void selectList(SettingsListing::ProblemListChoice choice);

    // Handlers, as the window's design names them.
    void Form_Activate();
    void optGroup_Click(int index);
    void optNameList_Click();
    void optValueList_Click();
    void lstProblemList_Click();
    void Text1_Click();
    void Text1_LostFocus();
    void Text2_Click();
    void Text2_LostFocus();
    void cmbTextOptions_Click();
    void cmdDeleteLine_Click();
    void cmdCheckParam_Click();
    void cmdClose_Click();
    void Show_Problem_Summary();
    void Fill_Text_Options(int16_t slot);

    // The list shown, the entry behind each position and the last position selected.
    ProblemListKind listKind() const;
    const std::vector<int16_t>& ShownProblemIndex() const { return shownIndex_; }
    int ShownProblemCount() const { return static_cast<int>(shownIndex_.size()); }
    int LastListIndex = 0;

    // Controls.
    std::array<QRadioButton*, 9> optGroup{};
    QRadioButton* optNameList = nullptr;
    QRadioButton* optValueList = nullptr;
    QLabel* lblProblemList = nullptr;
    QListWidget* lstProblemList = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLabel* lblProbDescription = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QRadioButton* optRoundUp = nullptr;
    QRadioButton* optRoundDown = nullptr;
    QLabel* lblTextOptionsOnlyMsg = nullptr;
    QComboBox* cmbTextOptions = nullptr;
    QPushButton* cmdCheckParam = nullptr;
    QPushButton* cmdDeleteLine = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void fillList(ProblemListKind kind);
    // Selects a list position from code and runs the list's click handler.
    void selectPosition(int position);
    void refreshGroupCaptions();
    void message(const std::string& text);
    model::ParamDef& currentSetting();

    SettingsListing& listing_;
    SettingsChecker& checker_;
    CheckingState& state_;
    model::ParameterModel& model_;
    std::vector<int16_t> shownIndex_;
};

} // namespace dandrix::checking::ui
