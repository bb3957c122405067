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

bool readRecord(RecordState& state, common::DialogService& dialogs, const std::string& path)
{
    std::string extension;
    common::ModUtilLib::Split_File_Path(path, state.DataFileFolder, state.DataFileBaseName,
                                        extension);
    const std::string stem = state.DataFileFolder + state.DataFileBaseName;
    auto find = [&](const char* extension, const char* what, std::string& found) {
        found = common::findFileIgnoringExtensionCase(stem + extension);
        if (found.empty())
            dialogs.message(std::string("The COMTRADE ") + what +
                                " file could not be found at the path:  " + stem + extension,
                            common::Buttons::Ok, common::Icon::Exclamation);
        return !found.empty();
    };
    std::string configPath, dataPath;
    if (!find(".cfg", "configuration", configPath) || !find(".dat", "data", dataPath))
        return false;
    if (!Read_COMTRADE_Config(state, dialogs, configPath))
        return false;

    ComtradeFileSource data(dataPath);
    const bool read = state.Comtrade.dataKind() == ComtradeDataKind::Ascii
                          ? Read_COMTRADE_ASCII_Data(state, dialogs, data)
                          : Read_COMTRADE_Binary_Data(state, dialogs, data);
    if (!read)
        return false;

    OscFileRecord& slot = state.OscFile.at(static_cast<size_t>(state.ActiveFileIndex));
    const ComtradeConfig& cfg = state.Comtrade;
    slot.FileName = state.DataFileBaseName + ".dat";
    slot.TriggerTimeText = cfg.TriggerDate + "  -  " + cfg.TriggerTime;
    // An earlier record's text must not stay with this one.
    slot.FirstSampleTimeText = cfg.FirstSampleDate + "  -  " + cfg.FirstSampleTime;
    slot.StationName = fixedName16(cfg.Station);
    slot.BayName = fixedName16(common::utf8Length(cfg.Station) > 16
                                   ? cfg.Station.substr(common::utf8Left(cfg.Station, 16).size())
                                   : std::string());
    slot.LineName = fixedName16(cfg.DeviceId);
    return true;
}
} // namespace

void Open_COMTRADE_File(RecordState& state, common::DialogService& dialogs, const std::string& path)
{
    bool read = false;
    try {
        read = readRecord(state, dialogs, path);
    } catch (const std::bad_alloc&) {
        throw common::RuntimeException(common::runtimeError(kOutOfMemory, kSource));
    }
    if (!read)
        state.OpenAborted = -1;
}

void Show_COMTRADE_Channels(RecordState& state, OpenHost& host)
{
    const int analogs = state.Comtrade.AnalogCount;
    for (int c = 0; c < analogs; ++c) {
        host.setAnalogCheckBox(c, 1);
        host.setAnalogCheckBoxEnabled(c, true);
    }
    for (int p = analogs; p <= 11; ++p) {
        host.setAnalogCheckBox(p, 0);
        host.setAnalogCheckBoxVisible(p, false);
    }
    // Ticking the boxes may have moved the list; the record plots in channel order.
    for (size_t i = 0; i < state.AnalogPlotList.size(); ++i)
        state.AnalogPlotList[i] = static_cast<int16_t>(i);
}

} // namespace quelvor::record
