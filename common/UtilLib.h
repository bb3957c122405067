#pragma once
// The utility library of Dandrix32 and Tembrak32: folder paths, path
// splitting, the byte-order swaps of KRV720 binary files, float patterns, bit
// tests, the shared configuration file by section, and window placement.
// A failed configuration write is told in a "Warning" box naming the file,
// each one, except repeats during the start-up (WriteFailureTeller); the run
// goes on with the defaults.

#include "common/DialogService.h"
#include "common/IniFile.h"
#include "common/PlacementWindow.h"
#include "common/WindowKeys.h"
#include "common/WriteFailureTeller.h"

#include <cstdint>
#include <optional>
#include <string>

namespace common {

// The relay model whose binary files hold numbers most significant byte first.
inline constexpr int16_t kRelayModelKrv720 = 1;

// The path with a separator at its end ("/" added unless it ends in "/" or "\").
std::string Add_Backslash(const std::string& path);

// Splits at the last "\" or "/". The name runs to the first dot of the last
// component; the extension is what follows that dot when at least two
// characters do, else empty. Without a separator the folder is not written;
// an empty path writes nothing. A name without a dot is the whole component.
void Split_Path_Parts(const std::string& path, std::string& folder, std::string& name,
                      std::string& extension);

// Byte swaps for KRV720 files: they act only when relayModel is 1 and give
// the value back unchanged otherwise. Each is its own inverse.
int16_t Swap_Bytes_Integer(int16_t value, int16_t relayModel);
int16_t Swap_Bytes_Integer_In(int16_t value, int16_t relayModel);
int32_t Swap_Bytes_Long(int32_t value, int16_t relayModel);

// Decodes a single-precision pattern arithmetically: exponent fields 1 to
// 254 give the IEEE value; an exponent field of 0 is not a subnormal but
// 2^-127 x (1 + fraction); only the all-zero pattern gives 0; exponent field
// 255 gives an infinity of the pattern's sign.
float Long_Bits_To_Single(int32_t bits);

// Bits 0 to 30 by mask, bit 31 as the sign; negative or larger bit numbers
// give false.
bool Bit_Is_Set(int bit, int32_t word);

class UtilLib
{
public:
    // The ini file is Haldrix.ini in the program folder unless given.
    explicit UtilLib(DialogService& dialogs, std::string iniPath = {});

    const IniFile& ini() const { return ini_; }

    // A stored 0, a missing key or a missing file: the default is written back
    // and returned. A number outside the 16-bit range also gives the default.
    int16_t Read_Ini_Integer(const std::string& section, const std::string& key,
                             int16_t defaultValue);
    // At most 510 characters; an empty or missing value writes back the default.
    std::string Read_Ini_String(const std::string& section, const std::string& key,
                                const std::string& defaultValue);
    // A null key deletes the section, a null value the key.
    void Write_Ini_String(const std::optional<std::string>& key,
                          const std::optional<std::string>& value, const std::string& section);

    void Save_Window_Placement(const std::string& section, const PlacementWindow& window,
                               const WindowPlacementKeys& keys);
    // True when the window now stands at the place stored for it (where its
    // user left it), false when it was centred or not placed.
    bool Restore_Window_Placement(const std::string& section, PlacementWindow& window,
                                  const WindowPlacementKeys& keys);

    // The "Warning" box of a failed write in section, naming the file.
    void showWriteFailure(const std::string& section);
    // What tells the failures; the program marks its start-up on it.
    WriteFailureTeller& writeFailures() { return failures_; }

private:
    IniFile ini_;
    WriteFailureTeller failures_;
};

// Dandrix32's window key sets.
namespace dandrixkeys {
WindowKeys MainWindow();
WindowKeys EditSettings();
WindowKeys Print();
WindowKeys Compare();
} // namespace dandrixkeys

} // namespace common
