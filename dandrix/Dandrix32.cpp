#include "common/ScriptedDialogService.h"
#include "common/StartFolder.h"
#include "dandrix/program/ui/DandrixProgram.h"
#include "dandrix/shell/BatchReport.h"
#include "dandrix/shell/CommandLine.h"

#include "common/ui/GuardedApplication.h"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    // Taken first: the start-up makes the home folder current.
    const std::string startFolder = common::currentFolder();
    std::vector<std::string> arguments(argv + 1, argv + argc);
    const std::string commandLine = dandrix::shell::commandLineText(arguments);
    // Quelvor32 waits for the report: no window, no box that waits, no display needed.
    if (dandrix::shell::isBatchForm(commandLine)) {
        common::BatchDialogService dialogs("Dandrix32");
        return dandrix::shell::runBatchReport(
            dandrix::shell::batchPath(commandLine, startFolder).value_or(std::string()), dialogs);
    }
    common::ui::GuardedApplication app(argc, argv);
    QApplication::setApplicationName("Dandrix32");
    dandrix::shell::ui::FormSEA::Options options;
    options.arguments = std::move(arguments);
    options.startFolder = startFolder;
    dandrix::program::ui::DandrixProgram program(std::move(options));
    program.start();
    return QApplication::exec();
}
