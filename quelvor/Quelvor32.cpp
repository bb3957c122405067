#include "quelvor/display/ui/ControlForm.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quelvor32");
    quelvor::display::ui::ControlForm::Options options;
    for (int i = 1; i < argc; ++i)
        options.arguments.emplace_back(argv[i]);
    quelvor::display::ui::ControlForm form(std::move(options));
    form.Form_Load();
    form.show();
    return QApplication::exec();
}
