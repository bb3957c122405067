/*
 * Drives Process_Parameter, which moves one setting between the table and a settings file buffer,
 * in both directions. FileWriteFlag picks the direction: reading takes bytes from the buffer,
 * stores the value in the table and adds a listing line, and writing converts the table's value
 * and appends its bytes. The tests set up a value or some bytes, run one or more transfers through
 * the Transfer helper and compare bytes, table and listing. Since reading advances an offset, the
 * tests also check that skipped settings use up their bytes. The last test covers the lookup of
 * words in a choice list by itself.
 */
#include "ModelFixture.h"

#include "common/ByteReader.h"
#include "dandrix/model/SettingTransfer.h"

#include <gtest/gtest.h>

#include <limits>

using namespace dandrix::model;

namespace {

// Ten version positions, all marked present, for tests in which the mask should not matter.
constexpr const char* kAll = "1111111111";

// Bundles a built model, a file buffer and the message list with the SettingTransfer that works on
// them, plus scratch fields to hand over as the file field. The switches writing() and reading()
// must come before a transfer, as they set its direction.
struct Transfer
{
    explicit Transfer(float version = 2.31f) { m.build(version, false); }

    test::BuiltModel m;
    SettingsFileBuffer file;
    std::vector<common::MessageRequest> told;
    // Declared after the model, the buffer and the message list because it is constructed from
    // them.
    SettingTransfer t{m.model, file, told};
    int16_t word = 0;
    // Serves both LONG and FLOAT, as a single travels as its 32-bit pattern.
    int32_t bits = 0;
    std::string text;

    int16_t index(Setting s) { return m.slot().indexOf(s); }
    ParamDef& entry(Setting s) { return m.model.entry(index(s)); }
    void writing() { m.model.FileWriteFlag = -1; }
    void reading(std::vector<uint8_t> bytes)
    {
        m.model.FileWriteFlag = 0;
        file.bytes = std::move(bytes);
        file.readOffset = 0;
        m.model.SettingsFilePosition = 0;
        m.model.TextLineCount = 1;
    }
    // Writes the setting's value of the group with a 2-byte type.
    std::vector<uint8_t> write2(Setting s, int16_t group, ParamValue v, const char* type = "SHORT",
                                std::string_view mask = kAll)
    {
        // The value goes straight into the table, so a test can store a type or text that the
        // setting would not normally hold.
        entry(s).values[static_cast<std::size_t>(group)] = std::move(v);
        writing();
        // Emptied first, so the returned bytes belong to this one setting.
        file.bytes.clear();
        t.Process_Parameter(type, entry(s).name, &word, group, index(s), mask);
        return file.bytes;
    }
    // Writes the value with any type; the run-time error number, 0 when none.
    int writeError(Setting s, int16_t group, ParamValue v, const char* type)
    {
        entry(s).values[static_cast<std::size_t>(group)] = std::move(v);
        writing();
        file.bytes.clear();
        // Cleared so that the source of an earlier failure cannot be mistaken for this one's.
        errorSource.clear();
        try {
            t.Process_Parameter(type, entry(s).name, fieldFor(type), group, index(s), kAll);
        } catch (const common::RuntimeException& e) {
            errorSource = e.error().source;
            return e.error().number;
        }
        return 0;
    }
    std::string errorSource; // of the last writeError that failed
    // Matches the width of the field to the type name. Anything but LONG and FLOAT gets the 16-bit
    // word, so text transfers must pass their own string field.
    FileField fieldFor(std::string_view type)
    {
        if (type == "LONG" || type == "FLOAT")
            return &bits;
        return &word;
    }
};

} // namespace

