#include "quelvor/display/ui/ControlForm.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quelvor32");
    ControlForm form;
    form.show();
    return QApplication::exec();
}
