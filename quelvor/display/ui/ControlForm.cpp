#include "quelvor/display/ui/ControlForm.h"

ControlForm::ControlForm(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle("Quelvor32");
    resize(800, 600);
}
