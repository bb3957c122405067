/*
 * Shows a catalog number both as one text and as a row of option lists, and keeps the two in step.
 * The widgets hold no state of their own that counts: an edit goes into lists_ first, and refresh
 * then sets the text, selections, colours and Done from there. The signals connected here come
 * from user actions only, so refresh does not set off the handlers again.
 */
#include "dandrix/shell/ui/FormCatalogNumber.h"

#include "common/GlobalProc.h"
#include "common/ui/TextQt.h"
#include "common/ui/WidgetPlacement.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace dandrix::shell::ui {

using common::ui::fromQString;
using common::ui::toQString;

FormCatalogNumber::FormCatalogNumber(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Catalog Number");
    setModal(true);
    auto* grid = new QGridLayout(this);
    cmdDone = new QPushButton("Done", this);
    connect(cmdDone, &QPushButton::clicked, this, [this] { accept(); });
    grid->addWidget(cmdDone, 0, 0, 1, 2);
    lblCatalogNumber = new QLabel("KRV720 Catalog Number:", this);
    txtCatalogNumber = new QLineEdit(this);
    txtCatalogNumber->installEventFilter(this);
    connect(txtCatalogNumber, &QLineEdit::textEdited, this, [this](const QString& text) {
        lists_.txtCatalogNumber_Change(fromQString(text));
        refresh();
    });
    grid->addWidget(lblCatalogNumber, 1, 0);
    grid->addWidget(txtCatalogNumber, 1, 1);
    for (int k = 0; k < kCatalogListCount; ++k) {
        const auto i = static_cast<std::size_t>(k);
        const CatalogList& list = catalogLists()[i];
        // List 0 stands for digit 5 of the number, so list 3 has the tip "Catalog Digit 8". Its
        // grid row is k + 2 because Done and the text field take rows 0 and 1.
        const QString tip = QString("Catalog Digit %1").arg(k + 5);
        lblCatalogNumberID[i] = new QLabel(list.caption, this);
        lblCatalogNumberID[i]->setToolTip(tip);
        auto* box = new QComboBox(this);
        box->setToolTip(tip);
        for (const char* choice : list.choices)
            box->addItem(choice);
        connect(box, &QComboBox::activated, this, [this, k](int choice) {
            lists_.chooseOption(k, choice);
            refresh();
        });
        cboCatalogNumber[i] = box;
        grid->addWidget(lblCatalogNumberID[i], k + 2, 0);
        grid->addWidget(box, k + 2, 1);
    }
    // Comes last because refresh goes through every label and box, which must exist by then.
    refresh();
}

void FormCatalogNumber::Form_Activate(const std::string& slotNumber)
{
    lists_.Form_Activate(slotNumber);
    refresh();
    // The size is settled before centring, as a later change of size would leave the window off
    // centre.
    adjustSize();
    common::ui::WidgetPlacement placement(*this);
    common::Center_Form(placement);
}

bool FormCatalogNumber::eventFilter(QObject* watched, QEvent* event)
{
    // A typed letter enters upper-cased; pasted text stays as it is.
    if (watched == txtCatalogNumber && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Limiting the character to a to z also makes the cast to char below lossless. Ctrl and
        // Alt combinations are left to the field, so shortcuts keep working.
        if (text.size() == 1 && text[0] >= 'a' && text[0] <= 'z' &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            const char upper =
                CatalogNumberLists::txtCatalogNumber_KeyPress(static_cast<char>(text[0].unicode()));
            txtCatalogNumber->insert(QString(QChar(upper)));
            // insert() does not emit textEdited.
            lists_.txtCatalogNumber_Change(fromQString(txtCatalogNumber->text()));
            refresh();
            // The key press ends here; passed on, it would make the field enter the lower-case
            // letter as well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FormCatalogNumber::refresh()
{
    const QString text = toQString(lists_.text());
    // setText moves the cursor to the end and drops the undo history, so it is called only when
    // the text differs. Otherwise typing in the middle of the number would throw the cursor to the
    // end after each character.
    if (txtCatalogNumber->text() != text) {
        const QSignalBlocker block(txtCatalogNumber);
        txtCatalogNumber->setText(text);
    }
    for (int k = 0; k < kCatalogListCount; ++k) {
        const auto i = static_cast<std::size_t>(k);
        {
            const QSignalBlocker block(cboCatalogNumber[i]);
            cboCatalogNumber[i]->setCurrentIndex(lists_.selected(k));
        }
        // The colour is worked out anew on each refresh, so a position that becomes valid again
        // loses its red.
        const QColor color =
            lists_.positionValid(k) ? palette().color(QPalette::WindowText) : QColor(255, 0, 0);
        for (QWidget* w : {static_cast<QWidget*>(lblCatalogNumberID[i]),
                           static_cast<QWidget*>(cboCatalogNumber[i])}) {
            // The colour goes into three roles because a label draws with WindowText, while a
            // combo box may use ButtonText or Text depending on the style.
            QPalette p = w->palette();
            p.setColor(QPalette::WindowText, color);
            p.setColor(QPalette::ButtonText, color);
            p.setColor(QPalette::Text, color);
            w->setPalette(p);
        }
    }
    cmdDone->setEnabled(lists_.doneEnabled());
}

} // namespace dandrix::shell::ui
