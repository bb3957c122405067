#include "common/StartFolder.h"
#include "quelvor/analysis/ui/AnalysisWindowSet.h"
#include "quelvor/display/ui/ControlForm.h"
#include "quelvor/export/ui/OutputCommandSet.h"

#include <QApplication>

#include <string>

int main(int argc, char** argv)
{
    // Taken first: the start-up makes the home folder current.
    const std::string startFolder = common::currentFolder();
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quelvor32");
    quelvor::display::ui::ControlForm::Options options;
    options.startFolder = startFolder;
    for (int i = 1; i < argc; ++i)
        options.arguments.emplace_back(argv[i]);
    quelvor::display::ui::ControlForm form(std::move(options));
    // The analysis windows the plot opens; the main window owns them.
    new quelvor::analysis::ui::AnalysisWindowSet(form);
    // The exports of the File menu; the main window owns them too.
    new quelvor::exporting::ui::OutputCommandSet(form);
    form.Form_Load();
    form.show();
    return QApplication::exec();
}
