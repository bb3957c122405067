#pragma once
#include <QMainWindow>

// Quelvor32's main window. For now a plain window with the program's name.
class ControlForm : public QMainWindow
{
    Q_OBJECT
public:
    explicit ControlForm(QWidget* parent = nullptr);
};
