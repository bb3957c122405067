#include "tembrak/logic/LogicFileErrors.h"

#include "common/FileErrors.h"

namespace tembrak::logic {

namespace {

// heading: what failed, above File_Errors' text and as the general report's
// first line; empty: File_Errors' text alone and the action's report.
bool runTold(common::FileAction action, const std::string& heading, common::DialogService& dialogs,
             const std::function<void()>& step)
{
    bool overwriteAnswered = false;
    for (;;) {
        try {
            step();
            return true;
        } catch (const common::RuntimeException& e) {
            const common::RuntimeError& error = e.error();
            if (error.number == common::err::DialogCancelled)
                return false;
            // A second failure after Yes to the overwrite question is reported
            // like an unknown error instead of escaping.
            const int16_t choice = overwriteAnswered
                                       ? common::fileerrors::NotHandled
                                       : common::File_Errors(error.number, dialogs, heading);
            if (choice == common::fileerrors::Retry)
                continue;
            if (choice == common::fileerrors::Overwrite) {
                overwriteAnswered = true;
                continue;
            }
            if (choice == common::fileerrors::NotHandled)
                dialogs.message(heading.empty() ? common::errorReportText(action, error)
                                                : common::errorReportText(heading, error),
                                common::Buttons::Ok, common::Icon::Exclamation);
            return false;
        }
    }
}

} // namespace

bool runWithFileErrors(common::FileAction action, common::DialogService& dialogs,
                       const std::function<void()>& step)
{
    return runTold(action, {}, dialogs, step);
}

bool runWithFileErrors(const std::string& heading, common::DialogService& dialogs,
                       const std::function<void()>& step)
{
    return runTold(common::FileAction::Save, heading, dialogs, step);
}

} // namespace tembrak::logic
