#pragma once
// "COMTRADE Scale Specification": the integer range the analog samples of a
// COMTRADE export are scaled into. Shown without blocking, owned by the main
// window; OK stores the range and starts the export, Cancel (or closing the
// window) ends it. The window deletes itself when it closes.

#include "common/ui/UnloadOnce.h"
#include "quelvor/session/ui/WindowContext.h"

#include <QDialog>

#include <functional>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quelvor::exporting::ui {

class formCOMTRADEScale : public QDialog
{
    Q_OBJECT

public:
    // accept: called with the chosen range after the window has closed.
    formCOMTRADEScale(const quelvor::session::ui::WindowContext& context,
                      std::function<void(int32_t min, int32_t max)> accept);
    ~formCOMTRADEScale() override;

    void Form_Activate();
    void optOmicron_Click();
    void optPulsar_Click();
    void optFullScaleDefault_Click();
    void optOther_Click();
    void Text1_Click();
    void Text2_Click();
    void btnOK_Click();
    void btnCancel_Click();

    QRadioButton *optOmicron, *optPulsar, *optFullScaleDefault, *optOther;
    QLineEdit *Text1, *Text2; // Min and Max of Other
    QPushButton *btnOK, *btnCancel;

protected:
    void closeEvent(QCloseEvent* event) override;
    // Escape: as Cancel.
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setBoxesEditable(bool editable);
    void boxClicked();
    void unload();

    quelvor::session::ui::WindowContext context_;
    std::function<void(int32_t, int32_t)> accept_;
    common::ui::UnloadOnce unloaded_;
};

} // namespace quelvor::exporting::ui
