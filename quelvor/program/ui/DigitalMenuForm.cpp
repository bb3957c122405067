#include "quelvor/program/ui/DigitalMenuForm.h"

#include "common/ModUtilLib.h"
#include "common/ui/CaptionFit.h"
#include "common/ui/FixedWindow.h"
#include "common/ui/ScreenMetrics.h"
#include "common/ui/TextQt.h"
#include "common/ui/WidgetPlacement.h"
#include "common/ui/WindowActivation.h"
#include "quelvor/display/DigitalBitChoices.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

namespace {
using common::ui::place;
using common::ui::px;
using common::ui::roundedTwips;
using quelvor::display::bitDisplayed;
using quelvor::display::clearWordBits;
using quelvor::display::digitalBitEntry;
using quelvor::display::digitalWordChoices;
using quelvor::display::nextWord;
using quelvor::display::previousWord;
using quelvor::display::secondaryWordsListed;
using quelvor::display::setBitDisplayed;
using quelvor::display::setDefaultBits;
} // namespace

namespace quelvor::program::ui {

using common::ui::toQString;

DigitalMenuForm::DigitalMenuForm(const quelvor::session::ui::WindowContext& context)
    : QDialog(&context.owner), context_(context)
{
    setWindowTitle("Digital Parameter Display Menu");
    common::ui::withoutMinMaxButtons(*this);
    QFont font("MS Sans Serif");
    font.setPointSizeF(9.75);
    setFont(font);

    Label1 = new QLabel(this);
    Label1->setAlignment(Qt::AlignCenter);
    QFont heading = font;
    heading.setPointSizeF(12);
    heading.setBold(true);
    Label1->setFont(heading);
    headingFont_ = heading;
    Label1->setAutoFillBackground(true);
    QPalette navy = Label1->palette();
    navy.setColor(QPalette::Window, QColor(0, 0, 128));
    navy.setColor(QPalette::WindowText, Qt::white);
    Label1->setPalette(navy);

    QFont boxFont = font;
    boxFont.setPointSizeF(8.25);
    for (int b = 0; b < kBits; ++b) {
        auto* box = new QCheckBox(QString("Check %1").arg(b), this);
        box->setFont(boxFont);
        connect(box, &QCheckBox::toggled, this, [this, b] { DigitalCheck_Click(b); });
        DigitalCheck[static_cast<size_t>(b)] = box;
    }

    DigitalParamList = new QListWidget(this);
    // A group name longer than the list is wide goes on on a second line.
    DigitalParamList->setWordWrap(true);
    DigitalParamList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(DigitalParamList, &QListWidget::currentRowChanged, this,
            [this] { DigitalParamList_Click(); });

    QFont buttonFont = font;
    buttonFont.setBold(true);
    auto button = [&](const char* caption) {
        auto* b = new QPushButton(caption, this);
        b->setFont(buttonFont);
        b->setAutoDefault(false);
        return b;
    };
    DoneButton = button("Done");
    NextButton = button("Next");
    PreviousButton = button("Previous");
    CancelButton = button("Cancel");
    SetDefaultsButton = button("Set Defaults");
    ClearDigitalBitsButton = button("Clear All Bits");
    // "Done" is first in the tab order.
    setTabOrder(DoneButton, NextButton);
    DoneButton->setFocus();
    connect(NextButton, &QPushButton::clicked, this, [this] { NextButton_Click(); });
    connect(PreviousButton, &QPushButton::clicked, this, [this] { PreviousButton_Click(); });
    connect(DoneButton, &QPushButton::clicked, this, [this] { DoneButton_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
    connect(SetDefaultsButton, &QPushButton::clicked, this, [this] { SetDefaultsButton_Click(); });
    connect(ClearDigitalBitsButton, &QPushButton::clicked, this,
            [this] { ClearDigitalBitsButton_Click(); });

    placeControls();
    // A screen smaller still: the controls scroll.
    common::ui::scrollWhenLargerThanScreen(*this);
    DoneButton->setFocus();
    common::ui::restorePlacement(*this, context_.session.config(),
                                 common::quelvorkeys::DigitalMenuForm());
    // The frame the window manager gives may leave more room, or less.
    common::ui::followFrame(*this, [this] { placeControls(); });
}

DigitalMenuForm::~DigitalMenuForm() = default;

void DigitalMenuForm::placeControls()
{
    if (DigitalCheck[0]->parentWidget() != this)
        return; // too large for the screen even so: the controls scroll as they stand
    // In twips. The design is wider and higher than a 640 x 480 screen,
    // where the buttons were cut and the window scrolled: there the bits'
    // rows stand closer, the bit names and the list give up the width the
    // screen lacks, half each, and the buttons the list loses beyond its
    // margin.
    const QSize room = common::ui::screenRoom(*this);
    const double narrower = std::clamp(10320.0 - roundedTwips(room.width()), 0.0, 4500.0);
    const double pitch = std::clamp((roundedTwips(room.height()) - 610.0) / kBits, 250.0, 500.0);
    const double shift = narrower / 2;
    place(Label1, 360, 60, 4110 - shift, 375);
    for (int b = 0; b < kBits; ++b)
        place(DigitalCheck[static_cast<size_t>(b)], 150, 500 + pitch * b, 4500 - shift, pitch);
    const double listWidth = 5505 - (narrower - shift);
    place(DigitalParamList, 4770 - shift, 480, listWidth, 4380);
    const double scale = std::min(1.0, (listWidth - 225) / 4885);
    auto button = [&](QPushButton* b, double left, double top) {
        place(b, 4995 - shift + (left - 4995) * scale, top, 1600 * scale, 375);
    };
    button(NextButton, 4995, 4950);
    button(PreviousButton, 4995, 5430);
    button(DoneButton, 6630, 4950);
    button(CancelButton, 6630, 5430);
    button(SetDefaultsButton, 8280, 4950);
    button(ClearDigitalBitsButton, 8280, 5430);
    setFixedSize(px(10320 - narrower), px(500 + pitch * kBits + 110));
    if (!Label1->text().isEmpty())
        showHeading(Label1->text());
}

int DigitalMenuForm::selectedWord() const
{
    const int row = DigitalParamList->currentRow();
    return row >= 0 && row < static_cast<int>(choices_.size()) ? row : -1;
}

void DigitalMenuForm::Form_Activate()
{
    DigitalParamList->clear();
    choices_ = digitalWordChoices(context_.session.records());
    for (const auto& choice : choices_)
        DigitalParamList->addItem(toQString(choice.text));
    if (DigitalParamList->count() == 0) {
        // A record without digital words (COMTRADE without status channels).
        showNoWord();
        return;
    }
    DigitalParamList->setCurrentRow(0);
    showHeading(DigitalParamList->currentItem()->text().mid(4));
    DigitalParamList_Click();
}

void DigitalMenuForm::DigitalParamList_Click()
{
    const int w = selectedWord();
    if (w < 0)
        return;
    showHeading(DigitalParamList->item(w)->text().mid(4));
    const auto& records = context_.session.records();
    const auto& choice = choices_[static_cast<size_t>(w)];
    for (int b = 0; b < kBits; ++b) {
        QCheckBox* box = DigitalCheck[static_cast<size_t>(b)];
        const auto* bit = digitalBitEntry(records, choice.slot, choice.word, b);
        box->setText(bit ? toQString(bit->BitName) : QString());
        box->setChecked(bitDisplayed(records, choice.slot, choice.word, b));
        box->setEnabled(bit && bit->InUse != 0);
    }
}

void DigitalMenuForm::DigitalCheck_Click(int index)
{
    const int w = selectedWord();
    if (w < 0 || index < 0 || index >= kBits)
        return;
    const auto& choice = choices_[static_cast<size_t>(w)];
    setBitDisplayed(context_.session.records(), choice.slot, choice.word, index,
                    DigitalCheck[static_cast<size_t>(index)]->isChecked());
    NextButton->setFocus();
}

void DigitalMenuForm::selectWord(int word)
{
    DigitalParamList->setCurrentRow(word);
    // Also when the row stays (a record of one word): the heading is the entry's.
    showHeading(DigitalParamList->item(word)->text().mid(4));
}

void DigitalMenuForm::NextButton_Click()
{
    const int w = selectedWord();
    if (w < 0)
        return;
    selectWord(nextWord(w, DigitalParamList->count() - 1));
}

void DigitalMenuForm::PreviousButton_Click()
{
    const int w = selectedWord();
    if (w < 0)
        return;
    selectWord(previousWord(w, DigitalParamList->count() - 1));
}

void DigitalMenuForm::showTicks(int word)
{
    const auto& choice = choices_[static_cast<size_t>(word)];
    for (int b = 0; b < kBits; ++b)
        DigitalCheck[static_cast<size_t>(b)]->setChecked(
            bitDisplayed(context_.session.records(), choice.slot, choice.word, b));
}

void DigitalMenuForm::SetDefaultsButton_Click()
{
    const int w = selectedWord();
    if (w < 0)
        return;
    // A record's own words listed apart take the bits active in its own
    // samples; the words both share, those active in the active record's.
    auto& records = context_.session.records();
    const auto& choice = choices_[static_cast<size_t>(w)];
    setDefaultBits(records, choice.slot,
                   secondaryWordsListed(records) ? choice.slot : context_.session.activeFileIndex(),
                   choice.word);
    showTicks(w);
}

void DigitalMenuForm::ClearDigitalBitsButton_Click()
{
    const int w = selectedWord();
    if (w < 0)
        return;
    const auto& choice = choices_[static_cast<size_t>(w)];
    clearWordBits(context_.session.records(), choice.slot, choice.word);
    showTicks(w);
}

void DigitalMenuForm::DoneButton_Click()
{
    hide();
    context_.session.display().PlotRedrawPending = true;
    context_.main.CommandPlot_Click();
}

void DigitalMenuForm::showHeading(const QString& name)
{
    // Centred, a name wider than the heading lost both its ends ("pe 50
    // Phase A,B,C Current Uni"): a long one is set narrower, then smaller.
    common::ui::showWholeText(*Label1, headingFont_, name);
}

void DigitalMenuForm::CancelButton_Click()
{
    hide();
}

void DigitalMenuForm::showNoWord()
{
    Label1->clear();
    for (int b = 0; b < kBits; ++b) {
        QCheckBox* box = DigitalCheck[static_cast<size_t>(b)];
        box->setChecked(false); // no word selected: the tick handler writes nothing
        box->setEnabled(false);
        box->setText(QString("Check %1").arg(b));
    }
}

void DigitalMenuForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Form_Activate();
}

void DigitalMenuForm::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (common::ui::isActivation(*this, *event))
        Form_Activate();
}

void DigitalMenuForm::closeEvent(QCloseEvent* event)
{
    common::ui::savePlacement(*this, context_.session.config(),
                              common::quelvorkeys::DigitalMenuForm());
    QDialog::closeEvent(event);
}

} // namespace quelvor::program::ui
