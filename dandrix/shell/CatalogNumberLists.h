#pragma once
// What the catalog-number window shows and does, without the window: ten
// lists of option characters and the text of the whole number, each following
// the other. A list chosen rewrites the text from all ten lists; a text typed
// or pasted selects every list from one copy of it, so that each of its
// characters reaches its list, and stays as typed. Positions 5 to 14 are valid
// when some choice of their list begins with their character.

#include <array>
#include <string>
#include <vector>

namespace dandrix::shell {

inline constexpr const char* kDefaultCatalogNumber = "K720H6B1N4NN1N";
inline constexpr int kCatalogListCount = 10;

struct CatalogList
{
    const char* caption;
    std::vector<const char*> choices; // catalog character, "=", description
    int initial;                      // position selected at first
};

// Lists 0 to 9, for positions 5 to 14 of the number.
const std::array<CatalogList, kCatalogListCount>& catalogLists();

class CatalogNumberLists
{
public:
    CatalogNumberLists();

    // A showing over the slot's number (trailing blanks of a file's 20-
    // character field left out): the slot's number, else the last one, else
    // the default.
    void Form_Activate(const std::string& slotNumber);
    // The user's choice in a list: the text rebuilt from the ten lists.
    void chooseOption(int list, int choice);
    // The text as the user left it.
    void txtCatalogNumber_Change(const std::string& text);
    // A typed key: a to z upper-cased, every other key as it is.
    static char txtCatalogNumber_KeyPress(char key);

    const std::string& text() const { return text_; }
    const std::string& ReturnCatalogNumber() const { return strCatalogNumber_; }
    int selected(int list) const { return selected_.at(static_cast<std::size_t>(list)); }
    bool positionValid(int list) const { return valid_.at(static_cast<std::size_t>(list)); }
    bool doneEnabled() const { return doneEnabled_; }

private:
    void Build_Number_From_Options();
    void Select_Options_From_Snapshot();
    void Check_Number_Against_Options();

    std::array<int, kCatalogListCount> selected_{};
    std::array<bool, kCatalogListCount> valid_{};
    std::string strCatalogNumber_;
    std::string text_;
    bool doneEnabled_ = false;
};

} // namespace dandrix::shell
