/*
 * Assembles the program in order of dependency: a dialog service, the session built on it, then
 * the main window, which gets a callback that makes the analysis and output parts. start() loads
 * the main window before showing it.
 */
#include "quelvor/program/ui/QuelvorProgram.h"

#include "common/ui/QtDialogService.h"
#include "quelvor/export/ui/OutputCommandSet.h"
#include "quelvor/program/analysis/ui/AnalysisWindowSet.h"

namespace quelvor::program::ui {

QuelvorProgram::QuelvorProgram(quelvor::program::ui::ControlForm::Options options)
{
    // Read here because options is moved into the main window below.
    common::DialogService* dialogs = options.dialogs;
    if (dialogs == nullptr) {
        ownDialogs_ = std::make_unique<common::ui::QtDialogService>("Quelvor32");
        dialogs = ownDialogs_.get();
    }
    session_ = std::make_unique<quelvor::session::QuelvorSession>(*dialogs);
    main_ = std::make_unique<quelvor::program::ui::ControlForm>(
        *session_,
        [this](const quelvor::session::ui::WindowContext& context) {
            analysis_ = new quelvor::program::analysis::ui::AnalysisWindowSet(context);
            output_ = new quelvor::exporting::ui::OutputCommandSet(context);
            return quelvor::program::ui::ControlForm::ProgramParts{*analysis_, *analysis_,
                                                                   *output_};
        },
        std::move(options));
    // The main window did not exist when the service was made; a service passed in by the caller
    // keeps its own parent.
    if (ownDialogs_)
        ownDialogs_->setParentWidget(main_.get());
}

QuelvorProgram::~QuelvorProgram() = default;

void QuelvorProgram::start()
{
    main_->Form_Load();
    main_->show();
}

} // namespace quelvor::program::ui
