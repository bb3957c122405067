#include "dandrix/shell/ui/FormSEA.h"

FormSEA::FormSEA(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle("Dandrix32");
    resize(800, 600);
}
