#include "tembrak/editor/ui/formPLG.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tembrak32");
    tembrak::editor::ui::formPLG::Options options;
    for (int i = 1; i < argc; ++i)
        options.arguments.emplace_back(QString::fromLocal8Bit(argv[i]).toStdString());
    tembrak::editor::ui::formPLG form(options);
    form.Form_Load();
    form.show();
    return QApplication::exec();
}
