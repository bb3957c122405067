/*
 * Opens a COMTRADE record by finding its two files, reading the configuration and then the
 * samples, and filling the table slot with names and time stamps. The configuration has to come
 * first, because the data kind it declares selects the ASCII or the binary reader. Each step stops
 * the chain on failure, and Open_COMTRADE_File turns that into the refused flag on the returned
 * record.
 */
#include "quelvor/record/ComtradeRecordReader.h"

#include "common/FileIo.h"
#include "common/ModUtilLib.h"
#include "common/TextCodec.h"
#include "quelvor/record/ComtradeConfigReader.h"
#include "quelvor/record/ComtradeDataReader.h"
#include "quelvor/record/SettingsHandOff.h"

#include <new>

namespace quelvor::record {

namespace {
constexpr const char* kSource = "Quelvor32";
constexpr int kOutOfMemory = 7;

bool readRecord(RecordRead& read, const std::string& path)
{
    RecordState& state = read.record;
    std::string extension;
    common::ModUtilLib::Split_File_Path(path, state.DataFileFolder, state.DataFileBaseName,
                                        extension);
    const std::string stem = state.DataFileFolder + state.DataFileBaseName;
    // Returns whether the file exists and puts its real path in found. The message shows the path
    // as it was looked for, with the lower-case extension.
    auto find = [&](const char* extension, const char* what, std::string& found) {
        found = common::findFileIgnoringExtensionCase(stem + extension);
        if (found.empty())
            read.messages.push_back(
                {ReadMessage::Kind::Error, std::string("The COMTRADE ") + what +
                                               " file could not be found at the path:  " + stem +
                                               extension});
        return !found.empty();
    };
    std::string configPath, dataPath;
    // The lookup stops at the first missing file, so a folder with neither file gives one message,
    // about the .cfg.
    if (!find(".cfg", "configuration", configPath) || !find(".dat", "data", dataPath))
        return false;
    if (!Read_COMTRADE_Config(read, configPath))
        return false;

    ComtradeFileSource data(dataPath);
    const bool accepted = state.Comtrade.dataKind() == ComtradeDataKind::Ascii
                              ? Read_COMTRADE_ASCII_Data(read, data)
                              : Read_COMTRADE_Binary_Data(read, data);
    if (!accepted)
        return false;

    OscFileRecord& slot = state.OscFile.at(static_cast<size_t>(read.slot));
    const ComtradeConfig& cfg = state.Comtrade;
    slot.FileName = state.DataFileBaseName + ".dat";
    slot.TriggerTimeText = cfg.TriggerDate + "  -  " + cfg.TriggerTime;
    // An earlier record's text must not stay with this one.
    slot.FirstSampleTimeText = cfg.FirstSampleDate + "  -  " + cfg.FirstSampleTime;
    slot.StationName = fixedName16(cfg.Station);
    // A station name longer than 16 characters runs on into the bay name: with 20 characters, the
    // first 16 go to StationName and the last 4 to BayName. The cut is counted in characters, and
    // size() turns it into the byte offset substr needs.
    slot.BayName = fixedName16(common::utf8Length(cfg.Station) > 16
                                   ? cfg.Station.substr(common::utf8Left(cfg.Station, 16).size())
                                   : std::string());
    slot.LineName = fixedName16(cfg.DeviceId);
    slot.ComtradeChannels = state.ComtradeAnalogChannels;
    slot.ComtradeStation = cfg.Station;
    slot.ComtradeDevice = cfg.DeviceId;
    slot.ComtradeLaterForm = cfg.laterForm();
    slot.ComtradeFloatData = cfg.dataKind() == ComtradeDataKind::Float32;
    return true;
}
} // namespace

RecordRead Open_COMTRADE_File(const std::string& path, RecordRead read)
{
    try {
        if (!readRecord(read, path)) {
            read.refused = true;
            read.record.OpenAborted = -1;
        }
    } catch (const std::bad_alloc&) {
        // Callers handle RuntimeException, so running out of memory is passed on as run-time error
        // 7.
        throw common::RuntimeException(common::runtimeError(kOutOfMemory, kSource));
    }
    return read;
}

} // namespace quelvor::record
