#pragma once
// The feature list of the professional edition: a description, the list of
// features printed into a picture, and "OK". Opens centred; every activation
// prints the list anew. Nothing in the program opens it yet.

#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;

namespace common::ui {
class SurfaceWidget;
}

namespace quelvor::program::ui {

class formQuelvorPro : public QDialog
{
    Q_OBJECT

public:
    // Form_Load: centred on the screen.
    explicit formQuelvorPro(QWidget* owner = nullptr);
    ~formQuelvorPro() override;

    // The list and the description, afresh.
    void Form_Activate();
    void Command1_Click();

    QGroupBox *Frame3, *Frame1;
    QLabel* Label1;
    common::ui::SurfaceWidget* picFeatures;
    QPushButton* Command1;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
};

} // namespace quelvor::program::ui
