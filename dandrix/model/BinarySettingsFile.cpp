#include "dandrix/model/BinarySettingsFile.h"

#include "common/ByteReader.h"
#include "common/FileIo.h"
#include "common/NumberFormat.h"
#include "dandrix/model/BinarySettingsLayout.h"
#include "dandrix/model/SettingsVersion.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <span>

namespace dandrix::model {

namespace {

constexpr float kMapsGrow = 2.3f; // 24 output words, no logic records
constexpr float kInputWord16 = 1.26f;
constexpr float kPrefixFrom = 1.24f;
constexpr std::size_t kLargestHeaderSize = 68; // from 2.30

[[noreturn]] void fail(int number, std::string description, const char* source)
{
    throw common::RuntimeException(common::RuntimeError{number, std::move(description), source});
}

// Bytes of the file as a message may show them: anything unprintable as "?".
std::string printable(std::string_view text)
{
    std::string out;
    for (const char c : text)
        out += c >= ' ' && c <= '~' ? c : '?';
    return out;
}

// The version text read with a full stop, whatever the user's settings; the
// NULs and blanks that pad it do not count. nullopt when it is no number.
std::optional<float> versionTextNumber(std::string_view text)
{
    const auto end = text.find_last_not_of(std::string_view("\0 ", 2));
    if (end == std::string_view::npos)
        return std::nullopt;
    const auto begin = text.find_first_not_of(' ');
    text = text.substr(begin, end + 1 - begin);
    float value = 0;
    const auto [ptr, ec] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

float versionOfText(const std::string& text)
{
    const auto v = versionTextNumber(text);
    if (!v) {
        fail(common::err::TypeMismatch,
             "Type mismatch: the settings version \"" + printable(text) + "\" is not a number",
             "Transfer_Settings_File_Header");
    }
    return *v;
}

// 1.24 -> 0x0124: the decimal digits of the version times 100 read as hexadecimal.
int16_t versionCode(float version)
{
    int n = static_cast<int>(std::lround(version * 100.0));
    int code = 0;
    for (int shift = 0; n > 0 && shift < 16; shift += 4, n /= 10)
        code |= (n % 10) << shift;
    return static_cast<int16_t>(code);
}

void append(std::vector<uint8_t>& bytes, const common::ByteWriter& w)
{
    bytes.insert(bytes.end(), w.data().begin(), w.data().end());
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

std::string Pad_To_16_With_Nulls(const std::string& text)
{
    std::string out = text;
    if (out.size() < kTextFieldLength)
        out.resize(kTextFieldLength, '\0');
    return out;
}

std::size_t settingsFileLength(float version)
{
    const int16_t k = Settings_Version_To_Index(version);
    if (k < 0)
        return 0;
    const bool grown = version >= kMapsGrow;
    std::size_t group =
        tableSize(kZoneRows, k) + tableSize(kOvercurrentRows, k) + tableSize(kReclosingRows, k);
    group += grown ? 24 * 4 : 16 * 4;
    group += (version > kInputWord16 ? 17 : 16) * 2;
    if (!grown)
        group += 2 + common::PlcGroupRecord::kSize;
    const std::size_t prefix = version >= kPrefixFrom ? kPrefixSize : 0;
    const std::size_t header = grown ? 68 : 64;
    return prefix + header + tableSize(kSystemRows, k) + 8 * group;
}

SettingsGroupImage& BinarySettingsFile::groupImage(int16_t group)
{
    if (group < 1 || group > 8)
        fail(common::err::SubscriptOutOfRange, "Subscript out of range", "SettingsGroupImage");
    return slot().image.groups[static_cast<std::size_t>(group)];
}

namespace {

// `updating`: the file is read in its own version's layout into the table of
// the version it is updated to.
template <std::size_t N>
void transferRows(SettingTransfer& values, SettingsSlot& s, const FileRow (&rows)[N],
                  std::array<SettingsFileField, N>& fields, SettingsGroupImage* group,
                  int16_t groupNumber, bool updating)
{
    for (std::size_t i = 0; i < N; ++i) {
        const FileRow& row = rows[i];
        SettingsFileField& f = fields[i];
        FileField field;
        if (row.use == RowUse::Setting && row.setting == Setting::BINARY_INPUT_INV)
            field = &group->inputInverter;
        else if (std::string_view(row.type) == "CHAR")
            field = &f.text;
        else if (std::string_view(row.type) == "FLOAT")
            field = &f.bits;
        else
            field = &f.word;
        int16_t index = 0; // a filler: the name check finds no entry of its name
        if (row.use == RowUse::Spare)
            index = kSpareIndex;
        else if (row.use == RowUse::Setting)
            index = s.indexOf(row.setting);
        // A file may hold a place for a setting its version does not have (the
        // writer leaves zeros there): updated, that setting starts at the new
        // version's default. Its place is in the file, so it is in the file
        // and takes a value at once.
        if (updating && row.use == RowUse::Setting && index != kSpareIndex &&
            versionMaskHas(row.mask, Settings_Version_To_Index(s.version)) == true &&
            !settingDefinedIn(row.setting, s.version)) {
            values.Process_Parameter(row.type, row.name, field, groupNumber, kSpareIndex, row.mask);
            ParamDef& e = s.table[static_cast<std::size_t>(index)];
            e.values[static_cast<std::size_t>(groupNumber)] = e.defaultValue;
            e.setCounts[static_cast<std::size_t>(groupNumber)] = 1;
            continue;
        }
        values.Process_Parameter(row.type, row.name, field, groupNumber, index, row.mask);
    }
}

} // namespace

void BinarySettingsFile::Transfer_System_Settings()
{
    transferRows(values_, slot(), kSystemRows, slot().image.system, nullptr, 0, updating());
}

void BinarySettingsFile::Transfer_Group_Zone_Settings(int16_t group)
{
    SettingsGroupImage& g = groupImage(group);
    transferRows(values_, slot(), kZoneRows, g.zone, &g, group, updating());
}

void BinarySettingsFile::Transfer_Group_Overcurrent_Settings(int16_t group)
{
    SettingsGroupImage& g = groupImage(group);
    transferRows(values_, slot(), kOvercurrentRows, g.overcurrent, &g, group, updating());
}

void BinarySettingsFile::Transfer_Group_Reclosing_Settings(int16_t group)
{
    SettingsGroupImage& g = groupImage(group);
    // The inverter word lives in the image: a file without it gives the default, 0.
    if (!writing())
        g.inputInverter = 0;
    transferRows(values_, slot(), kReclosingRows, g.reclosing, &g, group, updating());
}

void BinarySettingsFile::Transfer_Group_IO_Maps(int16_t group)
{
    SettingsGroupImage& g = groupImage(group);
    SettingsSlot& s = slot();
    if (writing()) {
        common::ByteWriter w;
        int first = 0;
        int last = 23;
        if (s.targetVersion < kMapsGrow) {
            // A map of the 24-word layout saved in an older version keeps its last 16 words.
            first = s.version >= kMapsGrow ? 8 : 0;
            last = first + 15;
        }
        for (int k = first; k <= last; ++k)
            w.i32be(g.outputMap[static_cast<std::size_t>(k)]);
        state_.InputMapCount = s.targetVersion > kInputWord16 ? 16 : 15;
        for (int k = 0; k <= state_.InputMapCount; ++k)
            w.i16be(g.inputMap[static_cast<std::size_t>(k)]);
        append(file_.bytes, w);
        return;
    }

    const bool fileGrown = s.version >= kMapsGrow;
    const bool grown = s.updateFlag != 0 ? s.targetVersion >= kMapsGrow : fileGrown;
    const int first = grown && !fileGrown ? 8 : 0;
    const int16_t outputCount = grown ? 23 : 15;
    const int16_t inputCount = s.version > kInputWord16 ? 16 : 15;

    common::ByteReader r(file_.bytes);
    r.seek(file_.readOffset);
    // Words the file does not hold are cleared, so nothing of an earlier file stays.
    std::array<int32_t, 33> output{};
    for (int k = first; k <= outputCount; ++k)
        output[static_cast<std::size_t>(k)] = r.i32be();
    std::array<int16_t, 17> input{};
    for (int k = 0; k <= inputCount; ++k)
        input[static_cast<std::size_t>(k)] = r.i16be();
    model_.SettingsFilePosition += static_cast<int32_t>(r.position() - file_.readOffset);
    file_.readOffset = r.position();

    g.outputMap = output;
    g.inputMap = input;
    state_.FirstOutputRelay = 2;
    state_.LastOutputRelay = grown ? 13 : 9;
    model_.OutputMapCount = outputCount;
    state_.InputMapCount = inputCount;
}

int16_t BinarySettingsFile::Transfer_File_Prefix_Record()
{
    SettingsSlot& s = slot();
    if (writing()) {
        if (s.targetVersion < kPrefixFrom)
            return 0;
        SettingsFilePrefix& p = s.image.prefix;
        p.tag = 0x73687230;
        p.versionCode = versionCode(s.targetVersion);
        p.lengthField = 8364;
        p.currentType = s.isOneAmp() ? 1 : 5;
        p.frequency = s.fiftyHzFlag != 0 ? 50 : 60;
        // Files below 2.30 do not give the slot their catalog number and model
        // code: a slot without texts of its own writes back those of its
        // file's prefix (the KRV720 default for a file that had none).
        p.catalogNumber =
            common::leftJustify(s.catalogNumber.empty() ? p.catalogNumber : s.catalogNumber, 20);
        p.modelCode = common::leftJustify(s.modelCode.empty() ? p.modelCode : s.modelCode, 20);
        p.reserved.fill(0);
        common::ByteWriter w;
        w.i32be(p.tag);
        w.i16be(p.versionCode);
        w.i32be(p.lengthField);
        w.i16be(p.currentType);
        w.i16be(p.frequency);
        w.fixed(p.catalogNumber, 20, ' ');
        w.fixed(p.modelCode, 20, ' ');
        w.bytes(p.reserved);
        append(file_.bytes, w);
        return 0;
    }

    // As the header: a file shorter than the prefix reads NULs past its end.
    std::vector<uint8_t> prefixBytes(file_.bytes.begin(), file_.bytes.end());
    if (prefixBytes.size() < kPrefixSize)
        prefixBytes.resize(kPrefixSize, 0);
    common::ByteReader r(prefixBytes);
    SettingsFilePrefix p;
    p.tag = r.i32be();
    p.versionCode = r.i16be();
    p.lengthField = r.i32be();
    p.currentType = r.i16be();
    p.frequency = r.i16be();
    p.catalogNumber = r.raw(20);
    p.modelCode = r.raw(20);
    const auto reserved = r.bytes(p.reserved.size());
    std::copy(reserved.begin(), reserved.end(), p.reserved.begin());
    // Without the tag these are the header's bytes. The slot keeps its
    // selected current type; the file names no frequency, catalog number or
    // model code, so none of the file held before stays for a later save.
    if (p.tag != 0x73687230) {
        s.fiftyHzFlag = state_.LineFrequency == 50 ? -1 : 0;
        SettingsFilePrefix fresh;
        fresh.currentType = s.isOneAmp() ? 1 : 5;
        fresh.frequency = s.fiftyHzFlag != 0 ? 50 : 60;
        fresh.catalogNumber = common::leftJustify(kDefaultCatalogNumber, 20);
        fresh.modelCode = common::leftJustify(kKrv720ModelCode, 20);
        s.image.prefix = fresh;
        return 0;
    }
    s.image.prefix = p;
    s.fiftyHzFlag = p.frequency == 50 ? -1 : 0;
    if ((p.currentType == 5 && s.isOneAmp()) || (p.currentType == 1 && !s.isOneAmp())) {
        const std::string text =
            "The file's current type (" + std::to_string(p.currentType) +
            " Amp) does not match the selected current type (" + (s.isOneAmp() ? "1" : "5") +
            " Amp).  " + "The current type affects the values allowed for some settings.  " +
            "This may cause setting errors to be detected when the file is opened.  " +
            "To prevent this possibility select YES to change the selected current type to " +
            "match the file's current type.  " +
            "Select NO to proceed without changing the selected current type.";
        if (!answers_.takeFileCurrentType) {
            question_ = common::MessageRequest{text, common::Buttons::YesNo,
                                               common::Icon::Exclamation, "Warning"};
            return -1;
        }
        // The header's read builds the table for this rating once the version is known.
        if (*answers_.takeFileCurrentType)
            s.oneAmpFlag = p.currentType == 1 ? -1 : 0;
    }
    return -1;
}

void BinarySettingsFile::Build_Settings_File_Header(SettingsFileHeader& h)
{
    // The last signature member, built from its character codes.
    static constexpr char kBuilt[8] = {0x4B, 0x52, 0x56, 0x37, 0x32, 0x30, 0x53, 0x46};
    h.leading = 0;
    h.tags[0] = "NgnG";
    h.tags[1] = "QoRp";
    h.tags[2] = "G&AI";
    h.checkValues[0] = 1234567890;
    h.checkValues[1] = -1234567890;
    h.names[0] = std::string("DOVAVA\0\0", 8);
    h.names[1] = std::string("QOR\0\0\0\0\0", 8);
    h.names[2] = "TWELKORN";
    h.names[3] = std::string(kBuilt, sizeof kBuilt);
    if (state_.SaveOldVersionFlag != 0)
        h.spare = std::string(4, '\0');
    h.versionText = settingsVersionText(slot().targetVersion);
    h.trailer[0] = 0;
    h.trailer[1] = 165;
}

int16_t BinarySettingsFile::Transfer_Settings_File_Header(int32_t startPosition)
{
    SettingsSlot& s = slot();
    SettingsFileHeader& h = s.image.header;
    if (writing()) {
        Build_Settings_File_Header(h);
        common::ByteWriter w;
        w.i16be(h.leading);
        for (const auto& tag : h.tags)
            w.fixed(tag, 4);
        w.i32be(h.checkValues[0]);
        w.i32be(h.checkValues[1]);
        for (const auto& name : h.names)
            w.fixed(name, 8);
        w.fixed(h.spare, 4);
        w.fixed(h.versionText, 4);
        if (versionTextNumber(h.versionText).value_or(0) >= kMapsGrow)
            w.fixed(h.spare2, 4);
        w.u8(h.trailer[0]);
        w.u8(h.trailer[1]);
        append(file_.bytes, w);
        s.versionIndex = Settings_Version_To_Index(s.version);
        return s.version == 1.0f ? 0 : -1;
    }

    // A file too short for its header reads NULs where it ends, as a read
    // past the end of a file does: without a version text its version then
    // follows from its length, as for any file that has none.
    const std::size_t start = startPosition >= 1 ? static_cast<std::size_t>(startPosition - 1) : 0;
    std::vector<uint8_t> headerBytes(file_.bytes.begin(), file_.bytes.end());
    if (headerBytes.size() < start + kLargestHeaderSize)
        headerBytes.resize(start + kLargestHeaderSize, 0);
    common::ByteReader r(headerBytes);
    r.seek(start);
    SettingsFileHeader read;
    read.leading = r.i16be();
    for (auto& tag : read.tags)
        tag = r.raw(4);
    read.checkValues[0] = r.i32be();
    read.checkValues[1] = r.i32be();
    for (auto& name : read.names)
        name = r.raw(8);
    read.spare = r.raw(4);
    read.versionText = r.raw(4);
    if (read.versionText != std::string(4, '\0') && versionOfText(read.versionText) >= kMapsGrow)
        read.spare2 = r.raw(4);
    read.trailer[0] = r.u8();
    read.trailer[1] = r.u8();
    file_.readOffset = r.position();
    h = read;

    const std::string& text = h.versionText;
    if (isDigit(text[2])) {
        const float version = versionOfText(text);
        s.version = version;
        if (version >= kMapsGrow) {
            s.catalogNumber = s.image.prefix.catalogNumber;
            s.modelCode = s.image.prefix.modelCode;
            model_.Decode_Catalog_Number();
        }
        s.targetVersion = state_.UpdateTargetVersion;
        if (version > kNewestSettingsVersion) {
            tell("This file's Relay Software Version is invalid.  The File Open has been "
                 "aborted.\r\nThe file being loaded was created by a relay running setttings "
                 "version " +
                     common::formatNumber(version, "#0.00") +
                     ".  This program was created to work with relay settings versions up to and "
                     "including version " +
                     settingsVersionText(kNewestSettingsVersion) +
                     ".  It is recommended that you check QOR's web site to see if there is an "
                     "updated version of Dandrix.  If you are connected to the internet, you can "
                     "go to QOR's software FTP site by selecting \"QOR on the Web\" | \"Software "
                     "FTP site\" from the Help menu.  The recovery proceedure for this error "
                     "creates a "
                     "new file with the latest settings version.",
                 common::Icon::Exclamation, "ERROR");
            return 0;
        }
    } else {
        const std::size_t length = file_.bytes.size();
        s.version = length == 8192 || length == 8170 ? 1.1f : 1.0f;
        state_.UnknownVersionFlag = s.version == 1.0f ? -1 : 0;
        if (s.isOneAmp()) {
            tell("The relay's current type was set to 1 Amp.  Relay settings version " +
                     settingsVersionText(s.version) +
                     " only supports 5 Amp.  The current type will be changed to 5 Amp.",
                 common::Icon::None, "Warning");
        }
        s.oneAmpFlag = 0;
    }

    // Below 2.30 the slot takes no catalog number from the file: it writes
    // back the one of the file's own prefix, and has none of the options of
    // the file read before. An update to 2.30 or later keeps the number
    // asked for it, with its options; the rating stays the file's.
    if (s.version < kMapsGrow) {
        if (s.updateFlag != 0 && state_.UpdateTargetVersion >= kMapsGrow) {
            model_.Decode_Catalog_Options();
        } else {
            s.catalogNumber.clear();
            s.modelCode.clear();
            model_.Clear_Catalog_Options();
        }
    }

    s.savedVersion = s.version;
    if (s.updateFlag == 0) {
        model_.Define_All_Parameters();
    } else {
        h.spare = std::string(4, '\0');
        const float target = state_.UpdateTargetVersion;
        if (target < s.version) {
            tell("ERROR: Attempting to 'Update' to a version that is earlier than the file's "
                 "version.  The File Open has been aborted.\r\nNote: the file " +
                     s.displayName + " has version number " + settingsVersionText(s.version) +
                     ".  Attempting to convert to version " + settingsVersionText(target) +
                     ".\r\nTo save to an earlier version open the file, then use the 'Save as Old "
                     "Version' option on the File menu.",
                 common::Icon::None);
            return 0;
        }
        if (target == s.version) {
            tell("No version updated is required.  The file's version is already at the "
                 "specified version.  Select Ok to continue opening the file.",
                 common::Icon::None);
            s.updateFlag = 0;
        } else {
            s.targetVersion = target;
        }
        // The table of the new version; the rest of the file is read in its own layout.
        s.version = target;
        model_.Define_All_Parameters();
        s.version = s.savedVersion;
    }
    s.versionIndex = Settings_Version_To_Index(s.version);
    return s.version == 1.0f ? 0 : -1;
}

void BinarySettingsFile::checkLength(float version)
{
    const std::size_t expected = settingsFileLength(version);
    if (expected == 0) {
        fail(5,
             "The file's settings version " + settingsVersionText(version) +
                 " is none of the versions 1.10 to 2.31",
             "Transfer_Settings_File");
    }
    if (file_.bytes.size() < expected) {
        fail(common::err::InputPastEndOfFile,
             "The file is too short for a settings file of version " +
                 settingsVersionText(version) + ": " + std::to_string(file_.bytes.size()) +
                 " bytes of " + std::to_string(expected),
             "Transfer_Settings_File");
    }
}

void BinarySettingsFile::tell(std::string text, common::Icon icon, std::string title)
{
    messages_.push_back({std::move(text), common::Buttons::Ok, icon, std::move(title)});
}

void BinarySettingsFile::Transfer_Settings_File()
{
    int32_t start = 1;
    if (Transfer_File_Prefix_Record() != 0 && !writing())
        start = static_cast<int32_t>(kPrefixSize) + 1;
    if (question_)
        return;
    if (Transfer_Settings_File_Header(start) == 0) {
        state_.FileReadAborted = -1;
        return;
    }
    if (!writing())
        checkLength(slot().version);
    Transfer_System_Settings();
    if (model_.GroupCount < 0 || model_.GroupCount > 8)
        fail(common::err::SubscriptOutOfRange, "Subscript out of range", "GroupCount");
    for (int16_t g = 1; g <= model_.GroupCount; ++g) {
        Transfer_Group_Zone_Settings(g);
        Transfer_Group_Overcurrent_Settings(g);
        Transfer_Group_Reclosing_Settings(g);
        Transfer_Group_IO_Maps(g);
        SettingsGroupImage& image = groupImage(g);
        SettingsSlot& s = slot();
        const float layout = writing() ? s.targetVersion : s.version;
        if (layout >= kMapsGrow) {
            // A file without logic records leaves none of an earlier file behind.
            if (!writing())
                image.logic.bytes.fill(0);
            continue;
        }
        values_.Process_Parameter("SHORT", "PLC_VALID", &image.plcValid, g, kSpareIndex,
                                  kBefore230);
        // The logic record is stored most significant byte first already: no swap.
        if (writing()) {
            file_.bytes.insert(file_.bytes.end(), image.logic.bytes.begin(),
                               image.logic.bytes.end());
        } else {
            common::ByteReader r(file_.bytes);
            r.seek(file_.readOffset);
            const auto bytes = r.bytes(common::PlcGroupRecord::kSize);
            std::copy(bytes.begin(), bytes.end(), image.logic.bytes.begin());
            file_.readOffset = r.position();
            model_.SettingsFilePosition += static_cast<int32_t>(common::PlcGroupRecord::kSize);
        }
    }
    SettingsSlot& s = slot();
    if (s.updateFlag != 0) {
        s.version = state_.UpdateTargetVersion;
        s.versionIndex = Settings_Version_To_Index(s.version);
    }
}

namespace {

// A FLOAT whose exponent bits are all set reads as an infinity: no setting
// holds one, and it could not be saved again.
void refuseNonFiniteValues(const SettingsSlot& s)
{
    for (int i = 0; i <= std::min<int>(s.slotCount, kSpareIndex - 1); ++i) {
        const ParamDef& e = s.table[static_cast<std::size_t>(i)];
        for (std::size_t g = 0; g < e.values.size(); ++g) {
            const ParamValue& v = e.values[g];
            const bool finite = std::holds_alternative<float>(v) ? std::isfinite(std::get<float>(v))
                                : std::holds_alternative<double>(v)
                                    ? std::isfinite(std::get<double>(v))
                                    : true;
            if (!finite) {
                fail(common::err::Overflow,
                     "Overflow: the value of " + e.name +
                         (g == 0 ? "" : " in group " + std::to_string(g)) +
                         " is not a finite number",
                     "Transfer_Settings_File");
            }
        }
    }
}

} // namespace

SettingsReadResult readSettingsFile(ParameterModel& model, SettingsFileState& state,
                                    std::span<const uint8_t> bytes, int16_t slot,
                                    const SettingsReadAnswers& answers)
{
    model.slot(slot); // any slot but 1 and 2 throws before anything changes
    // The transfer and the table it builds work on the current slot: the
    // target is the current one for the read only.
    struct SlotForTheRead
    {
        ParameterModel& m;
        const int16_t before;
        SlotForTheRead(ParameterModel& model, int16_t slot) : m(model), before(model.CurrentSlot)
        {
            m.CurrentSlot = slot;
        }
        ~SlotForTheRead() { m.CurrentSlot = before; }
    } current(model, slot);

    // Kept to put back when the file is refused.
    const SettingsSlot slotBefore = model.current();
    const auto linesBefore = model.TextLines;
    const int16_t lineCountBefore = model.TextLineCount;
    const int16_t parameterCountBefore = model.ParameterCount;
    const int16_t outputMapCountBefore = model.OutputMapCount;
    const int32_t positionBefore = model.SettingsFilePosition;
    const SettingsFileState stateBefore = state;
    const auto restore = [&] {
        model.current() = slotBefore;
        model.TextLines = linesBefore;
        model.TextLineCount = lineCountBefore;
        model.ParameterCount = parameterCountBefore;
        model.OutputMapCount = outputMapCountBefore;
        model.SettingsFilePosition = positionBefore;
        state.FirstOutputRelay = stateBefore.FirstOutputRelay;
        state.LastOutputRelay = stateBefore.LastOutputRelay;
        state.InputMapCount = stateBefore.InputMapCount;
    };

    model.RelayModelFlag = 1;
    model.GroupCount = 8;
    model.FileWriteFlag = 0;
    model.TextLineCount = 1;
    model.SettingsFilePosition = 0;
    state.FileReadAborted = 0;
    // The read starts from a clean slot: entries the file's version does not
    // define, the image of a KRV720 file and the map matrices of a KRV710 file
    // the slot held would otherwise outlive it.
    model.current() = slotForRead(model.current());
    model.Clear_Parameter_Values();
    SettingsFileBuffer file{std::vector<uint8_t>(bytes.begin(), bytes.end()), 0};
    BinarySettingsFile reader(model, state, file, answers);
    SettingsReadResult result;
    try {
        reader.Transfer_Settings_File();
        if (state.FileReadAborted == 0 && !reader.question())
            refuseNonFiniteValues(model.current());
    } catch (const common::RuntimeException& e) {
        restore();
        result.status = SettingsReadStatus::Failed;
        result.error = e.error();
        // A read past the end of a short file names no routine of its own.
        if (result.error.source.empty())
            result.error.source = "Transfer_Settings_File";
        result.messages = reader.messages();
        result.messages.push_back({common::errorReportText(common::FileAction::Open, result.error),
                                   common::Buttons::Ok,
                                   common::Icon::Exclamation,
                                   {}});
        return result;
    }
    result.messages = reader.messages();
    if (reader.question()) {
        restore();
        result.status = SettingsReadStatus::Undecided;
        result.question = *reader.question();
    } else if (state.FileReadAborted != 0) {
        result.abortedVersionIndex = model.current().versionIndex;
        restore();
        result.status = SettingsReadStatus::Aborted;
    }
    return result;
}

std::vector<uint8_t> writeSettingsFile(ParameterModel& model, SettingsFileState& state)
{
    const SettingsSlot& s = model.current();
    // A version-1.0 slot would give a file of its header alone.
    for (const float version : {s.targetVersion, s.version}) {
        if (Settings_Version_To_Index(version) < 0) {
            fail(5,
                 "Settings version " + settingsVersionText(version) +
                     " cannot be saved: a KRV720 settings file is of version 1.10 to 2.31",
                 "Save_Settings_File");
        }
    }
    if (model.RelayModelFlag != 1 || model.GroupCount != 8)
        fail(5, "Only KRV720 settings are saved as a binary settings file", "Save_Settings_File");

    struct WriteDirection
    {
        ParameterModel& m;
        explicit WriteDirection(ParameterModel& model) : m(model) { m.FileWriteFlag = -1; }
        ~WriteDirection() { m.FileWriteFlag = 0; }
    } direction(model);
    SettingsFileBuffer file;
    state.FileReadAborted = 0;
    BinarySettingsFile writer(model, state, file);
    const auto showMessages = [&] {
        for (const common::MessageRequest& message : writer.messages())
            model.dialogs().message(message);
    };
    try {
        writer.Transfer_Settings_File();
    } catch (const common::RuntimeException&) {
        showMessages();
        throw;
    }
    showMessages();
    if (state.FileReadAborted != 0)
        fail(5, "The settings file header could not be written", "Save_Settings_File");
    return std::move(file.bytes);
}

bool saveSettingsFile(ParameterModel& model, SettingsFileState& state, const std::string& path)
{
    try {
        const std::vector<uint8_t> bytes = writeSettingsFile(model, state);
        common::writeFileAtomically(
            path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
            "Save_Settings_File");
    } catch (const common::RuntimeException& e) {
        model.dialogs().message(common::errorReportText(common::FileAction::Save, e.error()),
                                common::Buttons::Ok, common::Icon::Exclamation);
        return false;
    }
    return true;
}

} // namespace dandrix::model