TEST(SettingTransfer, MaskDecidesWhetherTheValueIsInTheFile)
{
    // Version 1.1 goes by the first mask character, which is why the mask below starts with 0.
    Transfer x(1.1f);
    ParamDef& e = x.entry(Setting::CT_RATIO);
    e.values[0] = int16_t{999};
    x.reading({0x01, 0x02});
    x.t.Process_Parameter("SHORT", "CT_RATIO", &x.word, 0, x.index(Setting::CT_RATIO),
                          "0111111111");
    // A setting absent from the file gets its default, 400 in place of the 999 stored before. No
    // byte is used up and no line is listed.
    EXPECT_EQ(e.values[0], ParamValue(int16_t{400}));
    EXPECT_EQ(x.file.readOffset, 0u);
    EXPECT_EQ(x.m.model.TextLineCount, 1);

    x.writing();
    x.file.bytes.clear();
    x.t.Process_Parameter("SHORT", "CT_RATIO", &x.word, 0, x.index(Setting::CT_RATIO),
                          "0111111111");
    EXPECT_TRUE(x.file.bytes.empty());

    // A mask too short for the version is told, and the value counts as present.
    x.reading({0x01, 0x2C});
    // The bytes 0x01 0x2C are 256 + 44 = 300, the value expected after the warning.
    x.t.Process_Parameter("SHORT", "CT_RATIO", &x.word, 0, x.index(Setting::CT_RATIO), "");
    ASSERT_EQ(x.told.size(), 1u);
    EXPECT_EQ(x.told.back().text,
              "Parameter: CT_RATIOHas not had its \r\n Version Verification array updated!");
    EXPECT_EQ(x.told.back().title, "Bad Error!");
    EXPECT_EQ(e.values[0], ParamValue(int16_t{300}));
}

TEST(SettingTransfer, NumbersRoundTripInFileOrder)
{
    Transfer x;
    // USHORT above 32767 is written as its negative pattern and read back whole.
    EXPECT_EQ(x.write2(Setting::DNP_Class_Zero_Mask_1, 0, int32_t{40000}, "USHORT"),
              (std::vector<uint8_t>{0x9C, 0x40}));
    x.reading({0x9C, 0x40});
    // As a signed word 0x9C40 is -25536; adding 65536 gives back 40000, which needs the 32-bit
    // value type in the table.
    x.t.Process_Parameter("USHORT", "DNP Class Zero Mask 1", &x.word, 0,
                          x.index(Setting::DNP_Class_Zero_Mask_1), kAll);
    EXPECT_EQ(x.entry(Setting::DNP_Class_Zero_Mask_1).values[0], ParamValue(int32_t{40000}));
    // The recorded file type stays the 16-bit one although the table holds 32 bits.
    EXPECT_EQ(x.entry(Setting::DNP_Class_Zero_Mask_1).fileValueType, kFileInt16);
    EXPECT_EQ(x.m.model.TextLines[1], "DNP Class Zero Mask 1 = 40000        //");
    EXPECT_EQ(x.entry(Setting::DNP_Class_Zero_Mask_1).lineIndices[0], 1);
    EXPECT_EQ(x.m.model.TextLineCount, 2);
    EXPECT_EQ(x.m.model.SettingsFilePosition, 2);

    // FLOAT: the single's bit pattern, most significant byte first.
    const int16_t dly = x.index(Setting::Z2_PH_DLY);
    // Stored as a double but written as a single: 0.5 has the pattern 0x3F000000.
    x.m.model.entry(dly).values[5] = 0.5;
    x.writing();
    x.file.bytes.clear();
    x.t.Process_Parameter("FLOAT", "Z2_PH_DLY", &x.bits, 5, dly, kAll);
    EXPECT_EQ(x.file.bytes, (std::vector<uint8_t>{0x3F, 0x00, 0x00, 0x00}));
    x.reading({0x3D, 0x4C, 0xCC, 0xCD});
    x.t.Process_Parameter("FLOAT", "Z2_PH_DLY", &x.bits, 5, dly, kAll);
    // 0x3D4CCCCD is the single nearest to 0.05, so the comparison needs 0.05f and not the double.
    // The listing still shows the short form 0.05.
    EXPECT_EQ(x.m.model.entry(dly).values[5], ParamValue(0.05f));
    EXPECT_EQ(x.m.model.TextLines[1], "Z2_PH_DLY = 0.05        //");
    EXPECT_EQ(x.m.model.entry(dly).fileValueType, kFileFloat);

    // LONG
    const int16_t vt = x.index(Setting::VT_RATIO);
    x.m.model.entry(vt).values[0] = 1920.0;
    x.writing();
    x.file.bytes.clear();
    x.t.Process_Parameter("LONG", "VT_RATIO", &x.bits, 0, vt, kAll);
    // 1920 is 7 * 256 + 128, hence 0x07 0x80 after two zero bytes. Reading it back yields a 32-bit
    // integer, no longer the double that was stored.
    EXPECT_EQ(x.file.bytes, (std::vector<uint8_t>{0, 0, 0x07, 0x80}));
    x.reading(x.file.bytes);
    x.t.Process_Parameter("LONG", "VT_RATIO", &x.bits, 0, vt, kAll);
    EXPECT_EQ(x.m.model.entry(vt).values[0], ParamValue(int32_t{1920}));

    // A file that ends early is refused, not read past.
    x.reading({0x01});
    EXPECT_THROW(x.t.Process_Parameter("SHORT", "VT_RATIO", &x.word, 0, vt, kAll),
                 common::ShortDataError);
}

