/*
 * Moves one setting at a time between the bytes of a settings file and the current slot's table.
 * Process_Parameter is the way in: it checks the version mask and the table index, then hands over
 * to readValue or writeValue according to FileWriteFlag. Values carry no tag in the file, so calls
 * must come in file order, and a value that cannot be used must still be passed over at its full
 * width. Reading advances readOffset, writing appends to the bytes. Messages for the user are
 * collected in told_, while hard errors are thrown.
 */
#include "dandrix/model/SettingTransfer.h"

#include "common/ByteReader.h"
#include "common/GlobalProc.h"
#include "common/NumberParse.h"
#include "common/RuntimeError.h"
#include "common/UtilLib.h"
#include "dandrix/model/SettingsVersion.h"

#include <charconv>
#include <cstring>

namespace dandrix::model {

namespace {

// Marks the text kept for a position that has no word. Get_Enum_Word writes it and
// Find_Enum_Word_Index reads it back, so an unknown position survives a read and a save: 7 in
// "DISABLE ENABLE " becomes INVALID_INDEX(7) and is saved as 7.
constexpr std::string_view kInvalidIndex = "INVALID_INDEX(";
// From version 1.26 the file word of this setting is one higher than the position in its choices,
// so reading takes 1 off and writing adds it back.
constexpr const char* kFragSize = "DNP App Layer Frag Size";

enum class ValueSize { Two, Four, Text };

ValueSize sizeOf(std::string_view type)
{
    if (type == "USHORT" || type == "SHORT" || type == "INT")
        return ValueSize::Two;
    if (type == "LONG" || type == "ULONG" || type == "FLOAT")
        return ValueSize::Four;
    // A type name not listed above counts as a text field, so a misspelled one would move the file
    // position by kTextFieldLength.
    return ValueSize::Text;
}

std::size_t byteCount(ValueSize size)
{
    switch (size) {
    case ValueSize::Two:
        return 2;
    case ValueSize::Four:
        return 4;
    case ValueSize::Text:
        break;
    }
    return kTextFieldLength;
}

// Gives the error a source, which makes the catch in Process_Parameter pass it on unchanged.
[[noreturn]] void fail(int number, const char* source)
{
    throw common::RuntimeException(common::runtimeError(number, source));
}

// Takes the typed pointer out of the field. Both a field of another type and a null pointer end in
// a type mismatch, so the write code can use the result without a check.
template <class T>
T* fieldAs(FileField field)
{
    auto* p = std::get_if<T*>(&field);
    if (p == nullptr || *p == nullptr)
        fail(common::err::TypeMismatch, "Process_Parameter");
    return *p;
}

std::string invalidIndexText(int32_t n)
{
    return std::string(kInvalidIndex) + std::to_string(n) + ")";
}

std::optional<int32_t> invalidIndexOf(std::string_view text)
{
    if (!text.starts_with(kInvalidIndex) || !text.ends_with(")"))
        return std::nullopt;
    // The length cannot wrap below zero: the prefix ends in "(" and the text in ")", so the text
    // is at least one character longer than the prefix.
    const auto digits = text.substr(kInvalidIndex.size(), text.size() - kInvalidIndex.size() - 1);
    int32_t n = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // The digits must be used up to the last character. "INVALID_INDEX()", trailing letters and
    // numbers beyond 32 bits are refused, while a negative number is accepted.
    if (ec != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return n;
}

} // namespace

std::size_t valueByteCount(std::string_view type)
{
    return byteCount(sizeOf(type));
}

// Walks the blank-separated words up to the position, counted from 0. In " 24 48 125 250 " the
// opening blank is skipped and position 2 gives 125. The closing blank adds no empty word: after
// 250 the start equals the length, so position 4 gives INVALID_INDEX(4).
std::string Get_Enum_Word(int32_t position, std::string_view choices,
                          std::vector<common::MessageRequest>& told)
{
    if (choices.empty()) {
        told.push_back(
            {"Not an enumerated parameter.", common::Buttons::Ok, common::Icon::Exclamation, {}});
        return "Error";
    }
    // A position below 0 is as invalid as one past the end, and keeps its number.
    if (position < 0)
        return invalidIndexText(position);
    std::size_t start = choices.front() == ' ' ? 1 : 0;
    std::string_view word;
    for (int32_t i = 0; i <= position; ++i) {
        if (start >= choices.size())
            return invalidIndexText(position);
        const std::size_t blank = choices.find(' ', start);
        const std::size_t end = blank == std::string_view::npos ? choices.size() : blank;
        word = choices.substr(start, end - start);
        start = end + 1;
    }
    return std::string(word);
}

// The reverse of Get_Enum_Word. An INVALID_INDEX text gives its number without a look at the
// choices; other text must equal a word exactly, or there is no result.
std::optional<int32_t> Find_Enum_Word_Index(const ParamValue& value, std::string_view choices)
{
    const std::string text = valueText(value);
    if (const auto n = invalidIndexOf(text))
        return n;
    std::size_t start = !choices.empty() && choices.front() == ' ' ? 1 : 0;
    for (int32_t position = 0; start < choices.size(); ++position) {
        const std::size_t blank = choices.find(' ', start);
        const std::size_t end = blank == std::string_view::npos ? choices.size() : blank;
        if (choices.substr(start, end - start) == text)
            return position;
        start = end + 1;
    }
    return std::nullopt;
}

void SettingTransfer::writeBytes(const void* data, std::size_t count)
{
    const auto* p = static_cast<const uint8_t*>(data);
    file_.bytes.insert(file_.bytes.end(), p, p + count);
}

// The swapped value's bytes as the reader takes them back (least significant first).
void SettingTransfer::writeNumber(uint32_t value, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        file_.bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Keeps later values aligned in both directions: a save puts zeros of the value's width in its
// place, a read steps over the same number of bytes.
void SettingTransfer::Skip_Value_By_Type(std::string_view type)
{
    const std::size_t count = valueByteCount(type);
    if (model_.FileWriteFlag != 0) {
        file_.bytes.insert(file_.bytes.end(), count, uint8_t{0});
        return;
    }
    common::ByteReader reader(file_.bytes);
    reader.seek(file_.readOffset);
    reader.skip(count);
    file_.readOffset = reader.position();
    model_.SettingsFilePosition += static_cast<int32_t>(count);
}

void SettingTransfer::Process_Parameter(std::string_view type, const std::string& name,
                                        FileField field, int16_t group, int16_t index,
                                        std::string_view versionMask)
{
    SettingsSlot& s = model_.current();
    const bool writing = model_.FileWriteFlag != 0;

    // 1. Is the value in a file of this version?
    const int16_t k = Settings_Version_To_Index(writing ? s.targetVersion : s.version);
    // The mask is indexed by the version being written on a save and by the slot's own version on
    // a read. A version without an index cannot be looked up.
    if (k < 0)
        fail(5, "Process_Parameter"); // invalid procedure call: no mask character
    const auto present = versionMaskHas(versionMask, k);
    if (!present) {
        told_.push_back(
            {"Parameter: " + name + "Has not had its \r\n" + " Version Verification array updated!",
             common::Buttons::Ok, common::Icon::None, "Bad Error!"});
    } else if (!*present) {
        // The file has no bytes for this value, so nothing is skipped or written. A read fills in
        // the default, so that the setting does not keep an older value.
        if (!writing) {
            if (group < 0 || group >= kGroupIndexCount)
                fail(common::err::SubscriptOutOfRange, "Process_Parameter");
            if (index < 0 || index >= kTableSize)
                fail(common::err::SubscriptOutOfRange, "Process_Parameter");
            ParamDef& e = s.table[static_cast<std::size_t>(index)];
            e.values[static_cast<std::size_t>(group)] = e.defaultValue;
        }
        return;
    }

    // 2. A setting this version does not define.
    if (index == kSpareIndex) {
        Skip_Value_By_Type(type);
        return;
    }
    if (group < 0 || group >= kGroupIndexCount)
        fail(common::err::SubscriptOutOfRange, "Process_Parameter");

    // 3. Does the index belong to the name?
    if (index < 0 || index >= kTableSize || s.table[static_cast<std::size_t>(index)].name != name) {
        int found = -1;
        // slotCount is the last entry in use, not a count, hence the <= in the loop. The cap keeps
        // the search inside the table.
        const int last = std::min<int>(s.slotCount, kTableSize - 1);
        for (int i = 0; i <= last; ++i) {
            if (s.table[static_cast<std::size_t>(i)].name == name) {
                found = i;
                break;
            }
        }
        if (found < 0) {
            Skip_Value_By_Type(type);
            return;
        }
        const bool system = s.table[static_cast<std::size_t>(found)].groupFlag == 0;
        // System settings (groupFlag 0) belong to group 0 and the others to groups from 1 up. An
        // entry found by name on the wrong side is reported and left alone.
        if (system != (group == 0)) {
            told_.push_back({"Warning: The parameter name " + name + " is not valid.",
                             common::Buttons::Ok,
                             common::Icon::Exclamation,
                             {}});
            // Pass over the value so that the values after it stay aligned.
            Skip_Value_By_Type(type);
            return;
        }
        index = static_cast<int16_t>(found);
    }

    if (!writing) {
        readValue(type, name, field, group, index);
        return;
    }
    try {
        writeValue(type, name, field, group, index);
    } catch (const common::RuntimeException& e) {
        // A value's conversion raises its error without a source; the save's
        // message names the routine.
        if (!e.error().source.empty())
            throw;
        common::rethrowFrom(e, "Process_Parameter");
    }
}

void SettingTransfer::readValue(std::string_view type, const std::string& name, FileField field,
                                int16_t group, int16_t index)
{
    SettingsSlot& s = model_.current();
    ParamDef& e = s.table[static_cast<std::size_t>(index)];
    common::ByteReader reader(file_.bytes);
    reader.seek(file_.readOffset);
    ParamValue value;
    switch (sizeOf(type)) {
    case ValueSize::Two: {
        model_.SettingsFilePosition += 2;
        const int16_t word = common::Swap_Bytes_Integer_In(reader.i16le(), model_.RelayModelFlag);
        e.fileValueType = kFileInt16;
        // While an update is under way the target version decides on the offset, otherwise the
        // slot's own.
        const float inForce = s.updateFlag != 0 ? s.targetVersion : s.version;
        // Counted in 32 bits: the word 0x8000 is the position -32769, which the
        // save turns back into 0x8000 (in 16 bits it would turn round to 32767).
        int32_t v = word;
        if (name == kFragSize && inForce >= 1.26f)
            --v;
        // A USHORT above 32767 arrives negative and is widened: 0x9C40 is -25536 as a signed word
        // and is stored as 40000. Other words stay 16-bit when they fit.
        if (type == "USHORT" && v < 0)
            value = v + 65536;
        else if (v == static_cast<int16_t>(v))
            value = static_cast<int16_t>(v);
        else
            value = v;
        break;
    }
    case ValueSize::Four: {
        model_.SettingsFilePosition += 4;
        const int32_t v = common::Swap_Bytes_Long(reader.i32le(), model_.RelayModelFlag);
        if (type == "FLOAT") {
            // The four bytes are the bit pattern of a float, so they are reinterpreted, not
            // converted.
            value = common::Long_Bits_To_Single(v);
            e.fileValueType = kFileFloat;
        } else {
            value = v;
            e.fileValueType = kFileInt32;
        }
        break;
    }
    case ValueSize::Text:
        model_.SettingsFilePosition += kTextFieldLength;
        value = reader.raw(kTextFieldLength);
        e.fileValueType = kFileText;
        break;
    }
    file_.readOffset = reader.position();
    (void)field;

    Store_Param_Group_Value(index, group, value);
    // The listing shows the value as it stands in the file, so a choice appears as its position
    // and not as its word. The entry remembers the line for its group.
    model_.setTextLine(model_.TextLineCount, name + " = " + valueText(value) + "        //");
    e.lineIndices[static_cast<std::size_t>(group)] = model_.TextLineCount;
    ++model_.TextLineCount;
}

// Converts the stored value to its file width, swaps it for the relay model, appends it and
// mirrors it in the caller's field. The field pointer is checked before a byte is written.
void SettingTransfer::writeValue(std::string_view type, const std::string& name, FileField field,
                                 int16_t group, int16_t index)
{
    SettingsSlot& s = model_.current();
    const ParamDef& e = s.table[static_cast<std::size_t>(index)];
    const ParamValue& v = e.values[static_cast<std::size_t>(group)];
    switch (sizeOf(type)) {
    case ValueSize::Two: {
        int16_t* f = fieldAs<int16_t>(field);
        int16_t w = 0;
        if (e.kind == kEnumerated) {
            const auto position = Find_Enum_Word_Index(v, e.choices);
            if (!position) {
                throw common::RuntimeException(common::RuntimeError{
                    kErrorNotAChoice,
                    "The value \"" + valueText(v) + "\" of " + name + " is not one of its choices.",
                    "Process_Parameter"});
            }
            int32_t p = *position;
            if (name == kFragSize && s.version >= 1.26f)
                ++p;
            // A USHORT position read above 32767 goes back as the same two bytes.
            if (type == "USHORT" && p > 32767)
                p -= 65536;
            w = valueToInt16(int32_t{p});
        } else if (e.kind == kInputInverter) {
            // The inverter word lives in the slot's image, where Store_Param_Group_Value puts it,
            // and not in the entry's values.
            w = *f;
        } else if (type == "USHORT" && valueToNumber(v) > 32767) {
            w = valueToInt16(valueToNumber(v) - 65536);
        } else {
            w = valueToInt16(v);
        }
        // The swapped form goes to the file. For an inverter the field keeps w, because the next
        // save reads it from there and would otherwise swap it a second time.
        const int16_t fileForm = common::Swap_Bytes_Integer_In(w, model_.RelayModelFlag);
        writeNumber(static_cast<uint16_t>(fileForm), 2);
        // The image keeps the inverter word in host order.
        *f = e.kind == kInputInverter ? w : fileForm;
        break;
    }
    case ValueSize::Four: {
        int32_t* f = fieldAs<int32_t>(field);
        const int32_t bits =
            type == "FLOAT" ? common::Single_To_Long_Bits(valueToSingle(v)) : valueToInt32(v);
        *f = common::Swap_Bytes_Long(bits, model_.RelayModelFlag);
        writeNumber(static_cast<uint32_t>(*f), 4);
        break;
    }
    case ValueSize::Text: {
        std::string* f = fieldAs<std::string>(field);
        std::string text = valueText(v);
        // Short text is filled with NULs and long text is cut by one character more, so a written
        // field ends in a NUL either way.
        if (text.size() < kTextFieldLength)
            text.resize(kTextFieldLength, '\0');
        else
            text = text.substr(0, kTextFieldLength - 1) + '\0';
        *f = text;
        writeBytes(text.data(), kTextFieldLength);
        break;
    }
    }
}

// Turns a raw file value into the form the table holds, according to the entry's kind, and marks
// the group's value as set.
void SettingTransfer::Store_Param_Group_Value(int16_t index, int16_t group, const ParamValue& value)
{
    ParamDef& e = model_.entry(index);
    if (group < 0 || group >= kGroupIndexCount)
        fail(common::err::SubscriptOutOfRange, "Store_Param_Group_Value");
    const auto g = static_cast<std::size_t>(group);
    switch (e.kind) {
    case kNumeric:
        e.values[g] = value;
        break;
    case kEnumerated: {
        const std::string word = Get_Enum_Word(valueToInt32(value), e.choices, told_);
        // Choices that open with a blank are numbers, so " 24 48 125 250 " at position 2 stores
        // the number 125. An INVALID_INDEX text stays text, or its position would be lost for the
        // save.
        if (!e.choices.empty() && e.choices.front() == ' ' && !word.starts_with(kInvalidIndex))
            e.values[g] = common::leadingNumber(word);
        else
            e.values[g] = word;
        break;
    }
    case kText: {
        const std::string text = valueText(value);
        const std::size_t nul = text.find('\0');
        // A field filled to the end without a NUL holds all its characters.
        e.values[g] = text.substr(0, std::min<std::size_t>(nul, kTextFieldLength));
        break;
    }
    case kInputInverter:
        // Group 0 holds system settings and has no inverter word.
        if (group < 1)
            fail(common::err::SubscriptOutOfRange, "Store_Param_Group_Value");
        model_.current().image.groups[g].inputInverter = valueToInt16(value);
        break;
    default:
        break;
    }
    e.setCounts[g] = 1;
}

} // namespace dandrix::model
