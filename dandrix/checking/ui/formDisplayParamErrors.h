#pragma once
// The window "Parameter Error and Correction Report": one line per
// correction of the last opened or converted settings file, the description
// of the selected one, and the printout of the whole report on the current
// printer.
//
// Made each time it is shown and deleted when closed, so every showing lists
// the corrections of that moment; it keeps no position and is centred. It
// reads the session's checking state and the model's current slot, which
// must outlive it, and changes nothing.

#include "common/ui/ProgramPrinter.h"
#include "dandrix/checking/CheckingState.h"
#include "dandrix/model/ParameterModel.h"
#include "dandrix/session/ui/WindowContext.h"

#include <QWidget>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace dandrix::checking::ui {

class formDisplayParamErrors : public QWidget
{
    Q_OBJECT

public:
    // Fills the list and centres the window (Form_Load). The context's owner
    // owns it (it stays a window of its own).
    explicit formDisplayParamErrors(const dandrix::session::ui::WindowContext& context);

    void Form_Load();
    void Form_Activate();
    // Lists the corrections now recorded, the first selected.
    void listCorrections();
    void lstParamName_Click();
    void cmdPrint_Click();
    void cmdClose_Click();

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QListWidget* lstParamName = nullptr;
    QPlainTextEdit* txtDiscription = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    bool event(QEvent* event) override;

private:
    const CheckingState& state_;
    model::ParameterModel& model_;
    common::ui::ProgramPrinter& printer_;
};

} // namespace dandrix::checking::ui
