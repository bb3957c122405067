#include "common/ui/formHomeDir.h"

#include "common/FileIo.h"
#include "common/GlobalProc.h"
#include "common/HomeDirectory.h"
#include "common/PathOnDisk.h"
#include "common/ui/TextQt.h"
#include "common/ui/WidgetPlacement.h"

#include <QDir>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QTreeView>
#include <QVBoxLayout>

#include <filesystem>
#include <system_error>

namespace common::ui {

namespace {
constexpr QSize kDesignSize{380, 420};

// The program's paths may use "\"; the tree knows clean "/" paths.
QString treePath(const std::string& path)
{
    return QDir::cleanPath(toQString(common::nativePath(path)));
}

void makeCurrent(const std::string& folder)
{
    // A folder that has vanished meanwhile simply stays not current; the
    // dialog has no message for it.
    std::error_code ec;
    std::filesystem::current_path(std::filesystem::path(common::nativePath(folder)), ec);
}
} // namespace

formHomeDir::formHomeDir(common::DialogService& dialogs, std::string homeFolder,
                         HomeDirWriter writer, std::string tag, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs), homeFolder_(std::move(homeFolder)),
      writer_(std::move(writer)), tag_(std::move(tag))
{
    setWindowTitle(QStringLiteral("Home Directory"));

    Frame1 = new QGroupBox(QStringLiteral("Current Home Directory"), this);
    txtHomeDir = new QLineEdit(Frame1);
    auto* frameLayout = new QVBoxLayout(Frame1);
    frameLayout->addWidget(txtHomeDir);

    Text2 = new QLabel(QStringLiteral("Folders"), this);

    model_ = new QFileSystemModel(this);
    model_->setFilter(QDir::Dirs | QDir::Drives | QDir::NoDotAndDotDot);
    model_->setRootPath(QStringLiteral("/"));

    dirHomeDir = new QTreeView(this);
    dirHomeDir->setModel(model_);
    dirHomeDir->setRootIndex(model_->index(QStringLiteral("/")));
    dirHomeDir->setHeaderHidden(true);
    for (int column = 1; column < model_->columnCount(); ++column)
        dirHomeDir->hideColumn(column);
    dirHomeDir->setSelectionMode(QAbstractItemView::SingleSelection);
    Text2->setBuddy(dirHomeDir);

    cmdNewFolder = new QPushButton(QStringLiteral("New Folder"), this);
    cmdDone = new QPushButton(QStringLiteral("Done"), this);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    for (QPushButton* button : {cmdNewFolder, cmdDone, cmdCancel})
        button->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdNewFolder);
    buttons->addStretch();
    buttons->addWidget(cmdDone);
    buttons->addWidget(cmdCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addWidget(Text2);
    layout->addWidget(dirHomeDir, 1);
    layout->addLayout(buttons);

    connect(dirHomeDir->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { dirHomeDir_Change(); });
    // The tree lists folders from a thread of its own: each listing that
    // comes in (and its sorting) moves the rows, so the folder shown is
    // brought into view again until the user takes the tree over.
    connect(model_, &QFileSystemModel::directoryLoaded, this, [this] { showCurrentFolder(); });
    connect(model_, &QAbstractItemModel::layoutChanged, this, [this] { showCurrentFolder(); });
    dirHomeDir->viewport()->installEventFilter(this);
    dirHomeDir->installEventFilter(this);
    connect(dirHomeDir->verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this] { followCurrent_ = false; });
    connect(txtHomeDir, &QLineEdit::returnPressed, this, [this] { txtHomeDir_Enter(); });
    connect(cmdNewFolder, &QPushButton::clicked, this, &formHomeDir::cmdNewFolder_Click);
    connect(cmdDone, &QPushButton::clicked, this, &formHomeDir::cmdDone_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &formHomeDir::cmdCancel_Click);

    Form_Load();
}