TEST(SettingTransfer, TextsAreSavedOnlyWhenWholeNumbers)
{
    Transfer x;
    // Blanks around a number are accepted, so " 300 " is saved as 300.
    EXPECT_EQ(x.write2(Setting::CT_RATIO, 0, std::string(" 300 ")),
              (std::vector<uint8_t>{0x01, 0x2C}));
    EXPECT_EQ(x.write2(Setting::CT_RATIO, 0, std::string("40000"), "USHORT"),
              (std::vector<uint8_t>{0x9C, 0x40}));
    // A value that was never set is written as 0, unlike an empty text, which is refused below.
    EXPECT_EQ(x.write2(Setting::CT_RATIO, 0, ParamValue()), (std::vector<uint8_t>{0, 0}));
    // For FLOAT a text may have a decimal part, provided that nothing follows the number.
    EXPECT_EQ(x.writeError(Setting::Z2_PH_DLY, 5, std::string("0.5"), "FLOAT"), 0);
    EXPECT_EQ(x.file.bytes, (std::vector<uint8_t>{0x3F, 0x00, 0x00, 0x00}));

    // Never the leading number of a text, and nothing written.
    const struct
    {
        Setting setting;
        int16_t group;
        ParamValue value;
        const char* type;
        int error;
    } cases[] = {
        {Setting::CT_RATIO, 0, std::string("abc"), "SHORT", common::err::TypeMismatch},
        {Setting::CT_RATIO, 0, std::string("12abc"), "SHORT", common::err::TypeMismatch},
        {Setting::CT_RATIO, 0, std::string("2,5"), "SHORT", common::err::TypeMismatch},
        {Setting::CT_RATIO, 0, std::string(""), "SHORT", common::err::TypeMismatch},
        {Setting::CT_RATIO, 0, std::string("40000x"), "USHORT", common::err::TypeMismatch},
        {Setting::CT_RATIO, 0, std::string("-40000"), "USHORT", common::err::Overflow},
        {Setting::VT_RATIO, 0, std::string("1920 V"), "LONG", common::err::TypeMismatch},
        {Setting::Z2_PH_DLY, 5, std::string("0.5s"), "FLOAT", common::err::TypeMismatch},
        {Setting::Z2_PH_DLY, 5, std::string("1E39"), "FLOAT", common::err::Overflow},
        {Setting::Z2_PH_DLY, 5, -1e39, "FLOAT", common::err::Overflow},
        {Setting::Z2_PH_DLY, 5, std::numeric_limits<double>::infinity(), "FLOAT",
         common::err::Overflow},
    };
    // Texts that are not a number throughout give a type mismatch, while numbers that do not fit
    // give an overflow: -40000 lies below the 16-bit minimum of -32768, and 1E39 is beyond the
    // largest single, about 3.4E38, although a double can hold it.
    for (const auto& c : cases) {
        SCOPED_TRACE(valueText(c.value) + " " + c.type);
        EXPECT_EQ(x.writeError(c.setting, c.group, c.value, c.type), c.error);
        // The conversion must fail before the first byte is appended, or the buffer would hold
        // half a setting.
        EXPECT_TRUE(x.file.bytes.empty());
        // The save's message names where the error arose.
        EXPECT_EQ(x.errorSource, "Process_Parameter");
    }
}

