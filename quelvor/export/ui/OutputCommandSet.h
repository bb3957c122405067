#pragma once
// The main window's exports: COMTRADE (through the scaling dialog), text,
// and the hidden .osc and .krv commands, and the print window. Made with new
// for a main window as the window is built (the program's builder makes it
// with the window's context), which owns it (a child object).

#include "quelvor/display/ProgramWindows.h"
#include "quelvor/export/ComtradeChannels.h"
#include "quelvor/session/ui/WindowContext.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>
#include <string>

namespace quelvor::exporting::ui {

class Form1;
class formCOMTRADEScale;

class OutputCommandSet : public QObject, public quelvor::display::OutputCommands
{
    Q_OBJECT

public:
    explicit OutputCommandSet(const quelvor::session::ui::WindowContext& context);
    ~OutputCommandSet() override;

    // Form1, made on first use, shown modally until it hides or is removed.
    void showPrintWindow() override;
    // The print window, made when there is none (also for a print of
    // another window that asks it first).
    Form1& printWindow();
    // Sets the form and shows the scaling dialog (brought forward when open).
    void saveComtrade(quelvor::display::ComtradeFormat format) override;
    void saveText() override;
    void saveOsc() override;
    void saveKrv() override;

    // Asks for the data file, then for the configuration file, then writes
    // both; a cancel in either dialog writes nothing. A file to be replaced
    // under a name other than the one a dialog gave (".DAT" added, another
    // case of its extension) is asked about; No writes nothing.
    void Save_COMTRADE_File();

    // The scaling dialog while it is open, or null.
    formCOMTRADEScale* scaleDialog() const;

    ComtradeForm ComtradeExportFormat = ComtradeForm::Ascii1998;
    int32_t ComtradeScaleMin = 0;
    int32_t ComtradeScaleMax = 0;
    // The path chosen for the last text or .krv export.
    std::string ExportFilePath;

private:
    bool requireOpenRecord();
    // The save dialog of a single-file export, proposing the record's base
    // name with `extension`; nothing when cancelled.
    std::optional<std::string> askExportPath(const std::string& title, const std::string& extension,
                                             const std::string& filter);
    // Runs write with the busy pointer; a failure shows the save-error message.
    // False when it failed (and said so).
    bool runExport(const std::function<void()>& write);

    quelvor::session::ui::WindowContext context_;
    QPointer<formCOMTRADEScale> scaleDialog_;
    QPointer<Form1> printWindow_;
};

} // namespace quelvor::exporting::ui
