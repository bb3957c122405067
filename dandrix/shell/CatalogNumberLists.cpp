#include "dandrix/shell/CatalogNumberLists.h"

namespace dandrix::shell {

const std::array<CatalogList, kCatalogListCount>& catalogLists()
{
    static const std::array<CatalogList, kCatalogListCount> lists{{
        {"Mounting:", {"H=Horizontal", "V=Vertical"}, 0},
        {"Frequency:", {"5=50 Hz", "6=60 Hz"}, 1},
        {"Current Rating:", {"A=1 Amp", "B=5 Amp"}, 1},
        {"Battery Voltage:", {"5=24 V dc", "4=48/60 V dc", "1=110/125 V dc", "2=220/250 V dc"}, 2},
        {"Breaker failure:", {"B=Single Breaker BF", "N=None"}, 1},
        {"Multi - Shot Reclosing:", {"3=With Volt/Sync Check", "4=No Reclosing"}, 1},
        {"Network port #1:", {"M=MODBUS Plus", "D=DNP 3.0", "N=None"}, 2},
        {"network port #2:", {"N=None"}, 0},
        {"Trip Outputs:", {"1=Standard (4 - 6 mSec)", "2=High Speed ( 1 mSec)"}, 0},
        {"Dust Cover:", {"N=None", "D=Dust Cover Included"}, 0},
    }};
    return lists;
}

namespace {
// The choice of a list whose catalog character is the one at position
// 5 + list of number, compared exactly; -1 when none is or the number is short.
int choiceOf(int list, const std::string& number)
{
    const std::size_t at = static_cast<std::size_t>(4 + list);
    if (at >= number.size())
        return -1;
    const auto& choices = catalogLists()[static_cast<std::size_t>(list)].choices;
    for (std::size_t c = 0; c < choices.size(); ++c)
        if (choices[c][0] == number[at])
            return static_cast<int>(c);
    return -1;
}
} // namespace

CatalogNumberLists::CatalogNumberLists()
{
    for (std::size_t k = 0; k < selected_.size(); ++k)
        selected_[k] = catalogLists()[k].initial;
}

void CatalogNumberLists::Form_Activate(const std::string& slotNumber)
{
    std::string number = slotNumber;
    number.erase(number.find_last_not_of(' ') + 1);
    if (number.empty())
        number = strCatalogNumber_.empty() ? std::string(kDefaultCatalogNumber) : strCatalogNumber_;
    txtCatalogNumber_Change(number);
}

void CatalogNumberLists::chooseOption(int list, int choice)
{
    const auto& choices = catalogLists().at(static_cast<std::size_t>(list)).choices;
    if (choice < 0 || static_cast<std::size_t>(choice) >= choices.size())
        return;
    selected_[static_cast<std::size_t>(list)] = choice;
    Build_Number_From_Options();
    Check_Number_Against_Options();
}

void CatalogNumberLists::txtCatalogNumber_Change(const std::string& text)
{
    text_ = text;
    strCatalogNumber_ = text;
    Select_Options_From_Snapshot();
    Check_Number_Against_Options();
}

char CatalogNumberLists::txtCatalogNumber_KeyPress(char key)
{
    return key >= 'a' && key <= 'z' ? static_cast<char>(key - 'a' + 'A') : key;
}

void CatalogNumberLists::Build_Number_From_Options()
{
    strCatalogNumber_ = "K720";
    for (std::size_t k = 0; k < selected_.size(); ++k)
        strCatalogNumber_ += catalogLists()[k].choices[static_cast<std::size_t>(selected_[k])][0];
    text_ = strCatalogNumber_;
}

void CatalogNumberLists::Select_Options_From_Snapshot()
{
    // One copy for all ten lists: no selection rewrites what a later list reads.
    const std::string snapshot = strCatalogNumber_;
    for (int k = 0; k < kCatalogListCount; ++k) {
        const int choice = choiceOf(k, snapshot);
        if (choice >= 0)
            selected_[static_cast<std::size_t>(k)] = choice;
    }
}

void CatalogNumberLists::Check_Number_Against_Options()
{
    bool all = true;
    for (int k = 0; k < kCatalogListCount; ++k) {
        valid_[static_cast<std::size_t>(k)] = choiceOf(k, strCatalogNumber_) >= 0;
        all = all && valid_[static_cast<std::size_t>(k)];
    }
    doneEnabled_ = all;
}

} // namespace dandrix::shell
