#pragma once
// Every modal interaction of the three programs (message boxes, input boxes,
// file, folder and printer dialogs) goes through this interface. The programs
// use the Qt implementation (common/ui/QtDialogService.h); tests script the
// answers with ScriptedDialogService; Dandrix32's batch mode uses
// BatchDialogService, which never waits for anyone.
//
// All texts are UTF-8. Titles left empty are shown with the program's own
// title, which the service knows (programTitle()).

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace common {

enum class Buttons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };

enum class Icon { None, Critical, Question, Exclamation, Information };

// Values as the message-box routine of the original platform numbers them.
enum class Answer { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

// The buttons of a set, left to right.
std::vector<Answer> buttonsOf(Buttons buttons);

struct MessageRequest
{
    std::string text;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    std::string title;     // empty: the program's own title
    int defaultButton = 0; // index into buttonsOf(buttons)
};

struct InputRequest
{
    std::string prompt;
    std::string title; // empty: the program's own title
    std::string defaultText;
};

// Filters are written as the programs write them: "Text (*.txt)|*.txt|All Files (*.*)|*.*",
// description and pattern alternating, several patterns separated by ";".
struct FileDialogRequest
{
    std::string title;
    std::string filter;
    int filterIndex = 1; // 1-based, as the programs count
    std::string initialFolder;
    std::string fileName;         // proposed name, may hold a folder
    std::string defaultExtension; // without the dot; added when the user types none
    bool fileMustExist = false;   // open dialogs
    bool pathMustExist = false;
    bool confirmOverwrite = false; // save dialogs
};

struct FileDialogResult
{
    std::string path;
    int filterIndex = 1;
};

struct FolderRequest
{
    std::string title;
    std::string initialFolder;
};

enum class PageOrientation { Portrait, Landscape };

// A paper as the printing system names it ("A4", "Letter", a custom size's
// own name), with its size upright in points.
struct PaperSize
{
    std::string name; // empty: the printer's own paper
    double widthPoints = 0;
    double heightPoints = 0;
    bool operator==(const PaperSize&) const = default;
};

// Points from each edge of the page as it is turned.
struct PageMargins
{
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    bool operator==(const PageMargins&) const = default;
};

enum class DuplexMode { None, LongSide, ShortSide };

// What a printer dialog offers for a job besides the printer, the
// orientation, the copies and the pages: in a request what it shows first,
// in a choice what the job is to carry out. An empty paper and margins or
// duplex left unset stay as the printer has them.
struct PrintOptions
{
    PaperSize paper;
    std::optional<PageMargins> margins; // at least the printer's own
    bool lastPageFirst = false;
    std::optional<DuplexMode> duplex;
    bool grayscale = false;
    // Name and value of each choice the printing system carries out for a
    // printer queue (pages per sheet, page set, banners, the queue's own
    // settings); a PDF file has no use for them.
    std::vector<std::pair<std::string, std::string>> systemOptions;
    bool operator==(const PrintOptions&) const = default;
};

struct PrinterRequest
{
    std::string title;
    // Where the dialog opens: a PDF file (toFile; outputFile, empty: one the
    // dialog proposes) or a printer queue (printerName, empty: the system's
    // default), so that it shows what the program prints to.
    std::string printerName;
    bool toFile = false;
    std::string outputFile;
    PageOrientation orientation = PageOrientation::Portrait;
    int copies = 1;
    int fromPage = 0; // 0: no page range offered
    int toPage = 0;
    int maxPage = 0;
    // Those of the printer or file it opens on.
    PrintOptions options;
    // The paper and margins a PDF file prints on, for the dialog's file
    // entry chosen in place of a printer it opened on.
    PaperSize filePaper;
    std::optional<PageMargins> fileMargins;
};

struct PrinterChoice
{
    std::string printerName;
    std::string outputFile; // not empty: print to this PDF file instead of a printer
    PageOrientation orientation = PageOrientation::Portrait;
    int copies = 1;
    int fromPage = 0;
    int toPage = 0;
    PrintOptions options;
};

class DialogService
{
public:
    explicit DialogService(std::string programTitle) : programTitle_(std::move(programTitle)) {}
    virtual ~DialogService() = default;
    DialogService(const DialogService&) = delete;
    DialogService& operator=(const DialogService&) = delete;

    const std::string& programTitle() const { return programTitle_; }
    void setProgramTitle(std::string title) { programTitle_ = std::move(title); }

    // Shows the box and gives the button chosen. Closing the box without a
    // button gives Cancel where the set has one, else the only or last button.
    Answer message(const MessageRequest& request);
    // Shorthand for the most common form.
    Answer message(const std::string& text, Buttons buttons, Icon icon,
                   const std::string& title = {});

    // nullopt when cancelled.
    std::optional<std::string> input(const InputRequest& request);
    std::optional<FileDialogResult> openFile(const FileDialogRequest& request);
    std::optional<FileDialogResult> saveFile(const FileDialogRequest& request);
    std::optional<std::string> chooseFolder(const FolderRequest& request);
    std::optional<PrinterChoice> choosePrinter(const PrinterRequest& request);

protected:
    // Implementations receive requests whose empty titles are already resolved.
    virtual Answer doMessage(const MessageRequest& request) = 0;
    virtual std::optional<std::string> doInput(const InputRequest& request) = 0;
    virtual std::optional<FileDialogResult> doOpenFile(const FileDialogRequest& request) = 0;
    virtual std::optional<FileDialogResult> doSaveFile(const FileDialogRequest& request) = 0;
    virtual std::optional<std::string> doChooseFolder(const FolderRequest& request) = 0;
    virtual std::optional<PrinterChoice> doChoosePrinter(const PrinterRequest& request) = 0;

private:
    std::string resolvedTitle(const std::string& title) const;
    std::string programTitle_;
};

} // namespace common
