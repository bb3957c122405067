#include "tembrak/logic/LogicFileErrors.h"

#include "common/FileErrors.h"

namespace tembrak::logic {

bool runWithFileErrors(common::FileAction action, common::DialogService& dialogs,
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
            const int16_t choice = overwriteAnswered ? common::fileerrors::NotHandled
                                                     : common::File_Errors(error.number, dialogs);
            if (choice == common::fileerrors::Retry)
                continue;
            if (choice == common::fileerrors::Overwrite) {
                overwriteAnswered = true;
                continue;
            }
            if (choice == common::fileerrors::NotHandled)
                dialogs.message(common::errorReportText(action, error), common::Buttons::Ok,
                                common::Icon::Exclamation);
            return false;
        }
    }
}

} // namespace tembrak::logic