void formHomeDir::Form_Load()
{
    // No larger than the screen's room (at scale 2 a 1024 x 768 screen is
    // shorter than the design): the folder tree gives up the height.
    resize(kDesignSize.boundedTo(screenRoom(*this)).expandedTo(minimumSizeHint()));
    WidgetPlacement placement(*this);
    common::Center_Form(placement);
    followFrame(*this);

    // The tree's own spelling of the home folder is the selected folder, so
    // opening the tree there is no change of folder.
    const QModelIndex home = model_->index(treePath(homeFolder_));
    selectedFolder_ = home.isValid() ? fromQString(model_->filePath(home)) : homeFolder_;
    setFolderListPath(homeFolder_);
    txtHomeDir->setText(toReadableQString(homeFolder_));
}

std::string formHomeDir::folderListPath() const
{
    const QModelIndex current = dirHomeDir->currentIndex();
    if (!current.isValid())
        return selectedFolder_;
    return fromQString(model_->filePath(current));
}

bool formHomeDir::setFolderListPath(const std::string& path)
{
    const QModelIndex index = model_->index(treePath(path));
    if (!index.isValid() || !model_->isDir(index))
        return false;
    dirHomeDir->setCurrentIndex(index);
    followCurrent_ = true;
    showCurrentFolder();
    return true;
}

void formHomeDir::showCurrentFolder()
{
    const QModelIndex current = dirHomeDir->currentIndex();
    if (!followCurrent_ || !current.isValid())
        return;
    for (QModelIndex parent = current.parent(); parent.isValid(); parent = parent.parent())
        dirHomeDir->expand(parent);
    dirHomeDir->scrollTo(current, QAbstractItemView::PositionAtCenter);
}

void formHomeDir::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Laid out only now: the rows' places are known.
    showCurrentFolder();
}

bool formHomeDir::eventFilter(QObject* watched, QEvent* event)
{
    // A click, a key or the wheel in the tree: the user browses from here.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::Wheel:
        followCurrent_ = false;
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void formHomeDir::dirHomeDir_Change()
{
    const std::string path = folderListPath();
    if (path == selectedFolder_)
        return;
    selectedFolder_ = path;
    makeCurrent(selectedFolder_);
    txtHomeDir->setText(toReadableQString(selectedFolder_));
}

bool formHomeDir::txtHomeDir_Enter()
{
    const QString typed = txtHomeDir->text().trimmed();
    if (typed == toReadableQString(selectedFolder_))
        return true;
    std::string path = fromQString(QDir::cleanPath(typed));
    if (!path.starts_with('/'))
        path = common::joinFolder(selectedFolder_, path);
    // As it reads: a folder whose name is no UTF-8 is reached so, where the
    // tree cannot list it.
    const std::string folder = common::pathOnDisk(path, selectedFolder_);
    std::error_code ec;
    if (typed.isEmpty() || !std::filesystem::is_directory(folder, ec)) {
        dialogs_.message(fromQString(typed) +
                             "\nDirectory not found.\nPlease verify the correct directory name "
                             "was given.",
                         common::Buttons::Ok, common::Icon::Exclamation);
        txtHomeDir->setText(toReadableQString(selectedFolder_));
        return false;
    }
    if (!setFolderListPath(folder)) {
        selectedFolder_ = folder;
        makeCurrent(selectedFolder_);
    }
    txtHomeDir->setText(toReadableQString(selectedFolder_));
    return true;
}

void formHomeDir::cmdNewFolder_Click()
{
    const std::optional<std::string> created = common::createNewFolder(folderListPath(), dialogs_);
    if (!created)
        return;
    makeCurrent(*created);
    if (!setFolderListPath(*created)) {
        // The tree could not show it; still take it, as the change would have.
        selectedFolder_ = *created;
        txtHomeDir->setText(toReadableQString(selectedFolder_));
    }
}

void formHomeDir::cmdDone_Click()
{
    if (!txtHomeDir_Enter())
        return;
    homeFolder_ = selectedFolder_;
    if (writer_)
        writer_(tag_, homeFolder_);
    accept();
}

void formHomeDir::cmdCancel_Click()
{
    makeCurrent(homeFolder_);
    reject();
}

} // namespace common::ui
