#include "tembrak/program/ui/TembrakProgram.h"

#include "common/ui/QtDialogService.h"

namespace tembrak::program::ui {

TembrakProgram::TembrakProgram(tembrak::editor::ui::formPLG::Options options)
{
    common::DialogService* dialogs = options.dialogs;
    if (dialogs == nullptr) {
        ownDialogs_ = std::make_unique<common::ui::QtDialogService>("Tembrak32");
        dialogs = ownDialogs_.get();
    }
    session_ = std::make_unique<tembrak::session::TembrakSession>(*dialogs);
    main_ = std::make_unique<tembrak::editor::ui::formPLG>(*session_, std::move(options));
    if (ownDialogs_)
        ownDialogs_->setParentWidget(main_.get());
}

TembrakProgram::~TembrakProgram() = default;

void TembrakProgram::start()
{
    main_->Form_Load();
    main_->show();
}

} // namespace tembrak::program::ui
