#include "dandrix/shell/ui/FormSEA.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Dandrix32");
    FormSEA form;
    form.show();
    return QApplication::exec();
}
