#include "tembrak/editor/ui/formPLG.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tembrak32");
    formPLG form;
    form.show();
    return QApplication::exec();
}
