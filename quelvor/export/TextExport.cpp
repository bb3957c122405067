#include "quelvor/export/TextExport.h"

#include "common/NumberFormat.h"
#include "common/RuntimeError.h"
#include "common/TextCodec.h"

#include <array>
#include <span>
#include <vector>

namespace quelvor::exporting {

using quelvor::record::RecordState;

namespace {
constexpr const char* kSource = "Quelvor32";
constexpr size_t kStop = 15;

// One line of fields at tab stops; a field that runs past the next stop
// sends that stop's field to the next line.
class TabLine
{
public:
    void field(std::string_view text)
    {
        line_ += text;
        column_ += text.size();
    }
    // To 1-based column `stop`.
    void moveTo(size_t stop)
    {
        if (column_ > stop - 1) {
            line_ += "\r\n";
            column_ = 0;
        }
        line_.append(stop - 1 - column_, ' ');
        column_ = stop - 1;
    }
    void end(common::AtomicFileWriter& out)
    {
        line_ += "\r\n";
        out.append(line_);
        line_.clear();
        column_ = 0;
    }

private:
    std::string line_;
    size_t column_ = 0; // characters since the line's start
};

std::span<const float> checkedRow(const quelvor::record::Matrix<float>& m, int row, int samples)
{
    const std::span<const float> r = m.row(row);
    if (samples > 0 && r.size() <= static_cast<size_t>(samples))
        throw common::RuntimeException(
            common::runtimeError(common::err::SubscriptOutOfRange, kSource));
    return r;
}
} // namespace

void Write_Text_Table(common::AtomicFileWriter& out, const RecordState& state)
{
    const auto& r = state.OscFile[0];
    const int samples = state.SampleCount < 0 ? 0 : state.SampleCount;
    const auto name = [&](int c) {
        return common::utf8ToCp1252(state.AnalogChannelNames[static_cast<size_t>(c)]);
    };
    TabLine line;
    if (r.FileType == "KRV") {
        static constexpr int kChannels[7] = {6, 7, 8, 0, 1, 2, 3};
        static constexpr int kPhasors[14] = {8, 9, 10, 11, 12, 13, 0, 1, 2, 3, 4, 5, 6, 7};
        static constexpr const char* kPhasorNames[14] = {
            "Va_re", "Va_im", "Vb_re", "Vb_im", "Vc_re", "Vc_im", "Ia_re",
            "Ia_im", "Ib_re", "Ib_im", "Ic_re", "Ic_im", "Ip_re", "Ip_im"};
        std::vector<std::string> header;
        std::vector<std::span<const float>> rows;
        for (int c : kChannels) {
            header.push_back(name(c));
            rows.push_back(checkedRow(r.AnalogSamples, c, samples));
        }
        for (int k = 0; k < 14; ++k) {
            header.push_back(kPhasorNames[k]);
            rows.push_back(checkedRow(r.RelayPhasorSamples, kPhasors[k], samples));
        }
        for (int s = 0; s <= samples; ++s) {
            for (size_t k = 0; k < 21; ++k) {
                if (k > 0)
                    line.moveTo(kStop * k);
                line.field(s == 0 ? header[k] : common::printText(rows[k][static_cast<size_t>(s)]));
            }
            line.end(out);
        }
        return;
    }
    std::vector<std::span<const float>> rows;
    for (int c = 0; c < 20; ++c)
        rows.push_back(checkedRow(r.AnalogSamples, c, samples));
    for (int s = 0; s <= samples; ++s) {
        for (size_t k = 0; k < 20; ++k) {
            line.field(s == 0 ? name(static_cast<int>(k))
                              : common::printText(rows[k][static_cast<size_t>(s)]));
            line.moveTo(kStop * (k + 1));
        }
        line.field(" ");
        line.end(out);
    }
}

void Write_Text_File(const std::string& path, const RecordState& state)
{
    common::AtomicFileWriter out(path, kSource);
    Write_Text_Table(out, state);
    out.commit();
}

} // namespace quelvor::exporting
