#pragma once
// The about box of the three programs: program, version and build, the legal
// notice and the maker's address.
//
// The caller sets the caption, VersionText, BuildText, AboutIcon and the
// notice, then shows the box without blocking (show(), never exec()). The
// description is rebuilt from caption and fields every time the box is shown
// or becomes the active window, so setting the fields again never repeats
// anything. The box has no buttons and takes no keys at all (Escape does not
// close it); it closes from its title bar and then deletes itself, emptying
// its fields and releasing the icon first. It is centred when first shown.

#include <QDialog>
#include <QIcon>
#include <QString>

#include <string>

class QGroupBox;
class QLabel;

namespace common::ui {

class formAbout : public QDialog
{
    Q_OBJECT

public:
    // owner: the window the box belongs to (stays on top of it, closes with
    // it), or null for a box of its own. Deletes itself when closed.
    explicit formAbout(QWidget* owner = nullptr);
    ~formAbout() override;

    std::string VersionText; // "3.04"
    std::string BuildText;   // ".0002"
    QIcon AboutIcon;

    // The legal notice, after the prefix word and the sign.
    void setNotice(const QString& notice);

    // Refills the description, the maker's address and the image from the
    // caption and the fields.
    void Form_Activate();

    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* lblProductDescription = nullptr;
    QLabel* lblMakerAddress = nullptr;
    QLabel* lblNoticePrefix = nullptr;
    QLabel* lblNoticeSign = nullptr;
    QLabel* lblNotice = nullptr;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Form_Unload();
    void watchKeysOf(QObject* object);

    bool loaded_ = false;
};

// Fills and shows the program's about box. While one is open it is reused:
// its fields are set again and it is raised, so the programs never show two.
// Gives the box (owned by Qt: it deletes itself when closed).
formAbout* showAboutBox(QWidget* owner, const QString& caption, const std::string& versionText,
                        const std::string& buildText, const QIcon& icon, const QString& notice);

} // namespace common::ui
