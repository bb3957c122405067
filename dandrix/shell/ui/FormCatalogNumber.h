#pragma once
// The catalog-number window: ten lists of option characters and the text of
// the whole number, following each other (dandrix::shell::CatalogNumberLists).
// Made once and kept, so the last number carries over to the next showing.
// Done accepts; Escape and the close box reject, and the asker then keeps the
// slot's number.

#include "dandrix/shell/CatalogNumberLists.h"

#include <QDialog>

#include <array>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace dandrix::shell::ui {

class FormCatalogNumber : public QDialog
{
    Q_OBJECT

public:
    explicit FormCatalogNumber(QWidget* parent);

    // A showing over the slot's catalog number; centres the window.
    void Form_Activate(const std::string& slotNumber);
    const std::string& ReturnCatalogNumber() const { return lists_.ReturnCatalogNumber(); }
    const dandrix::shell::CatalogNumberLists& lists() const { return lists_; }

    QPushButton* cmdDone = nullptr;
    QLabel* lblCatalogNumber = nullptr;
    QLineEdit* txtCatalogNumber = nullptr;
    std::array<QLabel*, dandrix::shell::kCatalogListCount> lblCatalogNumberID{};
    std::array<QComboBox*, dandrix::shell::kCatalogListCount> cboCatalogNumber{};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The lists, text, colours and Done as the lists' state has them.
    void refresh();

    dandrix::shell::CatalogNumberLists lists_;
};

} // namespace dandrix::shell::ui
