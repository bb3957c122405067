/*
 * Builds and shows a modeless, fixed-size about box that swallows keyboard input. showAboutBox
 * keeps at most one box, loads its public fields and shows it; Form_Activate turns those fields
 * and the window title into label texts, and runs again on show and on activation. Form_Unload
 * empties the fields on close and on destruction. Keys are stopped by an event filter that the box
 * installs on itself and on its child widgets.
 */
#include "common/ui/formAbout.h"

#include "common/AboutText.h"
#include "common/GlobalProc.h"
#include "common/Maker.h"
#include "common/ui/CaptionFit.h"
#include "common/ui/TextQt.h"
#include "common/ui/WidgetPlacement.h"
#include "common/ui/WindowActivation.h"

#include <QChildEvent>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace common::ui {

namespace {
constexpr int kIconPixels = 32;

bool isKeyEvent(const QEvent* e)
{
    switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
        return true;
    default:
        return false;
    }
}
} // namespace

formAbout::formAbout(QWidget* owner) : QDialog(owner)
{
    // Closing deletes the box, so a pointer to it must not be kept past that point; showAboutBox
    // holds a QPointer for this reason.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    Frame1 = new QGroupBox(this);
    Image1 = new QLabel(Frame1);
    Image1->setFixedSize(kIconPixels, kIconPixels);
    lblProductDescription = new QLabel(Frame1);
    lblProductDescription->setTextFormat(Qt::PlainText);
    auto* frame1Layout = new QHBoxLayout(Frame1);
    frame1Layout->addWidget(Image1, 0, Qt::AlignTop);
    frame1Layout->addWidget(lblProductDescription, 1);

    Frame2 = new QGroupBox(this);
    lblNoticePrefix = new QLabel(QString::fromUtf8(common::maker::kNoticePrefix), Frame2);
    lblNoticeSign = new QLabel(Frame2);
    lblNotice = new QLabel(Frame2);
    lblNotice->setTextFormat(Qt::PlainText);
    lblNotice->setWordWrap(true);
    lblMakerAddress = new QLabel(Frame2);
    lblMakerAddress->setTextFormat(Qt::PlainText);
    auto* notice = new QHBoxLayout;
    notice->addWidget(lblNoticePrefix);
    notice->addWidget(lblNoticeSign);
    notice->addWidget(lblNotice, 1);
    auto* frame2Layout = new QVBoxLayout(Frame2);
    frame2Layout->addLayout(notice);
    frame2Layout->addWidget(lblMakerAddress);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addWidget(Frame2);
    // A fixed border: the box is as large as its texts.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Initialise: an empty notice, and the copyright sign (the original font
    // trick for it is not needed with Unicode).
    lblNotice->clear();
    lblNoticeSign->setText(QString(QChar(0x00A9)));

    // The box sees every key before its controls do, and keeps them all.
    watchKeysOf(this);
}

// Also covers a box destroyed without a close event, for example along with its owner. After a
// normal close this is a second run, harmless on fields already empty.
formAbout::~formAbout()
{
    Form_Unload();
}

// Walks the widget tree depth first; child objects that are not widgets, such as layouts, are
// passed over. Widgets added later are picked up through ChildAdded in eventFilter.
void formAbout::watchKeysOf(QObject* object)
{
    object->installEventFilter(this);
    for (QObject* child : object->children())
        if (child->isWidgetType())
            watchKeysOf(child);
}

void formAbout::setNotice(const QString& notice)
{
    lblNotice->setText(notice);
}

// Overwrites the labels rather than appending, so it may run any number of times. The caption and
// fields must be set beforehand.
void formAbout::Form_Activate()
{
    const std::string description =
        common::aboutProductDescription(fromQString(windowTitle()), VersionText, BuildText);
    lblProductDescription->setText(toQtLineBreaks(toQString(description)));
    lblMakerAddress->setText(toQtLineBreaks(toQString(common::aboutMakerAddress())));
    Image1->setPixmap(AboutIcon.isNull() ? QPixmap() : AboutIcon.pixmap(kIconPixels));
    // As wide as the title bar needs to show the caption whole.
    const QMargins margins = layout()->contentsMargins();
    // Frame1 lies inside the layout's margins, so they come off the target width: a 300 pixel
    // title bar with margins of 9 on each side gives 282. The screen's room caps it for a long
    // caption.
    Frame1->setMinimumWidth(std::min(titleBarWidth(*this), screenRoom(*this).width()) -
                            margins.left() - margins.right());
}

void formAbout::Form_Unload()
{
    AboutIcon = QIcon();
    VersionText.clear();
    BuildText.clear();
}

bool formAbout::event(QEvent* e)
{
    if (common::ui::isActivation(*this, *e))
        Form_Activate();
    if (isKeyEvent(e)) {
        // Accepting the shortcut check turns a would-be shortcut into a key
        // press, which is then dropped too.
        e->accept();
        return true;
    }
    return QDialog::event(e);
}

bool formAbout::eventFilter(QObject* watched, QEvent* e)
{
    if (isKeyEvent(e)) {
        e->accept();
        return true;
    }
    if (e->type() == QEvent::ChildAdded) {
        QObject* child = static_cast<QChildEvent*>(e)->child();
        if (child->isWidgetType())
            watchKeysOf(child);
    }
    return QDialog::eventFilter(watched, e);
}

void formAbout::keyPressEvent(QKeyEvent* e)
{
    // Not passed on to QDialog, which would close the box on Escape.
    e->accept();
}

void formAbout::showEvent(QShowEvent* e)
{
    Form_Activate();
    // Centred once only: a box hidden and shown again keeps its place.
    if (!loaded_) {
        loaded_ = true;
        // Applies the new texts to the fixed size now, so that centring measures the final size.
        layout()->activate();
        WidgetPlacement placement(*this);
        common::Center_Form(placement);
    }
    QDialog::showEvent(e);
}

void formAbout::closeEvent(QCloseEvent* e)
{
    Form_Unload();
    QDialog::closeEvent(e);
}

formAbout* showAboutBox(QWidget* owner, const QString& caption, const std::string& versionText,
                        const std::string& buildText, const QIcon& icon, const QString& notice)
{
    // Becomes null when the box is destroyed, so the next call makes a new one. The owner counts
    // only at creation; a reused box keeps its first.
    static QPointer<formAbout> open;
    if (!open)
        open = new formAbout(owner);
    formAbout* box = open;
    box->setWindowTitle(caption);
    box->VersionText = versionText;
    box->BuildText = buildText;
    box->AboutIcon = icon;
    box->setNotice(notice);
    box->show();
    box->Form_Activate(); // already visible: showing again sends no show event
    box->raise();
    box->activateWindow();
    return box;
}

} // namespace common::ui
