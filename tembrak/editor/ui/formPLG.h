#pragma once
#include <QMainWindow>

// Tembrak32's main window. For now a plain window with the program's name.
class formPLG : public QMainWindow
{
    Q_OBJECT
public:
    explicit formPLG(QWidget* parent = nullptr);
};