TEST(SettingTransfer, UshortPositionAbove32767RoundTrips)
{
    Transfer x;
    const int16_t ext = x.index(Setting::EXT_SET_SELECT);
    for (const std::vector<uint8_t>& bytes :
         {std::vector<uint8_t>{0x9C, 0x40}, std::vector<uint8_t>{0xFF, 0xFF}}) {
        // 0x9C40 is position 40000 and 0xFFFF is 65535. Taken as signed they would be negative, so
        // USHORT positions have to be widened without a sign.
        x.reading(bytes);
        x.t.Process_Parameter("USHORT", "EXT_SET_SELECT", &x.word, 0, ext, kAll);
        x.writing();
        x.file.bytes.clear();
        x.t.Process_Parameter("USHORT", "EXT_SET_SELECT", &x.word, 0, ext, kAll);
        EXPECT_EQ(x.file.bytes, bytes);
    }
    // Left over from the second pass, 0xFFFF. The position is kept inside the text, which is how
    // the write finds the same word again.
    EXPECT_EQ(x.entry(Setting::EXT_SET_SELECT).values[0],
              ParamValue(std::string("INVALID_INDEX(65535)")));
}

TEST(SettingTransfer, EveryTwoByteWordSavesAsRead)
{
    // Each kind of 2-byte value: numbers signed and unsigned, word and number
    // choices (as SHORT and as USHORT), the fragment size stored one higher,
    // a group setting and the input-inverter word.
    const struct
    {
        float version;
        Setting setting;
        const char* type;
        int16_t group;
    } cases[] = {
        {2.31f, Setting::CT_RATIO, "SHORT", 0},
        {2.31f, Setting::DNP_Device_Address, "USHORT", 0},
        {2.31f, Setting::DNP_Class_Zero_Mask_5, "USHORT", 0},
        {2.31f, Setting::EXT_SET_SELECT, "SHORT", 0},
        {2.31f, Setting::EXT_SET_SELECT, "USHORT", 0},
        {2.31f, Setting::FRNT_BIT_RATE, "SHORT", 0},
        {1.26f, Setting::DNP_App_Layer_Frag_Size, "SHORT", 0},
        {2.31f, Setting::DNP_App_Layer_Frag_Size, "SHORT", 0},
        {1.2f, Setting::DNP_Baud_Rate, "SHORT", 0},
        {2.31f, Setting::Z1_K0_ANG, "SHORT", 3},
        {1.28f, Setting::BINARY_INPUT_INV, "SHORT", 2},
    };
    // The version shapes the table and the stored form, so each case needs a Transfer of its own.
    for (const auto& c : cases) {
        Transfer x(c.version);
        const std::string name = x.entry(c.setting).name;
        SCOPED_TRACE(name + " " + c.type + " " + std::to_string(c.version));
        // The inverter word has its home in the group image, so the transfer must read into and
        // write from that word. The other settings use the scratch field.
        int16_t& field =
            x.entry(c.setting).kind == kInputInverter
                ? x.m.slot().image.groups[static_cast<std::size_t>(c.group)].inputInverter
                : x.word;
        // Runs through all 65536 words, so each pattern, valid choice or not, must come back
        // unchanged.
        for (int raw = 0; raw <= 0xFFFF; ++raw) {
            // High byte first; the second cast keeps the low eight bits, so 0x1234 becomes 0x12,
            // 0x34.
            const std::vector<uint8_t> bytes{static_cast<uint8_t>(raw >> 8),
                                             static_cast<uint8_t>(raw)};
            x.reading(bytes);
            x.t.Process_Parameter(c.type, name, &field, c.group, x.index(c.setting), kAll);
            x.writing();
            x.file.bytes.clear();
            // Caught here so that the failure names the word that could not be saved.
            try {
                x.t.Process_Parameter(c.type, name, &field, c.group, x.index(c.setting), kAll);
            } catch (const common::RuntimeException& e) {
                FAIL() << "word " << raw << ": " << e.error().description;
            }
            ASSERT_EQ(x.file.bytes, bytes) << "word " << raw;
        }
    }
}

