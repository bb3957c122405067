#include "quelvor/display/PlotComposer.h"

#include "quelvor/display/AnalogLayouts.h"
#include "quelvor/display/ChannelRows.h"
#include "quelvor/display/PlotFigure.h"
#include "quelvor/display/PlotGeometry.h"
#include "quelvor/display/PlotTextFit.h"
#include "quelvor/display/TimeScales.h"
#include "quelvor/record/RecordModel.h"

#include "common/NumberFormat.h"
#include "common/RuntimeError.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

namespace quelvor::display {

using common::DrawingSurface;
using common::RuntimeException;

namespace {

double single(double v)
{
    return static_cast<double>(static_cast<float>(v));
}

[[noreturn]] void fail(int number)
{
    throw RuntimeException(common::runtimeError(number));
}

// One statement of the pass: once failures are to be skipped, a failing one
// is left out and the pass goes on with the next.
template <typename F>
void step(bool resumeNext, F&& f)
{
    if (!resumeNext) {
        f();
        return;
    }
    try {
        f();
    } catch (const RuntimeException&) {
    }
}

// Sets a picture's scale to its pixels while it lives, then back as it was.
class PixelScale
{
public:
    explicit PixelScale(DrawingSurface& P)
        : P_(P), mode_(P.scaleMode()), left_(P.scaleLeft()), top_(P.scaleTop()),
          width_(P.scaleWidth()), height_(P.scaleHeight()), x_(P.currentX()), y_(P.currentY())
    {
        P_.setScaleMode(common::ScaleMode::Pixels);
    }
    ~PixelScale()
    {
        if (mode_ == common::ScaleMode::User)
            P_.setScale(left_, top_, width_, height_);
        else
            P_.setScaleMode(mode_);
        P_.moveTo(x_, y_);
    }
    PixelScale(const PixelScale&) = delete;
    PixelScale& operator=(const PixelScale&) = delete;

private:
    DrawingSurface& P_;
    common::ScaleMode mode_;
    double left_, top_, width_, height_, x_, y_;
};

// A Standard figure's names as drawLayout() prints them, whole in P's
// font within [left, right) and the figure's height [roomTop, roomBottom].
bool standardLabelFits(const DrawingSurface& P, const AnalogRowNames& names, double left,
                       double right, double roomTop, double roomBottom)
{
    if (P.textHeight() > roomBottom - roomTop)
        return false;
    if (names.secondary.empty())
        return labelFits(P, names.reference, left, right, roomTop, roomBottom);
    std::vector<LabelPart> parts;
    if (!names.reference.empty())
        parts.push_back({names.reference, common::Color::black()});
    parts.push_back({names.secondary, common::Color::black()});
    return labelPartsFit(P, parts, left, right, roomTop, roomBottom);
}

} // namespace

PlotComposer::PlotComposer(const record::RecordState& record, DisplayState& display,
                           const AnalogSetupChoices& setup, const PlotOptions& options,
                           PlotPictures pictures, PlotHost& host, common::DialogService& dialogs)
    : record_(record), display_(display), setup_(setup), options_(options), pictures_(pictures),
      host_(host), dialogs_(dialogs), tracePlotter_(record, options, cache_)
{
}

DrawingSurface& PlotComposer::PicturePlot(int index) const
{
    if (index == 0)
        return *pictures_.analog;
    if (index == 1)
        return *pictures_.digital;
    fail(common::err::SubscriptOutOfRange);
}

void PlotComposer::setRendering(TraceRendering rendering)
{
    rendering_ = rendering;
    tracePlotter_.setRendering(rendering);
}

void PlotComposer::runPlotPass()
{
    // 0. Summaries of samples that a commit has replaced are dropped.
    if (record_.SamplesGeneration != samplesGeneration_) {
        cache_.invalidate();
        samplesGeneration_ = record_.SamplesGeneration;
    }
    // 1-2. Banner and tip away; a window of one sample or less is refused.
    host_.hideBanner();
    host_.Hide_Popup_Tip();
    if (display_.PlotEndSample <= display_.PlotStartSample) {
        dialogs_.message("Plot range input incorrect. Check REPLOT", common::Buttons::Ok,
                         common::Icon::Exclamation, "Plot Data Error");
        return;
    }
    host_.setBusy(true);

    // The grouped layouts always draw on the analog picture, so that is the
    // picture this pass clears and scales, whichever was active.
    if (!setup_.Option1 && (setup_.Option2 || setup_.Option3))
        display_.ActivePlotPicture = 0;

    // 4-7. Horizontal window of both pictures; vertical window of the active
    // one; the time scale spans 0 to 400 under the same times.
    const double tStart = record::sampleAt(record_.SampleTimeAxis, display_.PlotStartSample);
    const double tEnd = record::sampleAt(record_.SampleTimeAxis, display_.PlotEndSample);
    // Both pictures and the time scale share one window: its label room is
    // what the analog figures' names need, whichever picture this pass draws.
    const HorizontalWindow window = plotHorizontalWindow(
        tStart, tEnd, setup_.Option1 && pictures_.analog != nullptr ? standardLabelShare() : 0.1);
    const bool analogPass = display_.ActivePlotPicture == 0;
    DrawingSurface& P = PicturePlot(display_.ActivePlotPicture);
    DrawingSurface& scale = *pictures_.timeScale;
    const int16_t passPicture = display_.ActivePlotPicture;
    P.cls();
    if (hooks_.pictureCleared)
        hooks_.pictureCleared(passPicture);
    P.setDrawWidth(1);
    P.setScaleLeft(single(window.xLeft));
    P.setScaleWidth(single(window.xWidth));
    if (P.widthTwips() == 0)
        fail(common::err::DivisionByZero);
    const double ratio = scale.widthTwips() / P.widthTwips();
    if (analogPass) {
        if (!options_.mnuShowDigitalPlots)
            host_.setAnalogScrollToMinimum();
        P.setScaleTop(host_.analogScrollValue());
        if (P.scaleHeight() != 0)
            P.setScaleHeight(
                single(display_.Layout.AnalogAreaFraction * display_.Layout.AnalogCanvasHeight));
    } else {
        P.setScaleTop(host_.digitalScrollValue());
        if (P.scaleHeight() != 0)
            P.setScaleHeight(single(display_.Layout.DigitalAreaFraction *
                                    display_.Layout.AnalogCanvasHeight / 2));
    }
    scale.cls();
    scale.setScaleTop(0);
    scale.setScaleHeight(400);
    scale.setScaleLeft(single(window.xLeft));
    scale.setScaleWidth(single(window.xWidth * ratio));

    // 8. Counts.
    display_.AnalogPlotCount = countTickedAnalogBoxes(setup_);
    display_.DigitalTraceCount = countDisplayedDigitalBits(record_);

    // 9. The analog figures.
    bool resumeNext = false;
    auto setCommonValues = [&](const AnalogLayoutPlan& plan, const DrawingSurface& picture) {
        display_.PlotTop = 0;
        display_.PlotRange = {display_.PlotStartSample, display_.PlotEndSample, 1};
        display_.LabelLeft = static_cast<float>(picture.scaleLeft());
        display_.NotesColumnX = plan.NotesColumnX;
        display_.DigitalRowHeight = plan.DigitalRowHeight;
    };
    if (setup_.Option1) {
        const LayoutFrame frame{tStart, tEnd, P.scaleHeight(), analogPass};
        const AnalogLayoutPlan plan = planStandardLayout(display_, record_, setup_, frame);
        setCommonValues(plan, P);
        if (hooks_.digitalScrollRange)
            hooks_.digitalScrollRange();
        if (analogPass && plan.AnalogPlotCount != 0) {
            display_.AnalogPlotHeight = plan.AnalogPlotHeight;
            host_.setAnalogScrollBar(options_.mnuShowDigitalPlots,
                                     common::toInteger16(plan.AnalogPlotHeight));
            display_.VoltageGain = plan.VoltageGain;
            display_.CurrentGain = plan.CurrentGain;
            P.setDrawMode(common::DrawMode::CopyPen);
            drawLayout(P, plan, tStart, tEnd, true, resumeNext);
        }
    }
    auto groupedLayout = [&](auto planLayout) {
        display_.ActivePlotPicture = 0;
        display_.PlotRedrawPending = false;
        DrawingSurface& analog = *pictures_.analog;
        const LayoutFrame frame{tStart, tEnd, analog.scaleHeight(), true};
        const AnalogLayoutPlan plan = planLayout(display_, record_, setup_, frame);
        display_.AnalogPlotCount = plan.AnalogPlotCount;
        display_.AnalogPlotHeight = plan.AnalogPlotHeight;
        display_.VoltageGain = plan.VoltageGain;
        display_.CurrentGain = plan.CurrentGain;
        setCommonValues(plan, analog);
        drawLayout(analog, plan, tStart, tEnd, false, resumeNext);
    };
    if (setup_.Option2)
        groupedLayout(planVoltsAmpsLayout);
    if (setup_.Option3)
        groupedLayout(planPhaseLayout);

    // 10-12. Black for the text column; the time scale.
    step(resumeNext, [&] { P.setForeColor(common::Color::black()); });
    step(resumeNext, [&] {
        if (setup_.MSOption)
            Draw_Time_Scale_Ms(scale, record_, display_);
        else
            Draw_Time_Scale(scale, record_, display_);
    });
    step(resumeNext, [&] {
        display_.PlotTop = 3 * display_.DigitalRowHeight;
        scale.setDrawWidth(2);
    });

    // 13-14. Digital rows or the text column.
    if (display_.ActivePlotPicture == 1 && hooks_.digitalRows)
        step(resumeNext, [&] { hooks_.digitalRows(); });
    if (display_.ActivePlotPicture == 0 && hooks_.textColumn)
        step(resumeNext, [&] { hooks_.textColumn(); });

    // 15. Buttons, pointer, readout.
    step(resumeNext, [&] { host_.enablePlotButtons(); });
    step(resumeNext, [&] { host_.setBusy(false); });
    step(resumeNext, [&] { host_.Show_Plot_Time_Range(); });
    step(resumeNext, [&] { P.setDrawWidth(1); });
    // What lies over the plot comes last, so that taking it away restores
    // everything the pass drew.
    if (setup_.Option1 && display_.CursorTrace != -1 && passPicture == 0 &&
        display_.ActivePlotPicture == 0 && hooks_.cursorFrame)
        step(resumeNext,
             [&] { hooks_.cursorFrame(display_.CursorPlotPosition, display_.CursorFrameColor); });
    if (hooks_.pictureDrawn)
        step(resumeNext, [&] { hooks_.pictureDrawn(passPicture); });

    // 16. The other picture, once.
    step(resumeNext, [&] {
        if (options_.mnuShowDigitalPlots && display_.PlotRedrawPending) {
            display_.PlotRedrawPending = false;
            display_.ActivePlotPicture = display_.ActivePlotPicture == 0 ? 1 : 0;
            runPlotPass();
        }
    });
}

double PlotComposer::standardLabelShare()
{
    DrawingSurface& P = *pictures_.analog;
    const double pictureWidth = P.deviceWidth();
    std::vector<AnalogRowNames> labels;
    std::size_t j = 0;
    for (int i = 0; i < 20; ++i) {
        if (setup_.AnalogCheckBox[static_cast<std::size_t>(i)] == 0)
            continue;
        const int channel = j < record_.AnalogPlotList.size() ? record_.AnalogPlotList[j] : -1;
        ++j;
        if (channel >= 0 && channel < record::kAnalogChannels)
            labels.push_back(analogRowNames(record_, channel));
    }
    const double fraction = display_.Layout.AnalogAreaFraction;
    const int figures = countTickedAnalogBoxes(setup_);
    if (labels.empty() || figures <= 0 || !(fraction > 0) || P.deviceHeight() <= 0 ||
        !(pictureWidth > 0))
        return labelShareFor(0, pictureWidth);
    // Measured in pixels, whatever scale the picture was left with.
    const PixelScale pixels(P);
    // A figure is 0.99 of the canvas over the figures; the picture shows
    // AnalogAreaFraction of the canvas. Half a pixel spare for rounding,
    // each way.
    const double room = 0.99 * P.deviceHeight() / (fraction * figures) - 0.5;
    const double most = widestLabelPixels(pictureWidth);
    // Names that even the most room does not hold at this size print smaller
    // in their own row: they ask no room of the others.
    auto fitIn = [&](double width) {
        return std::all_of(labels.begin(), labels.end(), [&](const AnalogRowNames& names) {
            return standardLabelFits(P, names, 0, width + 0.5, 0, room) ||
                   !standardLabelFits(P, names, 0, most + 0.5, 0, room);
        });
    };
    std::vector<std::vector<std::string_view>> words;
    for (const AnalogRowNames& names : labels)
        for (const std::string* name : {&names.reference, &names.secondary}) {
            words.emplace_back();
            const std::string_view text = *name;
            for (std::size_t at = 0; at < text.size();) {
                const std::size_t start = text.find_first_not_of(' ', at);
                if (start == std::string_view::npos)
                    break;
                const std::size_t end = std::min(text.find(' ', start), text.size());
                words.back().push_back(text.substr(start, end - start));
                at = end;
            }
        }
    // The narrowest room in which every label fits, from the widest word to
    // the widest a line of the labels may take: a run of a name's words, or
    // two names side by side. A wider room never takes more lines.
    auto narrowestRoom = [&](double widestWord) -> std::optional<double> {
        if (fitIn(widestWord))
            return widestWord;
        std::vector<double> widths;
        for (const auto& name : words)
            for (std::size_t a = 0; a < name.size(); ++a) {
                std::string line(name[a]);
                for (std::size_t b = a + 1; b < name.size(); ++b) {
                    line += " " + std::string(name[b]);
                    widths.push_back(P.textWidth(line));
                }
            }
        for (const AnalogRowNames& names : labels)
            if (!names.reference.empty() && !names.secondary.empty())
                widths.push_back(P.textWidth(names.reference) + P.textWidth(" ") +
                                 P.textWidth(names.secondary));
        std::erase_if(widths, [&](double w) { return w <= widestWord || w > most; });
        std::sort(widths.begin(), widths.end());
        if (widths.empty() || !fitIn(widths.back()))
            return std::nullopt;
        return *std::partition_point(widths.begin(), widths.end(),
                                     [&](double w) { return !fitIn(w); });
    };
    const common::FontSpec font = P.font();
    double size = font.size, widestWord = 0;
    std::optional<double> share;
    for (;;) {
        // A long word wider than the most room a label gets fills lines of
        // its own there, broken between its letters.
        widestWord = 0;
        for (const auto& name : words)
            for (const std::string_view word : name)
                widestWord = std::max(widestWord, breaksWhereTooWide(word)
                                                      ? std::min(P.textWidth(word), most)
                                                      : P.textWidth(word));
        if (widestWord <= most) {
            if (const auto width = narrowestRoom(widestWord)) {
                share = labelShareFor(*width, pictureWidth);
                break;
            }
        }
        // The surface rounds a size to what its device shows: step the size asked.
        if (size - 0.5 < kSmallestPlotTextPoints)
            break;
        size -= 0.5;
        P.setFontSize(size);
    }
    if (!(P.font() == font))
        P.setFont(font);
    return share ? *share : labelShareFor(widestWord, pictureWidth);
}

void PlotComposer::drawLayout(DrawingSurface& P, const AnalogLayoutPlan& plan, double tStart,
                              double tEnd, bool labelsStartSkipping, bool& resumeNext)
{
    const SampleRange range = display_.PlotRange;
    std::vector<AnalogTracePlotter::PlannedTrace> planned;
    for (const AnalogLayoutPlan::Figure& figure : plan.figures)
        for (const AnalogLayoutPlan::Trace& trace : figure.traces)
            if (trace.channelKnown)
                planned.push_back({trace.channel, trace.recordGains, figure.top,
                                   plan.AnalogPlotHeight, trace.recordsDrawn});
    tracePlotter_.prepareTraces(P, planned, range.first, range.last, range.step);
    // Labels end before the rulers' zero ticks (two fiftieths of the span
    // left of tStart): a long name wraps or prints smaller, not under them.
    const double labelRight = pixelsBefore(P, tStart - 2 * (tEnd - tStart) / 50, 2);
    // Each row's names print in the picture's font where its figure holds
    // them, else as large as it does: one row too low for its names leaves
    // the others' as they are.
    const common::FontSpec font = P.font();
    // Two records that name a channel otherwise: both names, each in its
    // record's colour.
    auto namesOf = [](const AnalogLayoutPlan::Trace& trace) {
        std::vector<LabelPart> parts;
        if (!trace.label.empty())
            parts.push_back({trace.label, trace.nameColors[0]});
        parts.push_back({trace.secondaryLabel, trace.nameColors[1]});
        return parts;
    };
    auto labelSize = [&](const AnalogLayoutPlan::Trace& trace) {
        return sharedFitSize(P, [&] {
            // A Standard figure's names stand within its height too.
            return labelsStartSkipping
                       ? standardLabelFits(P, {trace.label, trace.secondaryLabel},
                                           display_.LabelLeft, labelRight, trace.labelRoomTop,
                                           trace.labelRoomBottom)
                   : trace.secondaryLabel.empty()
                       ? labelFits(P, trace.label, display_.LabelLeft, labelRight,
                                   trace.labelRoomTop, trace.labelRoomBottom)
                       : labelPartsFit(P, namesOf(trace), display_.LabelLeft, labelRight,
                                       trace.labelRoomTop, trace.labelRoomBottom);
        });
    };
    for (const AnalogLayoutPlan::Figure& figure : plan.figures) {
        display_.PlotTop = figure.top;
        step(resumeNext, [&] {
            if (figure.frameColor)
                P.setForeColor(*figure.frameColor);
            // The Standard layout looks up the channel's unit first.
            if (!figure.traces.empty() && !figure.traces.front().channelKnown)
                fail(common::err::SubscriptOutOfRange);
            Draw_Plot_Figure(P, tStart, tEnd, figure.gain, figure.top, plan.AnalogPlotHeight);
        });
        for (const AnalogLayoutPlan::Trace& trace : figure.traces) {
            step(resumeNext, [&] {
                if (trace.labelColor)
                    P.setForeColor(*trace.labelColor);
                tracePlotter_.Plot_Analog_Trace(P, trace.channel, trace.recordGains, figure.top,
                                                plan.AnalogPlotHeight, range.first, range.last,
                                                range.step, trace.recordsDrawn);
            });
            // A label that cannot be printed (no such channel) and every
            // failing step after it are left out.
            if (labelsStartSkipping)
                resumeNext = true;
            step(resumeNext, [&] {
                P.moveTo(display_.LabelLeft, trace.labelY);
                if (!trace.channelKnown)
                    fail(common::err::SubscriptOutOfRange);
                if (const double size = labelSize(trace); size != font.size)
                    P.setFontSize(size);
                if (trace.secondaryLabel.empty())
                    printLabelWithin(P, trace.label, display_.LabelLeft, trace.labelY, labelRight,
                                     trace.labelRoomTop, trace.labelRoomBottom);
                else
                    printLabelPartsWithin(P, namesOf(trace), display_.LabelLeft, trace.labelY,
                                          labelRight, trace.labelRoomTop, trace.labelRoomBottom);
                if (!(P.font() == font))
                    P.setFont(font);
            });
        }
        display_.PlotTop = figure.top + plan.AnalogPlotHeight;
    }
}

} // namespace quelvor::display
