#include "quelvor/program/ui/DigitalMenuForm.h"

#include "common/ModUtilLib.h"
#include "common/ui/CaptionFit.h"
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

namespace {
using common::ui::place;
using common::ui::px;
using quelvor::display::clearWordBits;
using quelvor::display::digitalWordEntries;
using quelvor::display::digitalWordsListed;
using quelvor::display::nextWord;
using quelvor::display::previousWord;
using quelvor::display::setBitDisplayed;
using quelvor::display::setDefaultBits;
} // namespace

namespace quelvor::program::ui {

using common::ui::toQString;

DigitalMenuForm::DigitalMenuForm(const quelvor::session::ui::WindowContext& context)
    : QDialog(&context.owner), context_(context)
{
    setWindowTitle("Digital Parameter Display Menu");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(px(10320), px(8610));
    QFont font("MS Sans Serif");
    font.setPointSizeF(9.75);
    setFont(font);

    Label1 = new QLabel(this);
    place(Label1, 360, 60, 4110, 375);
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
        place(box, 150, 500.0 * (b + 1), 4500, 500);
        box->setFont(boxFont);
        connect(box, &QCheckBox::toggled, this, [this, b] { DigitalCheck_Click(b); });
        DigitalCheck[static_cast<size_t>(b)] = box;
    }

    DigitalParamList = new QListWidget(this);
    place(DigitalParamList, 4770, 480, 5505, 4380);
    // A group name longer than the list is wide goes on on a second line.
    DigitalParamList->setWordWrap(true);
    DigitalParamList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(DigitalParamList, &QListWidget::currentRowChanged, this,
            [this] { DigitalParamList_Click(); });

    QFont buttonFont = font;
    buttonFont.setBold(true);
    auto button = [&](const char* caption, double left, double top) {
        auto* b = new QPushButton(caption, this);
        place(b, left, top, 1600, 375);
        b->setFont(buttonFont);
        b->setAutoDefault(false);
        return b;
    };
    DoneButton = button("Done", 6630, 4950);
    NextButton = button("Next", 4995, 4950);
    PreviousButton = button("Previous", 4995, 5430);
    CancelButton = button("Cancel", 6630, 5430);
    SetDefaultsButton = button("Set Defaults", 8280, 4950);
    ClearDigitalBitsButton = button("Clear All Bits", 8280, 5430);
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

    // Its sixteen bits do not fit a 480-line screen: there they scroll.
    common::ui::scrollWhenLargerThanScreen(*this);
    DoneButton->setFocus();
    common::ui::restorePlacement(*this, context_.session.config(),
                                 common::quelvorkeys::DigitalMenuForm());
}

DigitalMenuForm::~DigitalMenuForm() = default;

int DigitalMenuForm::selectedWord() const
{
    const int row = DigitalParamList->currentRow();
    return row < digitalWordsListed(context_.session.records()) ? row : -1;
}

void DigitalMenuForm::Form_Activate()
{
    DigitalParamList->clear();
    for (const std::string& entry : digitalWordEntries(context_.session.records()))
        DigitalParamList->addItem(toQString(entry));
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
    const auto& group = context_.session.records().DigitalTraces[static_cast<size_t>(w)];
    for (int b = 0; b < kBits; ++b) {
        QCheckBox* box = DigitalCheck[static_cast<size_t>(b)];
        const auto& bit = group.Bits[static_cast<size_t>(b)];
        box->setText(toQString(bit.BitName));
        box->setChecked(bit.Displayed == 1);
        box->setEnabled(bit.InUse != 0);
    }
}

void DigitalMenuForm::DigitalCheck_Click(int index)
{
    const int w = selectedWord();
    if (w < 0 || index < 0 || index >= kBits)
        return;
    setBitDisplayed(context_.session.records(), w, index,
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
    const auto& group = context_.session.records().DigitalTraces[static_cast<size_t>(word)];
    for (int b = 0; b < kBits; ++b)
        DigitalCheck[static_cast<size_t>(b)]->setChecked(
            group.Bits[static_cast<size_t>(b)].Displayed == 1);
}

void DigitalMenuForm::SetDefaultsButton_Click()
{
    const int w = selectedWord();
    if (w < 0)
        return;
    setDefaultBits(context_.session.records(), context_.session.activeFileIndex(), w);
    showTicks(w);
}

void DigitalMenuForm::ClearDigitalBitsButton_Click()
{
    const int w = selectedWord();
    if (w < 0)
        return;
    clearWordBits(context_.session.records(), w);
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
