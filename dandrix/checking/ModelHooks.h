#pragma once
// Connects the settings model's help-text and comments hooks to the
// checking side, so that every table the model builds comes with its help
// texts and the comments of its file. The objects must outlive the model's
// use of the hooks.

#include "dandrix/checking/CommentsFile.h"
#include "dandrix/checking/HelpTexts.h"
#include "dandrix/model/ParameterModel.h"

namespace dandrix::checking {

inline void connectModelHooks(model::ParameterModel& model, HelpTexts& help, CommentsFile& comments)
{
    model.loadHelpTexts = [&help] { help.Load_Help_Texts(); };
    model.loadCommentsFile = [&comments](std::string& name) { comments.Load_Comments_File(name); };
}

} // namespace dandrix::checking