TEST(SettingTransfer, EnumerationsKeepTheirPosition)
{
    Transfer x;
    // Whole words: ENABLE is not the end of DISABLE.
    EXPECT_EQ(x.write2(Setting::EXT_SET_SELECT, 0, std::string("ENABLE")),
              (std::vector<uint8_t>{0, 1}));
    // Choices match as numbers or as text: the double 19200.0 is found at position 2, and the text
    // "9600" for the rear port at position 1.
    EXPECT_EQ(x.write2(Setting::FRNT_BIT_RATE, 0, 19200.0), (std::vector<uint8_t>{0, 2}));
    EXPECT_EQ(x.write2(Setting::REAR_BIT_RATE, 0, std::string("9600")),
              (std::vector<uint8_t>{0, 1}));
    EXPECT_EQ(x.write2(Setting::DNP_Baud_Rate, 0, 1200.0), (std::vector<uint8_t>{0, 1}));

    // The listing shows the position; the table holds the word or the number.
    x.reading({0, 1});
    x.t.Process_Parameter("SHORT", "EXT_SET_SELECT", &x.word, 0, x.index(Setting::EXT_SET_SELECT),
                          kAll);
    EXPECT_EQ(x.m.model.TextLines[1], "EXT_SET_SELECT = 1        //");
    EXPECT_EQ(x.entry(Setting::EXT_SET_SELECT).values[0], ParamValue(std::string("ENABLE")));
    x.reading({0, 3});
    x.t.Process_Parameter("SHORT", "FRNT_BIT_RATE", &x.word, 0, x.index(Setting::FRNT_BIT_RATE),
                          kAll);
    // Position 3 of a numeric choice list is stored as the number itself, a double, and not as
    // text.
    EXPECT_EQ(x.entry(Setting::FRNT_BIT_RATE).values[0], ParamValue(115200.0));

    // A position past the choices stays INVALID_INDEX(n) and is saved as n.
    x.reading({0, 7});
    x.t.Process_Parameter("SHORT", "EXT_SET_SELECT", &x.word, 0, x.index(Setting::EXT_SET_SELECT),
                          kAll);
    EXPECT_EQ(x.entry(Setting::EXT_SET_SELECT).values[0],
              ParamValue(std::string("INVALID_INDEX(7)")));
    x.writing();
    x.file.bytes.clear();
    x.t.Process_Parameter("SHORT", "EXT_SET_SELECT", &x.word, 0, x.index(Setting::EXT_SET_SELECT),
                          kAll);
    EXPECT_EQ(x.file.bytes, (std::vector<uint8_t>{0, 7}));
    x.reading({0, 9});
    x.t.Process_Parameter("SHORT", "FRNT_BIT_RATE", &x.word, 0, x.index(Setting::FRNT_BIT_RATE),
                          kAll);
    // An invalid position turns into text even where the valid choices are numbers.
    EXPECT_EQ(x.entry(Setting::FRNT_BIT_RATE).values[0],
              ParamValue(std::string("INVALID_INDEX(9)")));

    // A value that is none of the choices is refused, not saved as another one.
    try {
        // "ENABLED" begins with a valid choice, but a match needs the whole word.
        x.write2(Setting::EXT_SET_SELECT, 0, std::string("ENABLED"));
        ADD_FAILURE() << "no error";
    } catch (const common::RuntimeException& e) {
        EXPECT_EQ(e.error().number, kErrorNotAChoice);
        EXPECT_EQ(e.error().description,
                  "The value \"ENABLED\" of EXT_SET_SELECT is not one of its choices.");
    }
}

