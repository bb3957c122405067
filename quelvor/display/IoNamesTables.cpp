#include "quelvor/display/IoNamesTables.h"

#include "quelvor/record/DigitalTraces.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace quelvor::display {

namespace {

bool isInputs(std::string_view tag)
{
    return tag == "INPUT";
}

} // namespace

IoNamesKind ioNamesKind(std::string_view tag)
{
    if (isInputs(tag))
        return {"Input Names", "Input", 12};
    return {"Output Names", "Output", 18};
}

int ioNamesWindowHeight(int count)
{
    constexpr double kFirstLabelTop = 465;
    constexpr double kRowPitch = 300;
    constexpr double kLabelHeight = 270;
    return static_cast<int>(std::lround(kFirstLabelTop + kRowPitch * count + kLabelHeight + 400));
}

std::vector<std::string> storedIoNames(const record::RecordState& record, std::string_view tag)
{
    const int count = ioNamesKind(tag).count;
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i)
        names.push_back(isInputs(tag) ? record.Settings.InputNames[static_cast<std::size_t>(i)]
                                      : record.Settings.OutputNames[static_cast<std::size_t>(i)]);
    return names;
}

void storeIoNames(record::RecordState& record, std::string_view tag,
                  const std::vector<std::string>& names)
{
    const int count = std::min(ioNamesKind(tag).count, static_cast<int>(names.size()));
    for (int i = 1; i <= count; ++i) {
        const std::string& name = names[static_cast<std::size_t>(i - 1)];
        if (isInputs(tag))
            record.Settings.InputNames[static_cast<std::size_t>(i)] = name;
        else
            record.Settings.OutputNames[static_cast<std::size_t>(i)] = name;
    }
    // Not the open's full rebuild: that would also set the rate and word count
    // of a KRV720 record again, whatever the open record is. Each open
    // record's own table takes them too.
    record::refreshIoTraceNames(record);
}

} // namespace quelvor::display
