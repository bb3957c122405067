#include "common/StartFolder.h"
#include "common/ui/ProgramIcon.h"
#include "tembrak/program/ui/TembrakProgram.h"

#include <QApplication>

#include <string>

int main(int argc, char** argv)
{
    // Taken first: the start-up makes the home folder current.
    const std::string startFolder = common::currentFolder();
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tembrak32");
    // Every window of the program, not the main window alone, shows it.
    QApplication::setWindowIcon(common::ui::programIcon(common::ui::SuiteProgram::Tembrak32));
    tembrak::editor::ui::formPLG::Options options;
    options.startFolder = startFolder;
    // The bytes as given: a file name need not be text in any encoding.
    for (int i = 1; i < argc; ++i)
        options.arguments.emplace_back(argv[i]);
    tembrak::program::ui::TembrakProgram program(std::move(options));
    program.start();
    return QApplication::exec();
}
