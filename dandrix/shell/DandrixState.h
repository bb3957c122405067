#pragma once
// Dandrix32's program-wide state: the settings model with its two slots, the
// file-transfer values, the checking state, help texts, comments and the
// KRV710 tables. One instance, owned by the program's session
// (dandrix::session::DandrixSession) or by the batch report run; the model's
// help-text and comments hooks point into it, so it never moves.

#include "common/DialogService.h"
#include "dandrix/checking/CheckingState.h"
#include "dandrix/checking/CommentsFile.h"
#include "dandrix/checking/HelpTexts.h"
#include "dandrix/checking/ModelHooks.h"
#include "dandrix/checking/SettingsChecker.h"
#include "dandrix/model/BinarySettingsFile.h"
#include "dandrix/model/ParameterModel.h"
#include "dandrix/shell/Krv710State.h"

namespace dandrix::shell {

struct DandrixState
{
    explicit DandrixState(common::DialogService& dialogs)
        : model(dialogs), helpTexts(model, helpTable, comments), commentsFile(model, comments),
          checker(model, checking)
    {
        checking::connectModelHooks(model, helpTexts, commentsFile);
    }
    DandrixState(const DandrixState&) = delete;
    DandrixState& operator=(const DandrixState&) = delete;

    model::ParameterModel model;
    model::SettingsFileState file;
    checking::CheckingState checking;
    checking::CommentTables comments;
    checking::HelpTextTable helpTable;
    checking::HelpTexts helpTexts;
    checking::CommentsFile commentsFile;
    checking::SettingsChecker checker;
    Krv710State krv710;

    int16_t BatchReportMode = 0;
};

} // namespace dandrix::shell
