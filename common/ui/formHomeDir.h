#pragma once
// The Home Directory dialog: browse the folders, create a new one, and make
// the chosen folder the program's home folder.
//
// The caller gives the program's home folder, the dialog service for its
// messages and a writer that stores HomeDir in the program's section with the
// program's own routine (Put_Ini_String for Quelvor32, Write_Ini_String for
// Dandrix32 and Tembrak32); the section name is kept as the dialog's tag. It
// shows the dialog modally and afterwards reads homeFolder(), which Done has
// changed.
//
// While the dialog is open the process's current folder follows the folder
// selected in the tree. Done writes the selected folder once and keeps it
// current; Cancel writes nothing and makes the home folder current again;
// closing by the title bar (or Escape) writes nothing and leaves the current
// folder where browsing left it.
//
// A folder path may also be typed into the box, as it reads: a folder whose
// name is no UTF-8, which the tree cannot list, is reached so.
//
// Linux has no drive letters, so the dialog has no drive list: the folder
// tree shows the whole file system from "/", opened at the home folder,
// which it keeps in view while the folders' listings come in.

#include "common/DialogService.h"

#include <QDialog>

#include <functional>
#include <string>

class QFileSystemModel;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace common::ui {

class formHomeDir : public QDialog
{
    Q_OBJECT

public:
    // Stores the new home folder (UTF-8) under HomeDir in the given section
    // (the dialog's tag) with the program's own configuration writer.
    using HomeDirWriter =
        std::function<void(const std::string& section, const std::string& folder)>;

    // dialogs must outlive the dialog. The window is centred and the tree
    // opened at homeFolder here, before it is shown.
    formHomeDir(common::DialogService& dialogs, std::string homeFolder, HomeDirWriter writer,
                std::string tag, QWidget* parent = nullptr);

    // The section name HomeDir is written to.
    const std::string& tag() const { return tag_; }
    // The home folder: as given, or the folder accepted with Done.
    const std::string& homeFolder() const { return homeFolder_; }
    // The folder shown by the tree, as last taken by dirHomeDir_Change.
    const std::string& selectedFolder() const { return selectedFolder_; }

    // The folder the tree shows (its current item); the selected folder when
    // the tree has none.
    std::string folderListPath() const;
    // Opens the tree at path and makes it the current item, which runs
    // dirHomeDir_Change when the folder differs. False when the path is not
    // a folder the tree can show.
    bool setFolderListPath(const std::string& path);

    // Event handlers, public so that tests can drive the dialog.
    void dirHomeDir_Change();
    // A folder path typed into txtHomeDir (Enter, or before Done), as it
    // reads, becomes the selected folder. False, told, when it names none.
    bool txtHomeDir_Enter();
    void cmdNewFolder_Click();
    void cmdDone_Click();
    void cmdCancel_Click();

    QGroupBox* Frame1 = nullptr;
    QLineEdit* txtHomeDir = nullptr;
    QLabel* Text2 = nullptr;
    QTreeView* dirHomeDir = nullptr;
    QPushButton* cmdNewFolder = nullptr;
    QPushButton* cmdDone = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    // The tree's current folder expanded and scrolled into view, as long as
    // the program, not the user, placed it.
    void showCurrentFolder();

    common::DialogService& dialogs_;
    std::string homeFolder_;
    std::string selectedFolder_;
    HomeDirWriter writer_;
    std::string tag_;
    QFileSystemModel* model_ = nullptr;
    bool followCurrent_ = false;
};

} // namespace common::ui
