#include "dandrix/program/ui/DandrixProgram.h"

#include "common/ui/QtDialogService.h"

namespace dandrix::program::ui {

DandrixProgram::DandrixProgram(dandrix::shell::ui::FormSEA::Options options)
{
    common::DialogService* dialogs = options.dialogs;
    if (dialogs == nullptr) {
        ownDialogs_ = std::make_unique<common::ui::QtDialogService>("Dandrix32");
        dialogs = ownDialogs_.get();
    }
    session_ = std::make_unique<dandrix::session::DandrixSession>(*dialogs);
    main_ = std::make_unique<dandrix::shell::ui::FormSEA>(*session_, std::move(options));
    if (ownDialogs_)
        ownDialogs_->setParentWidget(main_.get());
    main_->Form_Initialize();
}

DandrixProgram::~DandrixProgram() = default;

void DandrixProgram::start()
{
    main_->Form_Load();
}

} // namespace dandrix::program::ui
