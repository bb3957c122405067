#include "common/ScriptedDialogService.h"
#include "common/StartFolder.h"
#include "common/ui/ProgramIcon.h"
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
    // Quelvor32 waits for the report: no window and no box that waits, a
    // failure included (it goes to standard error and the exit status, where
    // Quelvor32 hears it), no display needed. Without a file to report on,
    // the program starts as without a command line.
    if (dandrix::shell::isBatchForm(commandLine)) {
        for (const std::string& path : dandrix::shell::batchPaths(commandLine, startFolder)) {
            if (!dandrix::shell::isUsableBatchFile(path))
                continue;
            common::BatchDialogService dialogs("Dandrix32");
            return dandrix::shell::runBatchReport(path, dialogs);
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
