#include "common/ScriptedDialogService.h"
#include "common/StartFolder.h"
#include "common/ui/ProgramIcon.h"
#include "dandrix/program/ui/DandrixProgram.h"
#include "dandrix/shell/BatchReport.h"
#include "dandrix/shell/CommandLine.h"

#include "common/ui/GuardedApplication.h"
#include "common/ui/QtDialogService.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The program's message boxes for a batch run that ends without its report,
// on the user's screen; the application is made only for them, so that a run
// that goes well needs no display.
class BatchRunBoxes : public common::BatchDialogService
{
public:
    BatchRunBoxes(int& argc, char** argv)
        : BatchDialogService("Dandrix32"), argc_(argc), argv_(argv)
    {
    }

    // A box someone can answer: a display to show it on, not Qt's offscreen
    // or minimal platforms, where it would wait for ever.
    static bool canShow()
    {
        const char* platform = std::getenv("QT_QPA_PLATFORM");
        if (platform != nullptr && *platform != '\0') {
            const std::string_view p(platform);
            return !p.starts_with("offscreen") && !p.starts_with("minimal");
        }
        const char* x = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        return (x != nullptr && *x != '\0') || (wayland != nullptr && *wayland != '\0');
    }

protected:
    common::Answer doMessage(const common::MessageRequest& request) override
    {
        if (!app_) {
            app_ = std::make_unique<common::ui::GuardedApplication>(argc_, argv_);
            QApplication::setApplicationName("Dandrix32");
            boxes_ = std::make_unique<common::ui::QtDialogService>("Dandrix32");
        }
        return boxes_->message(request);
    }

private:
    int& argc_;
    char** argv_;
    std::unique_ptr<common::ui::GuardedApplication> app_;
    std::unique_ptr<common::ui::QtDialogService> boxes_;
};

} // namespace

int main(int argc, char** argv)
{
    // Taken first: the start-up makes the home folder current.
    const std::string startFolder = common::currentFolder();
    std::vector<std::string> arguments(argv + 1, argv + argc);
    const std::string commandLine = dandrix::shell::commandLineText(arguments);
    // Quelvor32 waits for the report: no window and no question that waits,
    // no display needed. Without a file to report on, the program starts as
    // without a command line.
    if (dandrix::shell::isBatchForm(commandLine)) {
        for (const std::string& path : dandrix::shell::batchPaths(commandLine, startFolder)) {
            if (!dandrix::shell::isUsableBatchFile(path))
                continue;
            common::BatchDialogService dialogs("Dandrix32");
            BatchRunBoxes boxes(argc, argv);
            return dandrix::shell::runBatchReport(path, dialogs,
                                                  BatchRunBoxes::canShow() ? &boxes : nullptr);
        }
    }
    common::ui::GuardedApplication app(argc, argv);
    QApplication::setApplicationName("Dandrix32");
    // Every window of the program, not the main window alone, shows it.
    QApplication::setWindowIcon(common::ui::programIcon(common::ui::SuiteProgram::Dandrix32));
    dandrix::shell::ui::FormSEA::Options options;
    options.arguments = std::move(arguments);
    options.startFolder = startFolder;
    dandrix::program::ui::DandrixProgram program(std::move(options));
    program.start();
    return QApplication::exec();
}
