/*
 * Edits one set of names, picked by Tag, in a fixed grid of label and box rows. The constructor
 * makes every row, and the first showing captions them and hides those the set does not need. Each
 * showing reloads the stored names through Form_Activate, so the boxes are only a working copy.
 * "DONE" writes that copy to the session's records and has the main window set up its display
 * again.
 */
#include "quelvor/program/ui/formIONames.h"

#include "common/ui/FixedWindow.h"
#include "common/ui/ScreenMetrics.h"
#include "common/ui/TextQt.h"
#include "common/ui/WidgetPlacement.h"
#include "quelvor/display/IoNamesTables.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <vector>

namespace {
using common::ui::place;
using common::ui::px;
using quelvor::display::IoNamesKind;
using quelvor::display::ioNamesKind;
using quelvor::display::ioNamesWindowHeight;
using quelvor::display::kIoNameRows;
using quelvor::display::storedIoNames;
using quelvor::display::storeIoNames;

// Wide enough for the text boxes (1095 + 5025) and a margin.
constexpr double kWindowWidth = 6300;
} // namespace

namespace quelvor::program::ui {

formIONames::formIONames(const quelvor::session::ui::WindowContext& context, std::string tag)
    : QDialog(&context.owner), Tag(std::move(tag)), context_(context)
{
    setWindowTitle("IO Names");
    common::ui::withoutMinMaxButtons(*this);
    // Centred over the main window, where window managers put a dialog of
    // theirs: Openbox places one typed a toolbar as any other window.
    common::ui::centreOverOwner(*this);
    setFixedWidth(px(kWindowWidth));
    QFont buttonFont("MS Sans Serif", 12);
    buttonFont.setBold(true);
    cmdDone = new QPushButton("DONE", this);
    place(cmdDone, 90, 60, 1400, 600);
    cmdCancel = new QPushButton("Cancel", this);
    place(cmdCancel, 4680, 60, 1400, 600);
    for (QPushButton* b : {cmdDone, cmdCancel}) {
        b->setFont(buttonFont);
        // In a dialog, push buttons are auto-default, and Enter in a name box would press one of
        // them; this turns that off.
        b->setAutoDefault(false);
    }
    connect(cmdDone, &QPushButton::clicked, this, [this] { cmdDone_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    // Counting starts at 1, as entry 0 stays null. Row 1 has its box at 450 + 300 = 750 twips, row
    // 18 at 450 + 5400 = 5850; labels sit 15 lower.
    for (size_t i = 1; i < LblIONames.size(); ++i) {
        const double row = 300.0 * static_cast<double>(i);
        LblIONames[i] = new QLabel(this);
        place(LblIONames[i], 105, 465 + row, 1005, 270);
        txtIONames[i] = new QLineEdit(this);
        place(txtIONames[i], 1095, 450 + row, 5025, 300);
    }
    setFixedHeight(px(ioNamesWindowHeight(kIoNameRows)));
}

formIONames::~formIONames() = default;

void formIONames::Form_Activate()
{
    // Captions, visible rows and height depend on Tag alone, so they are settled once; changing
    // Tag after the first showing would not lay the window out again.
    if (!firstActivationDone_) {
        const IoNamesKind kind = ioNamesKind(Tag);
        setWindowTitle(common::ui::toQString(kind.caption));
        for (size_t i = 1; i < LblIONames.size(); ++i) {
            const QString text = common::ui::toQString(kind.kindWord) + " " + QString::number(i);
            LblIONames[i]->setText(text);
            // The box starts with the same text as its label, and keeps it if fewer names are
            // stored than rows are shown.
            txtIONames[i]->setText(text);
            // With a count of 12, rows 1 to 12 are shown and 13 to 18 hidden.
            const bool shown = static_cast<int>(i) <= kind.count;
            LblIONames[i]->setVisible(shown);
            txtIONames[i]->setVisible(shown);
        }
        setFixedHeight(px(ioNamesWindowHeight(kind.count)));
        firstActivationDone_ = true;
    }
    const std::vector<std::string> names = storedIoNames(context_.session.records(), Tag);
    // Name 0 belongs to row 1. The second condition stops at row 18, so a longer list can not run
    // past the array.
    for (size_t i = 0; i < names.size() && i + 1 < txtIONames.size(); ++i)
        txtIONames[i + 1]->setText(common::ui::toQString(names[i]));
}

void formIONames::cmdDone_Click()
{
    // Only the rows in use are read; the hidden ones still hold their starting text.
    const int count = ioNamesKind(Tag).count;
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i)
        names.push_back(common::ui::fromQString(txtIONames[static_cast<size_t>(i)]->text()));
    // Stored before Setup_Display is called, so that the display is set up with the new names.
    storeIoNames(context_.session.records(), Tag, names);
    hide();
    context_.main.Setup_Display();
}

// The typed text stays in the hidden boxes until the next showing writes the stored names over it.
void formIONames::cmdCancel_Click()
{
    hide();
}

void formIONames::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // On each showing, not on each return from another window: typed names
    // stay while the user looks at the plot, and are dropped only once the
    // window was closed without "DONE".
    Form_Activate();
}

} // namespace quelvor::program::ui
