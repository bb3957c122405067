#include "dandrix/checking/ParamErrorReport.h"

#include "common/NumberFormat.h"
#include "common/TextCodec.h"
#include "dandrix/model/ParamValue.h"

#include <algorithm>

namespace dandrix::checking {

namespace {

constexpr double kScaleLeft = -10;
constexpr double kScaleTop = -1800;
constexpr double kScaleWidth = 85;
constexpr double kScaleHeight = 12000;
constexpr double kFirstLineY = 0;

struct KindTexts
{
    const char* first;
    const char* second;
    const char* joint;
};

constexpr KindTexts kKinds[] = {
    {"The Minimum value was below the lower limit.", "It has been changed to the minimum value.",
     "  "},
    {"The Maximum value was greater than the upper limit.",
     "It has been changed to the maximum value.", "  "},
    {"The value used a higher precision number than what is allowed.",
     "The value has been rounded up to the nearest allowed precision.", " "},
    {"The value did not correspond to a valid option.", "The value was set to the default value.",
     "  "},
};

const KindTexts* kindTexts(int16_t kind)
{
    return kind >= 0 && kind < 4 ? &kKinds[kind] : nullptr;
}

// The first `width` characters, then blanks to `width` by their trimmed length.
std::string padded(const std::string& text, std::size_t width)
{
    const std::string head = common::utf8Left(text, width);
    const std::size_t used = common::utf8Length(common::trimBlanks(head));
    return head + std::string(width - std::min(used, width), ' ');
}

// Prints line by line, starting a new page where a line would pass the bottom.
class ReportPrinter
{
public:
    ReportPrinter(common::DrawingSurface& surface, const std::function<bool()>& newPage)
        : s_(surface), newPage_(newPage)
    {
    }

    bool ok() const { return ok_; }

    void blank()
    {
        if (room())
            s_.newLine();
    }
    void field(int column, const std::string& text, bool endsLine)
    {
        if (!ok_)
            return;
        s_.tab(column);
        if (!room())
            return;
        if (endsLine)
            s_.print(text);
        else
            s_.printInline(text);
    }

private:
    bool room()
    {
        if (!ok_)
            return false;
        if (s_.currentY() + s_.textHeight() <= kScaleTop + kScaleHeight)
            return true;
        const double x = s_.currentX();
        if (!newPage_()) {
            ok_ = false;
            return false;
        }
        s_.moveTo(x, kFirstLineY);
        return true;
    }

    common::DrawingSurface& s_;
    const std::function<bool()>& newPage_;
    bool ok_ = true;
};

} // namespace

std::string paramErrorReportCaption(const std::string& displayName)
{
    return "Parameter Error and Correction Report for file:  " + displayName;
}

std::string paramErrorListLine(const ParamErrorRecord& record)
{
    return std::to_string(record.group) + "       " + padded(record.name, 30) +
           padded(model::valueText(record.initial), 18) + model::valueText(record.corrected);
}

std::optional<std::string> correctionDescription(int16_t kind)
{
    const KindTexts* k = kindTexts(kind);
    if (!k)
        return std::nullopt;
    return std::string(k->first) + k->joint + k->second;
}

std::array<std::string, 2> correctionPrintedLines(int16_t kind)
{
    const KindTexts* k = kindTexts(kind);
    if (!k)
        return {};
    return {k->first, k->second};
}

bool printParamErrorReport(common::DrawingSurface& surface, const CheckingState& state,
                           const std::string& displayName, const std::function<bool()>& newPage)
{
    surface.setScale(kScaleLeft, kScaleTop, kScaleWidth, kScaleHeight);
    surface.moveTo(kScaleLeft, kFirstLineY);
    ReportPrinter p(surface, newPage);
    p.blank();
    p.field(1, paramErrorReportCaption(displayName), true);
    p.blank();
    p.blank();
    p.field(1, "Group", false);
    p.field(8, "Name", false);
    p.field(33, "Initial Value", false);
    p.field(53, "Corrected Value", true);
    p.field(1, std::string(84, '-'), true);
    const int count =
        std::clamp<int>(state.ParamErrorCount, 0, static_cast<int>(state.ParamErrorList.size()));
    for (int i = 0; i < count && p.ok(); ++i) {
        const ParamErrorRecord& r = state.ParamErrorList[static_cast<std::size_t>(i)];
        p.field(1, common::printText(r.group), false);
        p.field(8, r.name, false);
        p.field(33, model::valuePrintText(r.initial), false);
        p.field(53, model::valuePrintText(r.corrected), true);
        p.field(8, "Problem Description and corrective action:", true);
        const auto lines = correctionPrintedLines(r.kind);
        p.field(8, lines[0], true);
        p.field(8, lines[1], true);
        p.blank();
    }
    return p.ok();
}

} // namespace dandrix::checking
