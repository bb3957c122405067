#pragma once
#include <QMainWindow>

// Dandrix32's main window. For now a plain window with the program's name.
class FormSEA : public QMainWindow
{
    Q_OBJECT
public:
    explicit FormSEA(QWidget* parent = nullptr);
};