TEST(SettingTransfer, FragmentSizeIsStoredOneHigherFrom126)
{
    Transfer x(1.26f);
    // 768 is choice 2, counted from zero, and is stored as 2 + 1 = 3. Reading subtracts the one
    // again.
    EXPECT_EQ(x.write2(Setting::DNP_App_Layer_Frag_Size, 0, 768.0), (std::vector<uint8_t>{0, 3}));
    x.reading({0, 3});
    x.t.Process_Parameter("SHORT", "DNP App Layer Frag Size", &x.word, 0,
                          x.index(Setting::DNP_App_Layer_Frag_Size), kAll);
    EXPECT_EQ(x.entry(Setting::DNP_App_Layer_Frag_Size).values[0], ParamValue(768.0));
    // 0 in the file is no size at all: it stays visible and is saved as read.
    x.reading({0, 0});
    x.t.Process_Parameter("SHORT", "DNP App Layer Frag Size", &x.word, 0,
                          x.index(Setting::DNP_App_Layer_Frag_Size), kAll);
    // 0 - 1 gives position -1. Saving adds the one back, which restores the 0 that was read.
    EXPECT_EQ(x.entry(Setting::DNP_App_Layer_Frag_Size).values[0],
              ParamValue(std::string("INVALID_INDEX(-1)")));
    x.writing();
    x.file.bytes.clear();
    x.t.Process_Parameter("SHORT", "DNP App Layer Frag Size", &x.word, 0,
                          x.index(Setting::DNP_App_Layer_Frag_Size), kAll);
    EXPECT_EQ(x.file.bytes, (std::vector<uint8_t>{0, 0}));
    // The lowest word, 0x8000, is one position below -32768: counted in 32 bits,
    // not turned round to 32767, which no 16-bit word could take back.
    x.reading({0x80, 0x00});
    x.t.Process_Parameter("SHORT", "DNP App Layer Frag Size", &x.word, 0,
                          x.index(Setting::DNP_App_Layer_Frag_Size), kAll);
    EXPECT_EQ(x.entry(Setting::DNP_App_Layer_Frag_Size).values[0],
              ParamValue(std::string("INVALID_INDEX(-32769)")));
    // The listing shows the position after the subtraction, -32768 - 1 = -32769. On saving, the
    // one is added before the value is narrowed, so it fits in 16 bits again.
    EXPECT_EQ(x.m.model.TextLines[1], "DNP App Layer Frag Size = -32769        //");
    x.writing();
    x.file.bytes.clear();
    x.t.Process_Parameter("SHORT", "DNP App Layer Frag Size", &x.word, 0,
                          x.index(Setting::DNP_App_Layer_Frag_Size), kAll);
    EXPECT_EQ(x.file.bytes, (std::vector<uint8_t>{0x80, 0x00}));
}

TEST(SettingTransfer, TargetVersionDecidesWhatIsWritten)
{
    Transfer x(2.31f);
    // Changed after the build, so the table stays that of 2.31 while the target alone is 1.25. The
    // fourth mask character stands for 1.25 in the masks below.
    x.m.slot().targetVersion = 1.25f;
    // Present in 2.31, absent in 1.25: nothing written; the other way round: written.
    EXPECT_TRUE(x.write2(Setting::CT_RATIO, 0, int16_t{300}, "SHORT", "1110111111").empty());
    EXPECT_EQ(x.write2(Setting::CT_RATIO, 0, int16_t{300}, "SHORT", "0001000000"),
              (std::vector<uint8_t>{0x01, 0x2C}));
    // The fragment size keeps the layout of the settings version, not the target's.
    EXPECT_EQ(x.write2(Setting::DNP_App_Layer_Frag_Size, 0, 768.0), (std::vector<uint8_t>{0, 3}));

    // Reading goes by the settings version.
    x.reading({0x01, 0x2C});
    x.t.Process_Parameter("SHORT", "CT_RATIO", &x.word, 0, x.index(Setting::CT_RATIO),
                          "1110111111");
    // The same mask that kept the value from being written lets it be read, since reading looks at
    // 2.31 and not at the target.
    EXPECT_EQ(x.entry(Setting::CT_RATIO).values[0], ParamValue(int16_t{300}));
    EXPECT_EQ(x.file.readOffset, 2u);
}

TEST(SettingTransfer, FragmentSizeReadFollowsTheUpdateTarget)
{
    // An open-and-update from 1.25 to 1.26: table of 1.26, file read as 1.25.
    Transfer x(1.26f);
    SettingsSlot& s = x.m.slot();
    // Lowered after the build, so the table of 1.26 stays in place while the file counts as 1.25.
    s.version = 1.25f;
    s.targetVersion = 1.26f;
    s.updateFlag = -1;
    const int16_t frag = x.index(Setting::DNP_App_Layer_Frag_Size);
    x.reading({0, 3});
    x.t.Process_Parameter("SHORT", "DNP App Layer Frag Size", &x.word, 0, frag, kAll);
    // With the update flag set, the layout of 1.26 applies: 3 - 1 = 2, which is 768.
    EXPECT_EQ(x.entry(Setting::DNP_App_Layer_Frag_Size).values[0], ParamValue(768.0));
    // Without the update flag the target does not count.
    s.updateFlag = 0;
    x.reading({0, 3});
    x.t.Process_Parameter("SHORT", "DNP App Layer Frag Size", &x.word, 0, frag, kAll);
    // By the layout of 1.25 the stored 3 is the position itself, one choice further on, hence 1024
    // from the same bytes.
    EXPECT_EQ(x.entry(Setting::DNP_App_Layer_Frag_Size).values[0], ParamValue(1024.0));
}

