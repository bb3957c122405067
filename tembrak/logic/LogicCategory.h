#pragma once
// One entry of the category table: a Logic Categories menu entry and the
// window of its signals.

#include <cstdint>
#include <string>

namespace tembrak::logic {

struct LogicCategory
{
    int32_t Number = 0;      // -1 in the end entry
    std::string MenuCaption; // "&" marks the access key
    std::string WindowCaption;
    int16_t Enabled = 0; // -1 True, 0 False
    int16_t Visible = 0;

    bool operator==(const LogicCategory&) const = default;
};

} // namespace tembrak::logic
