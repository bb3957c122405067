#pragma once
// The bits behind the cells of the editing window's map grids: the input map,
// the output map and the input inverter word of one group, for either relay
// model, read and toggled through one word and mask per cell.
//
// KRV720: input i (1-12) is bit 12 - i of the signal's InputMap entry and of
// the inverter word; output signal bit b on relay r is bit b mod 32 of
// OutputMap entry (LastOutputRelay - r) x 2, or of the next entry for b >= 32.
// KRV710: contact n (input or relay) is bit 15 - ((n - 1) mod 16) of word
// (n - 1) div 16 of the signal's own words for the group.
//
// A cell that does not belong to the map (an entry of another view, a
// contact outside the range, a word past the map) has no word: reading it
// gives nothing, toggling it changes nothing.

#include "dandrix/editing/SettingsReport.h"
#include "dandrix/model/ParameterModel.h"

#include <cstdint>
#include <optional>

namespace dandrix::editing {

enum class MapView { Input, Output };

// `BitIsSetLong`: bit 0-31 of a 32-bit word, bit 31 the sign bit.
bool BitIsSetLong(int16_t bit, int32_t word);

struct MapGeometry
{
    ContactRange contacts;
    int16_t InputMapCount = 16;  // highest InputMap entry in use (KRV720)
    int16_t OutputMapCount = 23; // highest OutputMap entry in use (KRV720)
};

// The geometry of a KRV720 settings version.
MapGeometry krv720MapGeometry(float settingsVersion);

// Word and bit of one map cell: a KRV720 group-image word or a KRV710 word of
// the parameter's own map; exactly one of the two pointers is set.
struct MapBit
{
    int32_t* word32 = nullptr; // output map, KRV710 words
    int16_t* word16 = nullptr; // KRV720 input map and inverter words
    int32_t mask = 0;
};

class MapCells
{
public:
    MapCells(model::ParameterModel& model, MapGeometry geometry)
        : model_(model), geometry_(geometry)
    {
    }

    // The cell of contact n (input or relay number as the heading shows it)
    // for the map signal at table index parameter in group 1..GroupCount.
    std::optional<bool> mapCell(MapView view, int group, int parameter, int contact);
    // Flips the cell; false (nothing changed) when it has no word.
    bool toggleMapCell(MapView view, int group, int parameter, int contact);

    // Input n (1-12) of the group's inverter word.
    std::optional<bool> inverterCell(int group, int input);
    bool toggleInverterCell(int group, int input);

    const MapGeometry& geometry() const { return geometry_; }

private:
    std::optional<MapBit> mapBit(MapView view, int group, int parameter, int contact);
    std::optional<MapBit> inverterBit(int group, int input);

    model::ParameterModel& model_;
    MapGeometry geometry_;
};

} // namespace dandrix::editing