TEST(SettingTransfer, TextsAreSixteenBytes)
{
    Transfer x;
    const int16_t station = x.index(Setting::STATION_NAME);
    ParamDef& e = x.m.model.entry(station);
    // Eighteen characters, too long for the field: fifteen are kept and the sixteenth byte is a
    // zero.
    e.values[0] = std::string("SUBSTATION NORTH 1");
    x.writing();
    x.t.Process_Parameter("CHAR", "STATION_NAME", &x.text, 0, station, kAll);
    // The explicit length of 16 keeps the closing zero in the expected string; without it the
    // string would end at fifteen characters.
    EXPECT_EQ(x.text, std::string("SUBSTATION NORT\0", 16));
    EXPECT_EQ(x.file.bytes.size(), 16u);

    x.reading(std::vector<uint8_t>(x.file.bytes));
    x.t.Process_Parameter("CHAR", "STATION_NAME", &x.text, 0, station, kAll);
    // Reading stops at the zero byte, so the terminator does not become part of the stored name.
    EXPECT_EQ(e.values[0], ParamValue(std::string("SUBSTATION NORT")));
    EXPECT_EQ(e.fileValueType, kFileText);

    // A field filled to its end keeps all sixteen characters.
    const std::string full = "ABCDEFGHIJKLMNOP";
    x.reading(std::vector<uint8_t>(full.begin(), full.end()));
    x.t.Process_Parameter("CHAR", "STATION_NAME", &x.text, 0, station, kAll);
    EXPECT_EQ(e.values[0], ParamValue(full));
    EXPECT_EQ(x.m.model.SettingsFilePosition, 16);
}

TEST(SettingTransfer, IndexAndNameChecks)
{
    Transfer x;
    // An index of another setting: the name finds the right entry.
    x.reading({0x12, 0x34});
    // Index 0 belongs to another entry, so the value has to land in CT_RATIO by its name.
    x.t.Process_Parameter("SHORT", "CT_RATIO", &x.word, 0, 0, kAll);
    EXPECT_EQ(x.entry(Setting::CT_RATIO).values[0], ParamValue(int16_t{0x1234}));

    // A name the version lacks, or the spare index: skipped on reading, zeros on writing.
    x.reading({0, 0, 0, 1, 0x00, 0x05});
    x.t.Process_Parameter("LONG", "NO_SUCH_SETTING", &x.bits, 0, 4, kAll);
    x.t.Process_Parameter("SHORT", "PLC_VALID", &x.word, 1, kSpareIndex, kAll);
    // Four bytes for the LONG and two for the SHORT: skipped settings must still use up their
    // width, or each later setting would be read from the wrong place.
    EXPECT_EQ(x.file.readOffset, 6u);
    x.writing();
    x.file.bytes.clear();
    x.t.Process_Parameter("LONG", "NO_SUCH_SETTING", &x.bits, 0, 4, kAll);
    x.t.Process_Parameter("CHAR", "PLC_VALID", &x.text, 1, kSpareIndex, kAll);
    // Four zeros for the LONG and sixteen for the CHAR make up the twenty.
    EXPECT_EQ(x.file.bytes, std::vector<uint8_t>(20, 0));

    // A system setting handed over for a group: told, and the reading stays aligned.
    x.reading({0x00, 0x07, 0x01, 0x2C});
    // Group 3 does not apply to this setting, so the 7 is dropped. Its two bytes are used up all
    // the same, and the next call finds 0x012C, which is 300.
    x.t.Process_Parameter("SHORT", "CT_RATIO", &x.word, 3, 0, kAll);
    EXPECT_EQ(x.told.back().text, "Warning: The parameter name CT_RATIO is not valid.");
    EXPECT_EQ(x.told.back().icon, common::Icon::Exclamation);
    x.t.Process_Parameter("SHORT", "CT_RATIO", &x.word, 0, x.index(Setting::CT_RATIO), kAll);
    EXPECT_EQ(x.entry(Setting::CT_RATIO).values[0], ParamValue(int16_t{300}));

    // An index outside the table is refused, also for a value absent from the file.
    for (const int16_t bad : {int16_t{-1}, int16_t{381}}) {
        x.reading({0, 1});
        try {
            // The mask marks the value absent, so the index has to be checked before the mask can
            // end the call early.
            x.t.Process_Parameter("SHORT", "CT_RATIO", &x.word, 0, bad, "0000000000");
            ADD_FAILURE() << bad;
        } catch (const common::RuntimeException& e) {
            EXPECT_EQ(e.error().number, common::err::SubscriptOutOfRange);
        }
    }

    // Group numbers outside 0-8 are refused.
    x.reading({0, 1});
    // Two bytes are on hand for the SHORT, so it is the group number 9 that causes the refusal and
    // not a short file.
    EXPECT_THROW(
        x.t.Process_Parameter("SHORT", "CT_RATIO", &x.word, 9, x.index(Setting::CT_RATIO), kAll),
        common::RuntimeException);
}

