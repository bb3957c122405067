#include "common/ui/QtDialogService.h"

#include "common/FileIo.h"
#include "common/PathOnDisk.h"
#include "common/ui/CaptionFit.h"
#include "common/ui/PrinterChoiceQt.h"
#include "common/ui/TextQt.h"
#include "common/ui/WidgetPlacement.h"

#include <QApplication>
#include <QCheckBox>
#include <QChildEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QWindow>

#include <algorithm>
#include <filesystem>
#include <optional>

namespace common::ui {

namespace {

QMessageBox::Icon qtIcon(Icon icon)
{
    switch (icon) {
    case Icon::None:
        return QMessageBox::NoIcon;
    case Icon::Critical:
        return QMessageBox::Critical;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::Exclamation:
        return QMessageBox::Warning;
    case Icon::Information:
        return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton qtButton(Answer answer)
{
    switch (answer) {
    case Answer::Ok:
        return QMessageBox::Ok;
    case Answer::Cancel:
        return QMessageBox::Cancel;
    case Answer::Abort:
        return QMessageBox::Abort;
    case Answer::Retry:
        return QMessageBox::Retry;
    case Answer::Ignore:
        return QMessageBox::Ignore;
    case Answer::Yes:
        return QMessageBox::Yes;
    case Answer::No:
        return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

// The button that Escape and the title bar's close stand for.
size_t closeButtonIndex(const std::vector<Answer>& answers)
{
    for (Answer wanted : {Answer::Cancel, Answer::No}) {
        const auto it = std::find(answers.begin(), answers.end(), wanted);
        if (it != answers.end())
            return static_cast<size_t>(it - answers.begin());
    }
    return answers.size() - 1;
}

// A word of more than 40 characters may break anywhere: Qt breaks a
// message's plain text only between words, and the question about a folder
// name of 100 letters ran off the screen. The breaks are zero-width spaces.
QString breakLongWords(const QString& text)
{
    constexpr qsizetype kLongest = 40;
    QString broken;
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype end = i;
        while (end < text.size() && !text[end].isSpace())
            ++end;
        const bool longWord = end - i > kLongest;
        for (; i < end; ++i) {
            broken += text[i];
            if (longWord && i + 1 < end && !text[i].isHighSurrogate())
                broken += QChar(0x200B);
        }
        for (; i < text.size() && text[i].isSpace(); ++i)
            broken += text[i];
    }
    return broken;
}

// The most a box's client area may take on the screen it opens on: the
// screen's room less what panels and docks keep for themselves.
int roomWidth(const QWidget& box)
{
    return screenRoom(box).width();
}

// A box's row of buttons as wide as its title needs (Qt leaves the title 50
// pixels beside the width it sizes a box to, where the window manager's icon
// and buttons take more: "Disk Error" read "Dis...ror"), but no wider than
// the screen.
void widenForTitle(QWidget& box)
{
    auto* row = box.findChild<QDialogButtonBox*>();
    if (row == nullptr || box.layout() == nullptr)
        return;
    const QMargins margins = box.layout()->contentsMargins();
    row->setMinimumWidth(std::min(titleBarWidth(box), roomWidth(box)) - margins.left() -
                         margins.right());
}

// A dialog no larger than the work area of the screen it opens on, as far as
// its layout lets it shrink (Qt sizes a file dialog for a larger screen: at
// scale 2 its buttons lay below a 1024 x 768 screen's edge), centred over the
// window it belongs to and kept on the screen with its frame.
void fitOnItsScreen(QDialog& dialog)
{
    dialog.ensurePolished();
    if (dialog.layout() != nullptr)
        dialog.layout()->activate();
    const QSize before = dialog.size();
    const QSize fitted = before.boundedTo(screenRoom(dialog)).expandedTo(dialog.minimumSizeHint());
    if (fitted != before)
        dialog.resize(fitted);
    centreOverOwner(dialog);
}

bool existsOnDisk(const std::filesystem::path& path)
{
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

bool isWildcard(const QString& name)
{
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

// The path the name box of a file dialog stands for, where Qt would take
// its text for a list of quoted names ("a" "b") and choose another file:
// the programs choose one file, and a name on Linux may hold '"'. The text
// is one name; only a text that is wholly one quoted name, with no file of
// that text on disk, stands for the name inside the quotes. Empty when the
// text holds no '"': Qt's reading of it stands.
QString oneTypedPath(const QFileDialog& dialog, const std::string& proposed)
{
    const auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (edit == nullptr || !edit->text().contains(QLatin1Char('"')))
        return {};
    const QDir folder = dialog.directory();
    QString name = edit->text();
    if (name.size() > 2 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')) &&
        name.count(QLatin1Char('"')) == 2 &&
        !existsOnDisk(common::pathOnDisk(fromQString(folder.absoluteFilePath(name)), proposed)))
        name = name.mid(1, name.size() - 2);
    QString path = folder.absoluteFilePath(name);
    // As Qt adds it: to a name without any ".".
    const QString suffix = dialog.defaultSuffix();
    const QFileInfo info(path);
    if (!suffix.isEmpty() && !info.isDir() && !info.fileName().contains(QLatin1Char('.')))
        path += QLatin1Char('.') + suffix;
    return path;
}

// Qt highlights the files a typed text names as the user types, and puts a
// file it highlights into the name box: for `it's a "q" x.pl` it would find
// "q.pl" and replace the name with it. A text holding '"' is one name here
// and highlights nothing. Call once the dialog has its own widgets.
void keepQuotedNamesWhole(QFileDialog& dialog)
{
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (edit == nullptr || !QObject::disconnect(edit, SIGNAL(textChanged(QString)), &dialog,
                                                SLOT(_q_autoCompleteFileName(QString))))
        return;
    QObject::connect(edit, &QLineEdit::textChanged, &dialog, [&dialog](const QString& text) {
        if (!text.contains(QLatin1Char('"')))
            QMetaObject::invokeMethod(&dialog, "_q_autoCompleteFileName", Qt::DirectConnection,
                                      Q_ARG(QString, text));
    });
}

// QFileDialog with the checks the programs ask for and that Qt does not make
// for every mode (folder must exist on save, file must exist without
// ExistingFile mode), and with typed wildcards listing files as on the
// original platform instead of being taken for a file name.
//
// Qt names files by text: a name on disk that is no UTF-8 is neither listed
// nor reached by the text it shows as. The path accepted is the one on disk
// that the text stands for (pathOnDisk), and the checks and the question
// before replacing a file are made on that path.
class FileDialog : public QFileDialog
{
public:
    FileDialog(QWidget* parent, const QString& title) : QFileDialog(parent, title)
    {
        // Asked in accept(), about the file on disk.
        setOption(QFileDialog::DontConfirmOverwrite);
    }

    bool fileMustExist = false;
    bool pathMustExist = false;
    bool confirmOverwrite = false;
    QString initialWildcard; // listed when the dialog shows, in place of the filter
    std::string proposed;    // the path proposed (bytes), empty for none
    std::string chosen;      // the path on disk accepted

protected:
    void showEvent(QShowEvent* event) override
    {
        QFileDialog::showEvent(event);
        if (!initialWildcard.isEmpty())
            listMatching(initialWildcard);
    }

    void accept() override
    {
        const QString typed = oneTypedPath(*this, proposed);
        const QStringList files = typed.isEmpty() ? selectedFiles() : QStringList{typed};
        if (files.size() == 1) {
            const QFileInfo info(files.first());
            if (!typed.isEmpty() && info.isDir()) {
                setDirectory(info.absoluteFilePath());
                return;
            }
            if (!info.isDir()) {
                if (isWildcard(info.fileName())) {
                    if (info.absoluteDir().exists())
                        setDirectory(info.absolutePath());
                    listMatching(info.fileName());
                    return;
                }
                const std::filesystem::path onDisk =
                    common::pathOnDisk(fromQString(info.absoluteFilePath()), proposed);
                std::error_code ec;
                if ((pathMustExist || fileMustExist) &&
                    !std::filesystem::is_directory(onDisk.parent_path(), ec)) {
                    refuse(QFileDialog::tr("%1\nDirectory not found.\nPlease verify the "
                                           "correct directory name was given.")
                               .arg(toReadableQString(onDisk.parent_path().string())));
                    return;
                }
                if (fileMustExist && !existsOnDisk(onDisk)) {
                    refuse(QFileDialog::tr("%1\nFile not found.\nPlease verify the "
                                           "correct file name was given.")
                               .arg(toReadableQString(onDisk.filename().string())));
                    return;
                }
                // A folder Qt cannot reach by its text: it cannot show what
                // the folder holds either.
                if (!info.exists() && std::filesystem::is_directory(onDisk, ec))
                    return;
                if (acceptMode() == QFileDialog::AcceptSave && confirmOverwrite &&
                    existsOnDisk(onDisk) &&
                    QMessageBox::warning(
                        this, windowTitle(),
                        QFileDialog::tr("%1 already exists.\nDo you want to replace it?")
                            .arg(toReadableQString(onDisk.filename().string())),
                        QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
                    return;
                chosen = onDisk.string();
                if (!typed.isEmpty()) {
                    // Qt's own accept would choose by its reading of the text.
                    QDialog::accept();
                    return;
                }
            }
        }
        QFileDialog::accept();
    }

private:
    void listMatching(const QString& pattern)
    {
        // The model is the dialog's own; choosing a filter in the combo box
        // replaces this pattern again, as on the original platform.
        if (auto* model = findChild<QFileSystemModel*>())
            model->setNameFilters({pattern});
    }

    void refuse(const QString& text) { QMessageBox::warning(this, windowTitle(), text); }
};

// Qt's folder dialog, with a folder whose name holds '"' chosen by its name.
class FolderDialog : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

    std::string initial; // the folder it opened in (bytes), empty for none
    std::string chosen;  // the folder on disk accepted, where Qt's reading was not taken

protected:
    void accept() override
    {
        const QString typed = oneTypedPath(*this, {});
        if (typed.isEmpty()) {
            QFileDialog::accept();
            return;
        }
        const std::string onDisk = common::pathOnDisk(fromQString(typed), initial);
        std::error_code ec;
        if (!std::filesystem::is_directory(onDisk, ec)) {
            QMessageBox::warning(this, windowTitle(),
                                 QFileDialog::tr("%1\nDirectory not found.\nPlease verify the "
                                                 "correct directory name was given.")
                                     .arg(QFileInfo(typed).fileName()));
            return;
        }
        chosen = onDisk;
        QDialog::accept();
    }
};

// Bytes, as the programs name files.
struct StartPoint
{
    std::string folder;
    std::string name;
};

// A folder made absolute against the current one, without "." and ".."
// steps or a trailing separator, as Qt names the folder it shows.
std::string cleanFolder(const std::filesystem::path& folder)
{
    std::error_code ec;
    std::filesystem::path clean =
        (folder.empty() ? std::filesystem::current_path(ec) : std::filesystem::absolute(folder, ec))
            .lexically_normal();
    if (clean.filename().empty() && clean.has_relative_path())
        clean = clean.parent_path();
    return clean.string();
}

// The innermost folder of path that Qt reaches by its text.
QString nearestFolderShown(QString path)
{
    while (!QFileInfo(path).isDir()) {
        const QString parent = QFileInfo(path).path();
        if (parent == path)
            return QDir::currentPath();
        path = parent;
    }
    return path;
}

// The folder the dialog opens in and the name it proposes: a folder in the
// proposed name wins over the initial folder; no folder at all means the
// current one.
StartPoint startPoint(const FileDialogRequest& request)
{
    StartPoint start{common::nativePath(request.initialFolder),
                     common::nativePath(request.fileName)};
    const size_t slash = start.name.rfind('/');
    if (slash != std::string::npos) {
        start.folder =
            (std::filesystem::path(start.folder) / start.name.substr(0, slash + 1)).string();
        start.name = start.name.substr(slash + 1);
    }
    start.folder = cleanFolder(start.folder);
    return start;
}

// The window the dialogs raised now belong to, where one says so.
QPointer<QWidget>& claimedOwner()
{
    static QPointer<QWidget> claimed;
    return claimed;
}

} // namespace

DialogsOver::DialogsOver(QWidget& window) : before_(claimedOwner())
{
    claimedOwner() = &window;
}

DialogsOver::~DialogsOver()
{
    claimedOwner() = before_;
}

QtDialogService::QtDialogService(std::string programTitle, QWidget* parent)
    : DialogService(std::move(programTitle)), parent_(parent)
{
}

QtDialogService::~QtDialogService() = default;

void QtDialogService::setParentWidget(QWidget* parent)
{
    parent_ = parent;
}

QWidget* QtDialogService::owner() const
{
    QWidget* active = QApplication::activeWindow();
    if (active != nullptr && !active->isVisible())
        active = nullptr;
    // While a modal dialog runs, only it (and windows it owns) can have
    // raised the box: the window manager may meanwhile have passed the
    // activation elsewhere (a box before it just closed), and a box owned
    // by the main window would drop behind a dialog that has no owner.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr && modal->isVisible()) {
        for (QWidget* w = active; w != nullptr; w = w->parentWidget())
            if (w == modal)
                return active;
        return modal;
    }
    if (QWidget* claimed = claimedOwner(); claimed != nullptr && claimed->isVisible())
        return claimed;
    return active != nullptr ? active : parent_.data();
}

QPrinter& QtDialogService::printer()
{
    if (!printer_)
        printer_ = std::make_unique<QPrinter>();
    return *printer_;
}

Answer QtDialogService::doMessage(const MessageRequest& request)
{
    QMessageBox box(owner());
    // A message may name a file whose name is no UTF-8.
    box.setWindowTitle(toReadableQString(request.title));
    box.setIcon(qtIcon(request.icon));
    // Program texts are plain: a "<" in a message must not turn it into HTML.
    box.setTextFormat(Qt::PlainText);
    box.setText(breakLongWords(toQtLineBreaks(toReadableQString(request.text))));

    const std::vector<Answer> answers = buttonsOf(request.buttons);
    std::vector<QPushButton*> buttons;
    for (Answer answer : answers) {
        // Qt's standard button gives the text; one role for all keeps the
        // buttons in our order whatever button layout the desktop prefers.
        QPushButton* button = box.addButton(qtButton(answer));
        box.removeButton(button);
        box.addButton(button, QMessageBox::ActionRole);
        buttons.push_back(button);
    }
    const size_t defaultIndex = static_cast<size_t>(request.defaultButton);
    box.setDefaultButton(buttons[defaultIndex < buttons.size() ? defaultIndex : 0]);
    const size_t closeIndex = closeButtonIndex(answers);
    box.setEscapeButton(buttons[closeIndex]);
    widenForTitle(box);
    centreOverOwner(box);

    box.exec();
    const auto it = std::find(buttons.begin(), buttons.end(), box.clickedButton());
    return it != buttons.end() ? answers[static_cast<size_t>(it - buttons.begin())]
                               : answers[closeIndex];
}

std::optional<std::string> QtDialogService::doInput(const InputRequest& request)
{
    QInputDialog dialog(owner());
    dialog.setWindowTitle(toReadableQString(request.title));
    dialog.setInputMode(QInputDialog::TextInput);
    // Qt sizes the box to its prompt on one line: a prompt naming a long
    // folder made the box wider than the screen, its OK and Cancel off it.
    // The prompt wraps, long words anywhere, within the screen's width.
    dialog.setLabelText(breakLongWords(toQtLineBreaks(toReadableQString(request.prompt))));
    dialog.setTextValue(toReadableQString(request.defaultText));
    dialog.ensurePolished();
    (void)dialog.sizeHint(); // lays the box out, its label included
    if (auto* label = dialog.findChild<QLabel*>(); label != nullptr && dialog.layout() != nullptr) {
        const QMargins margins = dialog.layout()->contentsMargins();
        label->setWordWrap(true);
        label->setMaximumWidth(roomWidth(dialog) - margins.left() - margins.right());
    }
    widenForTitle(dialog);
    fitOnItsScreen(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return fromQString(dialog.textValue());
}

std::optional<FileDialogResult> QtDialogService::doOpenFile(const FileDialogRequest& request)
{
    return runFileDialog(request, false);
}

std::optional<FileDialogResult> QtDialogService::doSaveFile(const FileDialogRequest& request)
{
    return runFileDialog(request, true);
}

std::optional<FileDialogResult> QtDialogService::runFileDialog(const FileDialogRequest& request,
                                                               bool save)
{
    FileDialog dialog(owner(), toReadableQString(request.title));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    keepQuotedNamesWhole(dialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setFilter(dialog.filter() & ~QDir::Filters(QDir::CaseSensitive));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Existence is checked in FileDialog::accept(): Qt's ExistingFile mode
    // would disable OK for a typed wildcard.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.confirmOverwrite = save && request.confirmOverwrite;
    dialog.fileMustExist = request.fileMustExist;
    dialog.pathMustExist = request.pathMustExist;
    // Qt adds the suffix only to a name without any ".", as the programs expect.
    dialog.setDefaultSuffix(toQString(request.defaultExtension));

    const QStringList filters = toQtNameFilters(request.filter);
    const QStringList descriptions = nameFilterDescriptions(request.filter);
    const bool presetShown = request.filterIndex >= 1 && request.filterIndex <= filters.size();
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        dialog.selectNameFilter(filters[presetShown ? request.filterIndex - 1 : 0]);
    }

    const StartPoint start = startPoint(request);
    // Qt reaches a folder by its text alone: in a folder whose name is no
    // UTF-8 it would stay where it was, and the name proposed would stand
    // for a file there. It shows the nearest folder it can reach, and the
    // proposal is the whole path as it reads.
    const QString folder = toReadableQString(start.folder);
    const bool reached = QFileInfo(folder).isDir();
    dialog.setDirectory(reached ? folder : nearestFolderShown(folder));
    const QString name = toReadableQString(start.name);
    if (isWildcard(name)) {
        dialog.initialWildcard = name;
    } else if (!name.isEmpty()) {
        dialog.selectFile(reached ? name : QDir(folder).filePath(name));
        dialog.proposed = (std::filesystem::path(start.folder) / start.name).string();
    }

    fitOnItsScreen(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return std::nullopt;

    FileDialogResult result;
    result.path = dialog.chosen.empty() ? fromQString(files.first()) : dialog.chosen;
    result.filterIndex = request.filterIndex;
    if (!filters.isEmpty()) {
        // With the details hidden Qt names the filter by its description.
        const QString chosen = dialog.selectedNameFilter();
        qsizetype index = filters.indexOf(chosen);
        if (index < 0)
            index = descriptions.indexOf(chosen.simplified());
        // A preset beyond the list showed the first filter; keeping that one
        // keeps the preset, which the programs read back to tell file kinds apart.
        if (index >= 0 && (presetShown || index > 0))
            result.filterIndex = static_cast<int>(index) + 1;
    }
    return result;
}

std::optional<std::string> QtDialogService::doChooseFolder(const FolderRequest& request)
{
    FolderDialog dialog(owner(), toReadableQString(request.title));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    keepQuotedNamesWhole(dialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    std::string initial;
    if (!request.initialFolder.empty()) {
        initial = cleanFolder(common::nativePath(request.initialFolder));
        dialog.setDirectory(toReadableQString(initial));
    }
    dialog.initial = initial;
    fitOnItsScreen(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    if (!dialog.chosen.empty())
        return dialog.chosen;
    if (dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return common::pathOnDisk(fromQString(dialog.selectedFiles().first()), initial);
}

namespace {

// Qt's printer dialog offers copies, the reverse order, a page range the
// queue would keep and the queue's job options for its PDF file entry too,
// where Qt's PDF writer carries out none of them: while that entry is
// chosen they are not offered (one copy of every page, in order). A queue
// chosen again shows the printer's copies and order, as Qt shows them on
// any change of printer.
class QueueOnlyChoices : public QObject
{
public:
    // pageRange: the caller asked for a page range, which it prints itself.
    QueueOnlyChoices(QPrintDialog& dialog, bool pageRange)
        : dialog_(dialog), pageRange_(pageRange),
          printers_(dialog.findChild<QComboBox*>("printers")),
          copies_(dialog.findChild<QSpinBox*>("copies")),
          reverse_(dialog.findChild<QCheckBox*>("reverse")),
          all_(dialog.findChild<QRadioButton*>("printAll")),
          range_(dialog.findChild<QWidget*>("gbPrintRange"))
    {
        if (!printers_ || !copies_ || !reverse_ || !all_ || !range_)
            return;
        dialog.installEventFilter(this);
        connect(printers_, &QComboBox::currentIndexChanged, this, [this] { update(); });
        // Qt sets them from the printer whenever it likes: a file keeps one
        // copy, in order.
        connect(copies_, &QSpinBox::valueChanged, this, [this](int n) {
            if (n != 1 && toFile())
                copies_->setValue(1);
        });
        connect(reverse_, &QCheckBox::toggled, this, [this](bool on) {
            if (on && toFile())
                reverse_->setChecked(false);
        });
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &dialog_ && event->type() == QEvent::ChildAdded) {
            // The properties dialog is made anew for each printer.
            QObject* child = static_cast<QChildEvent*>(event)->child();
            if (child->isWidgetType())
                child->installEventFilter(this);
        } else if (event->type() == QEvent::Show) {
            if (watched == &dialog_)
                update();
            else if (auto* tabs = static_cast<QWidget*>(watched)->findChild<QTabWidget*>("tabs"))
                for (int i = 0; i < tabs->count(); ++i)
                    if (tabs->widget(i)->objectName() == "QCupsJobWidget")
                        tabs->setTabEnabled(i, !toFile());
        }
        return false;
    }

private:
    bool toFile() const
    {
        return dialog_.options().testFlag(QAbstractPrintDialog::PrintToFile) &&
               printers_->currentIndex() == printers_->count() - 1;
    }

    void update()
    {
        const bool file = toFile();
        if (file) {
            copies_->setValue(1);
            reverse_->setChecked(false);
        }
        copies_->setEnabled(!file);
        reverse_->setEnabled(!file);
        if (!pageRange_) {
            if (file)
                all_->setChecked(true);
            range_->setEnabled(!file);
        }
    }

    QPrintDialog& dialog_;
    bool pageRange_;
    QComboBox* printers_;
    QSpinBox* copies_;
    QCheckBox* reverse_;
    QRadioButton* all_;
    QWidget* range_;
};

// On a queue Qt's page set-up (the dialog of the Properties button) starts on
// the queue's default paper, whatever the printer is set to, and on a queue
// without custom sizes with the queue's least margins; accepted unseen (Qt
// makes it when the printer dialog is accepted) or cancelled, it would hand
// those back in place of the set-up's. So the set-up's paper and margins
// stay: shown when a page set-up first opens and again when it is cancelled
// before anything was accepted in it; set on the printer when no page
// set-up of the chosen printer was shown. What the user accepts in one
// stays instead, until the printer changes (Qt then makes it anew). A paper
// the queue does not list is not shown: the user sees the queue's choice.
// The set-up's paper belongs to the printer or file the dialog opened on:
// another queue chosen in it brings its own default paper with its least
// margins (Qt's page set-up would start on the paper the printer had), the
// file entry the paper a file prints on.
class KeptPageSetup : public QObject
{
public:
    // A paper (invalid: the printer's own) and margins in points (none: the
    // printer's own).
    struct Page
    {
        QPageSize paper;
        std::optional<QMarginsF> margins;
        bool any() const { return paper.isValid() || margins.has_value(); }
    };

    static Page pageOf(const PaperSize& paper, const std::optional<PageMargins>& margins)
    {
        Page page{qtPageSize(paper), std::nullopt};
        if (margins)
            page.margins = QMarginsF(margins->left, margins->top, margins->right, margins->bottom);
        return page;
    }

    // openedOn: the queue the dialog opens on, empty for its file entry;
    // opened: that one's page; file: the page of the file entry.
    KeptPageSetup(QPrintDialog& dialog, const QString& openedOn, const Page& opened,
                  const Page& file)
        : dialog_(dialog), openedOn_(openedOn), opened_(opened), file_(file)
    {
        if (opened_.any() || file_.any())
            dialog.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &dialog_ && event->type() == QEvent::ChildAdded) {
            // The page set-up is made anew for each printer.
            QObject* child = static_cast<QChildEvent*>(event)->child();
            if (child->isWidgetType())
                child->installEventFilter(this);
        } else if (watched != &dialog_ && event->type() == QEvent::Show) {
            auto* setup = qobject_cast<QDialog*>(watched);
            if (setup && setup != shown_ && setup->findChild<QComboBox*>("pageSizeCombo")) {
                shown_ = setup;
                accepted_ = false;
                const Page page = pageFor(chosenInDialog());
                connect(setup, &QDialog::accepted, this, [this] { accepted_ = true; });
                // After Qt has put back what it had when it made the set-up.
                connect(setup, &QDialog::rejected, this, [this, setup, page] {
                    if (!accepted_)
                        show(*setup, page);
                });
                show(*setup, page);
            }
        }
        return false;
    }

    // After the dialog was accepted.
    void keepOn(QPrinter& printer) const
    {
        if (shown_)
            return;
        const Page page = pageFor(
            printer.outputFormat() == QPrinter::PdfFormat ? QString() : printer.printerName());
        if (!page.any())
            return;
        const QPageLayout layout = printer.pageLayout();
        if (page.paper.isValid())
            printer.setPageSize(page.paper);
        if (page.margins)
            printer.setPageMargins(*page.margins, QPageLayout::Point);
        else
            printer.setPageMargins(layout.margins(), layout.units());
    }

private:
    // The queue chosen in the dialog; empty for its file entry.
    QString chosenInDialog() const
    {
        auto* printers = dialog_.findChild<QComboBox*>("printers");
        if (!printers)
            return openedOn_;
        if (dialog_.testOption(QAbstractPrintDialog::PrintToFile) &&
            printers->currentIndex() == printers->count() - 1)
            return {};
        return printers->currentText();
    }

    Page pageFor(const QString& chosen) const
    {
        if (chosen == openedOn_)
            return opened_;
        return chosen.isEmpty() ? file_ : ownPage(chosen);
    }

    static Page ownPage(const QString& queue)
    {
        const QPageSize own = QPrinterInfo::printerInfo(queue).defaultPageSize();
        if (!own.isValid())
            return {};
        QPrinter probe;
        probe.setPrinterName(queue);
        if (probe.outputFormat() != QPrinter::NativeFormat || probe.printerName() != queue)
            return {own, std::nullopt};
        probe.setPageSize(own);
        QPageLayout layout = probe.pageLayout();
        layout.setUnits(QPageLayout::Point);
        return {own, layout.minimumMargins()};
    }

    static void show(QDialog& setup, const Page& page)
    {
        auto* sizes = setup.findChild<QComboBox*>("pageSizeCombo");
        for (int i = 0; page.paper.isValid() && i < sizes->count(); ++i) {
            const QVariant data = sizes->itemData(i);
            if (!data.isValid())
                continue;
            const auto size = qvariant_cast<QPageSize>(data);
            if (page.paper.id() != QPageSize::Custom ? size.id() == page.paper.id()
                                                     : size.isEquivalentTo(page.paper)) {
                sizes->setCurrentIndex(i);
                break;
            }
        }
        auto* units = setup.findChild<QComboBox*>("unitCombo");
        auto* left = setup.findChild<QDoubleSpinBox*>("leftMargin");
        auto* top = setup.findChild<QDoubleSpinBox*>("topMargin");
        auto* right = setup.findChild<QDoubleSpinBox*>("rightMargin");
        auto* bottom = setup.findChild<QDoubleSpinBox*>("bottomMargin");
        if (!page.margins || !units || !left || !top || !right || !bottom)
            return;
        // The boxes show the unit chosen beside them; each keeps to the
        // queue's least margin.
        const QPageLayout inPoints(QPageSize(QPageSize::A0), QPageLayout::Portrait, *page.margins);
        const QMarginsF m =
            inPoints.margins(qvariant_cast<QPageLayout::Unit>(units->currentData()));
        left->setValue(m.left());
        top->setValue(m.top());
        right->setValue(m.right());
        bottom->setValue(m.bottom());
    }

    QPrintDialog& dialog_;
    QString openedOn_;
    Page opened_;
    Page file_;
    QPointer<QDialog> shown_;
    bool accepted_ = false;
};

// Qt's printer dialog makes its printer the default queue's as it is made,
// so a printer writing a PDF file would open on that queue: the dialog's
// file entry, naming the file, is chosen once the dialog shows (the entry is
// added then).
class OpensOnFile : public QObject
{
public:
    // file: the PDF file the printer writes; empty: not a file.
    OpensOnFile(QPrintDialog& dialog, const QString& file) : dialog_(dialog), file_(file)
    {
        if (!file_.isEmpty())
            dialog.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &dialog_ || event->type() != QEvent::Show || shown_)
            return false;
        shown_ = true;
        auto* printers = dialog_.findChild<QComboBox*>("printers");
        auto* name = dialog_.findChild<QLineEdit*>("filename");
        if (!printers || printers->count() == 0 ||
            !dialog_.testOption(QAbstractPrintDialog::PrintToFile))
            return false;
        if (name)
            name->setText(file_);
        printers->setCurrentIndex(printers->count() - 1);
        return false;
    }

private:
    QPrintDialog& dialog_;
    QString file_;
    bool shown_ = false;
};

} // namespace

std::optional<PrinterChoice> QtDialogService::doChoosePrinter(const PrinterRequest& request)
{
    QPrinter& p = printer();
    // The dialog opens on what the program prints to, not on what it was
    // left on last time (it selects its file entry for a printer writing
    // PDF). The printer first: a change of printer may bring its own paper.
    const QString proposed = QDir(QDir::homePath()).filePath(toQString(programTitle()) + ".pdf");
    if (request.toFile) {
        QString file = toReadableQString(request.outputFile);
        if (file.isEmpty() && p.outputFormat() == QPrinter::PdfFormat)
            file = p.outputFileName();
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(file.isEmpty() ? proposed : file);
    } else {
        p.setOutputFileName(QString());
        p.setOutputFormat(QPrinter::NativeFormat);
        const QString queue = request.printerName.empty() ? QPrinterInfo::defaultPrinterName()
                                                          : toQString(request.printerName);
        if (!queue.isEmpty() && p.outputFormat() == QPrinter::NativeFormat)
            selectQueue(p, queue);
    }
    applyPageSetup(p, request.orientation, request.options);
    p.setCopyCount(std::max(1, request.copies));
    // Without a printer Qt prints to PDF and would propose the home folder
    // itself as the file; propose a file in it.
    if (p.outputFormat() == QPrinter::PdfFormat && p.outputFileName().isEmpty())
        p.setOutputFileName(proposed);
    const bool offerRange = request.fromPage > 0;
    if (offerRange) {
        p.setPrintRange(QPrinter::PageRange);
        p.setFromTo(request.fromPage, std::max(request.fromPage, request.toPage));
    } else {
        p.setPrintRange(QPrinter::AllPages);
        p.setFromTo(0, 0);
    }

    const QString file = p.outputFormat() == QPrinter::PdfFormat ? p.outputFileName() : QString();
    // Before the dialog is made, which turns its printer to the default queue.
    const QString openedOn =
        p.outputFormat() == QPrinter::NativeFormat ? p.printerName() : QString();
    QPrintDialog dialog(&p, owner());
    centreOverOwner(dialog);
    OpensOnFile onFile(dialog, file);
    if (!request.title.empty())
        dialog.setWindowTitle(toReadableQString(request.title));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, offerRange);
    if (offerRange)
        dialog.setMinMax(1, std::max({request.maxPage, request.toPage, request.fromPage}));
    QueueOnlyChoices queueOnly(dialog, offerRange);
    KeptPageSetup keptSetup(dialog, openedOn,
                            KeptPageSetup::pageOf(request.options.paper, request.options.margins),
                            KeptPageSetup::pageOf(request.filePaper, request.fileMargins));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    keptSetup.keepOn(p);
    PrinterChoice choice = printerChoiceOf(p);
    if (!choice.outputFile.empty())
        choice.outputFile = common::pathOnDisk(choice.outputFile, request.outputFile);
    return choice;
}

} // namespace common::ui
