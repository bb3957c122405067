#include "common/StartFolder.h"
#include "common/ui/ProgramIcon.h"
#include "quelvor/program/ui/QuelvorProgram.h"

#include <QApplication>

#include <string>

int main(int argc, char** argv)
{
    // Taken first: the start-up makes the home folder current.
    const std::string startFolder = common::currentFolder();
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quelvor32");
    // Every window of the program, not the main window alone, shows it.
    QApplication::setWindowIcon(common::ui::programIcon(common::ui::SuiteProgram::Quelvor32));
    quelvor::program::ui::ControlForm::Options options;
    options.startFolder = startFolder;
    for (int i = 1; i < argc; ++i)
        options.arguments.emplace_back(argv[i]);
    quelvor::program::ui::QuelvorProgram program(std::move(options));
    program.start();
    return QApplication::exec();
}
