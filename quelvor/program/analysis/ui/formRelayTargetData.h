#pragma once
// The relay target data window "Relay Target Data": what a KRV720 record
// says of its own fault (names, fault type, distance and the eleven target
// lamps) for the reference or the secondary record, and its printed page.
//
// One instance at a time, owned by the main window (a child window of it)
// and made by AnalysisWindowSet. Closing it, or the main window finding no
// KRV720 record open, unloads it: it saves its place and asks its owner to
// delete it.

#include "common/ui/UnloadOnce.h"
#include "quelvor/session/ui/WindowContext.h"

#include "common/WindowKeys.h"

#include <QWidget>

#include <array>
#include <cstdint>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace quelvor::program::analysis::ui {

class formRelayTargetData : public QWidget
{
    Q_OBJECT

public:
    // The client area, twips.
    static constexpr int kClientWidth = 6705;
    static constexpr int kClientHeight = 6375;

    // Form_Initialize and Form_Load: built hidden, its place restored, record
    // SelectedFileIndex shown. main must outlive the window.
    explicit formRelayTargetData(const quelvor::session::ui::WindowContext& context);
    ~formRelayTargetData() override;

    // Each activation: which records can be chosen, and the choice.
    void Form_Activate();
    void optFile1_Click();
    void optFile2_Click();
    void cmdPrint_Click();
    void cmdClose_Click();
    // Hides the window and unloads it.
    void unload();

    int16_t SelectedFileIndex = 0;

    QGroupBox *fraSelectFile, *Frame4, *Frame1, *Frame2;
    QRadioButton *optFile1, *optFile2;
    QLabel *lblStationName, *lblBayName, *lblLineName, *lblFaultType, *lblFaultDistance;
    std::array<QGroupBox*, 11> Frame3{};
    std::array<QRadioButton*, 11> optLED{};
    QPushButton *cmdPrint, *cmdClose;

signals:
    // The window has saved its place and is done with: its owner deletes it.
    void unloaded();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void Form_Load();
    void Form_Unload();
    void ShowRelayTargetData();
    // Selects an option button from the program, running its click handler.
    void selectFile(QRadioButton* option);

    quelvor::session::ui::WindowContext context_;
    const common::WindowKeys WindowKeyNames;
    common::ui::UnloadOnce unloaded_;
};

} // namespace quelvor::program::analysis::ui
