#pragma once
// One signal database file of the program folder, as the database list holds it.

#include <cstdint>
#include <string>

namespace tembrak::logic {

struct Krv710DatabaseEntry
{
    std::string FileName;      // without folder
    std::string VersionDigits; // characters 4 to 8 of the name
    std::string OptionDigits;  // characters 13 to 17
    double VersionNumber = 0;  // VersionDigits / 100
    int16_t OptionNumber = 0;
    int16_t VersionId = 0;   // rank of the version among the distinct versions, from 0
    int16_t OptionIndex = 0; // position among the entries of its version, from 0
    int16_t EntryCount = 0;  // first entry only: entries in the list

    bool operator==(const Krv710DatabaseEntry&) const = default;
};

} // namespace tembrak::logic