TEST(SettingTransfer, InputInverterWordLivesInTheGroupImage)
{
    Transfer x;
    const int16_t inv = x.index(Setting::BINARY_INPUT_INV);
    auto& image = x.m.slot().image.groups[2];
    x.reading({0x08, 0x01});
    // The image word itself is handed over as the field, so reading fills it directly.
    x.t.Process_Parameter("SHORT", "BINARY_INPUT_INV", &image.inputInverter, 2, inv, kAll);
    EXPECT_EQ(image.inputInverter, 0x0801);
    // The table keeps no copy of the word: its value stays empty, and only the set count shows
    // that the setting was read.
    EXPECT_EQ(x.m.model.entry(inv).values[2], ParamValue());
    EXPECT_EQ(x.m.model.entry(inv).setCounts[2], 1);

    x.writing();
    x.file.bytes.clear();
    x.t.Process_Parameter("SHORT", "BINARY_INPUT_INV", &image.inputInverter, 2, inv, kAll);
    EXPECT_EQ(x.file.bytes, (std::vector<uint8_t>{0x08, 0x01}));
    // Saving must leave the image word as it was, since it is the one place where the value lives.
    EXPECT_EQ(image.inputInverter, 0x0801);
}

TEST(SettingTransfer, EnumWords)
{
    std::vector<common::MessageRequest> told;
    EXPECT_EQ(Get_Enum_Word(0, "DISABLE ENABLE ", told), "DISABLE");
    EXPECT_EQ(Get_Enum_Word(1, "DISABLE ENABLE ", told), "ENABLE");
    EXPECT_EQ(Get_Enum_Word(2, "DISABLE ENABLE ", told), "INVALID_INDEX(2)");
    // A leading blank in the list does not count as an empty first word, so position 0 is still
    // 2400.
    EXPECT_EQ(Get_Enum_Word(0, " 2400 9600 ", told), "2400");
    EXPECT_EQ(Get_Enum_Word(-1, " 2400 9600 ", told), "INVALID_INDEX(-1)");
    // Positions outside the list are answered with a text alone; a message is added for an empty
    // list.
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(Get_Enum_Word(0, "", told), "Error");
    EXPECT_EQ(told.back().text, "Not an enumerated parameter.");

    // PH-GND is the start of this word but must not match it, so the result is 1 and not 0.
    EXPECT_EQ(Find_Enum_Word_Index(std::string("PH-GND/PH-PH"), "PH-GND PH-GND/PH-PH ALL_FAULTS "),
              1);
    // 200 occurs inside 1200 but is not a word of the list, so nothing is found.
    EXPECT_EQ(Find_Enum_Word_Index(200.0, " 300 1200 2400 "), std::nullopt);
    // The number in the brackets is returned even though the list has just two words, which lets
    // an invalid position be saved as it was read.
    EXPECT_EQ(Find_Enum_Word_Index(std::string("INVALID_INDEX(12)"), "A B "), 12);
    EXPECT_EQ(Find_Enum_Word_Index(std::string("INVALID_INDEX(x)"), "A B "), std::nullopt);
    EXPECT_EQ(Find_Enum_Word_Index(std::string(""), "A B "), std::nullopt);
}
