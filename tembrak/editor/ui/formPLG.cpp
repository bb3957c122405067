#include "tembrak/editor/ui/formPLG.h"

formPLG::formPLG(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle("Tembrak32");
    resize(800, 600);
}
