#pragma once
// Reading and writing one setting's value of a KRV720 binary settings file:
// the version mask decides whether the value is in the file, the name check
// whether the index belongs to the setting, and the value's type keyword its
// bytes. Reading stores the value by the setting's kind and adds its line to
// the listing; writing converts the stored value back to its file form.
//
// The file is an in-memory buffer: reading takes bytes from its read offset
// (a short file throws common::ShortDataError), writing appends. Enumerated
// values keep their position through a save, including an "INVALID_INDEX(n)"
// read from a file; a value that is none of the choices is refused with a
// run-time error instead of being written as some other choice. Messages
// (a defect of the tables) are added to a list the caller shows.

#include "common/DialogService.h"
#include "dandrix/model/ParameterModel.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace dandrix::model {

struct SettingsFileBuffer
{
    std::vector<uint8_t> bytes;
    std::size_t readOffset = 0;
};

// The value's field in the slot's file image: 16-bit for the 2-byte types,
// 32-bit (the bit pattern for FLOAT) for the 4-byte ones, text for CHAR.
using FileField = std::variant<int16_t*, int32_t*, std::string*>;

inline constexpr int kTextFieldLength = 16;

// The run-time error number of a value that is none of its setting's choices.
inline constexpr int kErrorNotAChoice = 380;

class SettingTransfer
{
public:
    SettingTransfer(ParameterModel& model, SettingsFileBuffer& file,
                    std::vector<common::MessageRequest>& told)
        : model_(model), file_(file), told_(told)
    {
    }

    // One value of the file, in the direction of the model's FileWriteFlag.
    void Process_Parameter(std::string_view type, const std::string& name, FileField field,
                           int16_t group, int16_t index, std::string_view versionMask);
    // Stores a value read from the file by the entry's kind; set count 1.
    void Store_Param_Group_Value(int16_t index, int16_t group, const ParamValue& value);
    // Passes over one value: reading skips its bytes, writing writes zeros.
    void Skip_Value_By_Type(std::string_view type);

private:
    void readValue(std::string_view type, const std::string& name, FileField field, int16_t group,
                   int16_t index);
    void writeValue(std::string_view type, const std::string& name, FileField field, int16_t group,
                    int16_t index);
    void writeBytes(const void* data, std::size_t count);
    void writeNumber(uint32_t value, std::size_t count);

    ParameterModel& model_;
    SettingsFileBuffer& file_;
    std::vector<common::MessageRequest>& told_;
};

// The word at a 0-based position of the choices; "INVALID_INDEX(n)" for a
// position past the last word or below 0; "Error", with its message added to
// told, for empty choices.
std::string Get_Enum_Word(int32_t position, std::string_view choices,
                          std::vector<common::MessageRequest>& told);

// The 0-based position of the choice word equal to the value's text (whole
// words only), n for "INVALID_INDEX(n)", nullopt when it is none of them.
std::optional<int32_t> Find_Enum_Word_Index(const ParamValue& value, std::string_view choices);

// The bytes a value of the type keyword takes in the file: 2 for USHORT,
// SHORT and INT, 4 for LONG, ULONG and FLOAT, kTextFieldLength for any other.
std::size_t valueByteCount(std::string_view type);

} // namespace dandrix::model
