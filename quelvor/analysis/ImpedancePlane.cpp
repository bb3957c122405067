#include "quelvor/analysis/ImpedancePlane.h"
#include "quelvor/analysis/ChannelOrder.h"

#include "common/NumberFormat.h"
#include "common/NumberParse.h"
#include "quelvor/analysis/FaultComputation.h"
#include "quelvor/analysis/PageTitle.h"
#include "quelvor/analysis/PhasorMath.h"
#include "quelvor/analysis/SampleReads.h"
#include "quelvor/record/ChannelUnits.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quelvor::analysis {

namespace {

const common::Color kBlue(0, 0, 255);

// Analog channels of the fixed layout and their positions in the relay's
// converter (the skew correction's delays).
constexpr int kChIa = 0, kChIb = 1, kChIc = 2, kChVa = 6, kChVb = 7, kChVc = 8;
constexpr std::array<int, 6> kChannels{kChVa, kChVb, kChVc, kChIa, kChIb, kChIc};
constexpr std::array<double, 6> kSkewPositions{4.0, 5.0, 6.0, 0.0, 1.0, 2.0};

Rectangular minus(const Rectangular& a, const Rectangular& b)
{
    return {a.Re - b.Re, a.Im - b.Im};
}

Rectangular plus(const Rectangular& a, const Rectangular& b)
{
    return {a.Re + b.Re, a.Im + b.Im};
}

double squaredMagnitude(const Rectangular& a)
{
    return a.Re * a.Re + a.Im * a.Im;
}

// The loop impedance of Compute_Fault_Info in impedance mode for runs of
// samples whose cycles lie inside the record, without the report's work:
// each cycle's six phase phasors come from one table of the window's sines
// and cosines, summed in the same order as Compute_Phasor, and go on in
// rectangular form. Samples it cannot take go to Compute_Fault_Info itself.
class LoopPath
{
public:
    static constexpr int kBlock = 256;

    LoopPath(const record::RecordState& records, const FaultOptions& options, int16_t asked)
        : asked_(asked), rec_(records.OscFile[options.optOsc2Data ? 1 : 0]),
          n_(records.SamplesPerCycle), t0_(rec_.TimeZeroSample),
          ohms_(record::ohmsPerStoredUnit(records.OscFile[options.optOsc2Data ? 1 : 0])),
          prefaultLoad_(options.CheckPFL == 1)
    {
        usable_ = n_ >= 1 && rec_.AnalogSamples.rows() > kChVc && rec_.AnalogSamples.columns() > 0;
        if (!usable_)
            return;
        lastAnalog_ = lastSampleOf(records, rec_, rec_.AnalogSamples.columns());
        const double skew = options.cbxSkewCorrection != 0
                                ? static_cast<double>(records.SystemFrequency) * kSkewSeconds
                                : 0.0;
        for (std::size_t c = 0; c < 6; ++c) {
            cos_[c].resize(static_cast<std::size_t>(n_));
            sin_[c].resize(static_cast<std::size_t>(n_));
            for (int j = 0; j < n_; ++j) {
                // Compute_Phasor's angle, term for term.
                const double theta = (2 * kPi) * (static_cast<double>(j) / static_cast<double>(n_) -
                                                  skew * kSkewPositions[c]);
                cos_[c][static_cast<std::size_t>(j)] = std::cos(theta);
                sin_[c][static_cast<std::size_t>(j)] = std::sin(theta);
            }
            // The angle one term past the window, where a new sample enters.
            const double past = (2 * kPi) * (1.0 - skew * kSkewPositions[c]);
            firstCos_[c / 2][c % 2] = cos_[c][0];
            firstSin_[c / 2][c % 2] = sin_[c][0];
            lastCos_[c / 2][c % 2] = std::cos(past);
            lastSin_[c / 2][c % 2] = std::sin(past);
            rows_[c] = &rec_.AnalogSamples.at(kChannels[c], 0); // rows are contiguous
        }
        const double step = (2 * kPi) * (1.0 / static_cast<double>(n_));
        stepCos_ = std::cos(step);
        stepSin_ = std::sin(step);
        const double k0Angle = (static_cast<double>(rec_.K0Angle) * kPi) / 180.0;
        k0_ = {rec_.K0Magnitude * std::cos(k0Angle), rec_.K0Magnitude * std::sin(k0Angle)};
        prefault_.assign(static_cast<std::size_t>(n_), PrefaultEntry{});
    }

    bool usable() const { return usable_; }

    // The samples from s on that this path computes, at most kBlock: their
    // fault cycles lie inside the record (and the prefault cycles, checked
    // per sample by point()).
    int runFrom(int s, int last) const
    {
        if (!usable_ || s < n_ || s > lastAnalog_)
            return 0;
        return std::min({last, lastAnalog_, s + kBlock - 1}) - s + 1;
    }

    // The fault cycles' phasors of samples s to s + count - 1: the first
    // window's sums from the table, each next one from the last by taking
    // the oldest sample out, the newest in and turning the sum back by one
    // step of the table's angle. A block starts afresh from the table, so
    // rounding cannot gather over a long record. The six channels go two by
    // two, each with its own arithmetic as alone.
    void computeBlock(int s, int count)
    {
        for (std::size_t c = 0; c < 6; ++c) {
            const auto [P, Q] = sums(rows_[c], s, c);
            p_[0][c] = P;
            q_[0][c] = Q;
        }
        const Pair stepCos = {stepCos_, stepCos_}, stepSin = {stepSin_, stepSin_};
        for (int b = 1; b < count; ++b) {
            const auto i = static_cast<std::size_t>(b);
            const int oldest = s - n_ + b;
            for (std::size_t k = 0; k < 6; k += 2) {
                const Pair out = {rows_[k][oldest], rows_[k + 1][oldest]};
                const Pair in = {rows_[k][oldest + n_], rows_[k + 1][oldest + n_]};
                const Pair p = {p_[i - 1][k], p_[i - 1][k + 1]};
                const Pair q = {q_[i - 1][k], q_[i - 1][k + 1]};
                const Pair a = p - out * firstCos_[k / 2] + in * lastCos_[k / 2];
                const Pair d = q - out * firstSin_[k / 2] + in * lastSin_[k / 2];
                const Pair nextP = a * stepCos + d * stepSin;
                const Pair nextQ = d * stepCos - a * stepSin;
                p_[i][k] = nextP[0];
                p_[i][k + 1] = nextP[1];
                q_[i][k] = nextQ[0];
                q_[i][k + 1] = nextQ[1];
            }
        }
        blockStart_ = s;
    }

    // The point of sample s of the last block into out; false when its
    // prefault cycle lies outside the record.
    bool point(int s, ImpedancePoint& out)
    {
        const auto b = static_cast<std::size_t>(s - blockStart_);
        // Members, not locals: zeroing them for every sample would cost more
        // than filling them.
        std::array<Rectangular, 6>& x = x_;
        for (std::size_t c = 0; c < 6; ++c)
            x[c] = rectangular(p_[b][c], -q_[b][c]);
        const Rectangular &va = x[0], &vb = x[1], &vc = x[2], &ia = x[3], &ib = x[4], &ic = x[5];
        const std::array<Rectangular, 3>* pre = &noPrefault_;
        if (prefaultLoad_) {
            pre = prefaultCurrents(s);
            if (pre == nullptr)
                return false;
        }
        const Rectangular i0{(ia.Re + ib.Re + ic.Re) / 3, (ia.Im + ib.Im + ic.Im) / 3};
        const Rectangular dIa = minus(ia, (*pre)[0]), dIb = minus(ib, (*pre)[1]),
                          dIc = minus(ic, (*pre)[2]);
        FaultWorkingValues& w = w_;
        w.DA = squaredMagnitude(minus(dIa, i0));
        w.DB = squaredMagnitude(minus(dIb, i0));
        w.DC = squaredMagnitude(minus(dIc, i0));
        w.DA1 = squaredMagnitude(dIa);
        w.DB1 = squaredMagnitude(dIb);
        w.DC1 = squaredMagnitude(dIc);
        const int type =
            asked_ >= 0 && asked_ < kAutomaticFaultType
                ? asked_
                : automaticFaultTypeIndex(w, [&] { return std::sqrt(squaredMagnitude(i0)); });
        const Rectangular k0i0{k0_.Re * i0.Re - k0_.Im * i0.Im, k0_.Re * i0.Im + k0_.Im * i0.Re};
        Rectangular loopV, loopI;
        switch (type) {
        case 0:
            loopV = va, loopI = plus(ia, k0i0);
            break;
        case 1:
            loopV = vb, loopI = plus(ib, k0i0);
            break;
        case 2:
            loopV = vc, loopI = plus(ic, k0i0);
            break;
        case 4:
        case 7:
            loopV = minus(vb, vc), loopI = minus(ib, ic);
            break;
        case 5:
        case 8:
            loopV = minus(vc, va), loopI = minus(ic, ia);
            break;
        default:
            loopV = minus(va, vb), loopI = minus(ia, ib);
            break;
        }
        // Compute_Loop_Impedance's R and X, in ohms as Compute_Fault_Info
        // gives them, without the distance the plane does not draw.
        loopV = {loopV.Re * ohms_, loopV.Im * ohms_};
        const double currentSquared = loopI.Re * loopI.Re + loopI.Im * loopI.Im;
        if (currentSquared == 0)
            out = {0, 0};
        else
            out = {(loopV.Re * loopI.Re + loopV.Im * loopI.Im) / currentSquared,
                   (loopV.Im * loopI.Re - loopV.Re * loopI.Im) / currentSquared};
        return true;
    }

private:
    struct PrefaultEntry
    {
        int sample = -1;
        std::array<Rectangular, 3> currents{};
    };

    // The cosine and sine sums of channel c's window ending at sample s,
    // term by term in the order of Compute_Phasor.
    std::pair<double, double> sums(const float* row, int s, std::size_t c) const
    {
        double P = 0, Q = 0;
        const float* x = row + (s - (n_ - 1));
        const double* cs = cos_[c].data();
        const double* sn = sin_[c].data();
        for (int j = 0; j < n_; ++j) {
            const double v = x[j];
            Q = Q + v * sn[j];
            P = P + v * cs[j];
        }
        return {P, Q};
    }

    // Compute_Phasor's phasor in rectangular form: its magnitude at its
    // angle, which is a quarter turn when the cosine sum is near zero.
    Rectangular rectangular(double p, double q) const
    {
        const double scale = std::sqrt(2.0) / n_;
        if (std::fabs(p) < 1e-09) {
            const double m = scale * std::sqrt(q * q + p * p);
            return {m * std::cos(kHalfPi), m * std::sin(kHalfPi)};
        }
        return {scale * p, scale * q};
    }

    const std::array<Rectangular, 3>* prefaultCurrents(int s)
    {
        const int end = std::max(prefaultEndSample(s, t0_, n_), n_);
        if (end - (n_ - 1) < 1 || end > lastAnalog_)
            return nullptr;
        PrefaultEntry& e = prefault_[static_cast<std::size_t>(end % n_)];
        if (e.sample != end) {
            e.sample = end;
            for (std::size_t c = 0; c < 3; ++c) {
                const auto [P, Q] = sums(rows_[c + 3], end, c + 3);
                e.currents[c] = rectangular(P, -Q);
            }
        }
        return &e.currents;
    }

    int16_t asked_;
    const record::OscFileRecord& rec_;
    int n_;
    int t0_;
    double ohms_; // ohms per stored volt over stored ampere
    bool prefaultLoad_;
    bool usable_ = false;
    int lastAnalog_ = 0;
    Rectangular k0_;
    std::array<std::vector<double>, 6> cos_, sin_;
    // Two channels' values side by side, for the compiler's paired
    // arithmetic; every element is worked out as a double alone.
    using Pair = double __attribute__((vector_size(16)));
    // The angles where a sample leaves and enters the window, per pair of
    // channels.
    std::array<Pair, 3> firstCos_{}, firstSin_{}, lastCos_{}, lastSin_{};
    double stepCos_ = 1, stepSin_ = 0;
    std::array<const float*, 6> rows_{};
    std::array<std::array<double, 6>, kBlock> p_{}, q_{}; // [sample in block][channel]
    int blockStart_ = 0;
    std::vector<PrefaultEntry> prefault_;
    const std::array<Rectangular, 3> noPrefault_{};
    std::array<Rectangular, 6> x_{};
    FaultWorkingValues w_;
};

} // namespace

std::array<std::string, 11> impedanceFaultTypeList(std::string_view PhaseRotation)
{
    if (PhaseRotation == "ABC")
        return {"AG", "BG", "CG", "AB", "BC", "CA", "ABG", "BCG", "CAG", "ABC", "Auto"};
    return {"AG", "CG", "BG", "CA", "BC", "AB", "CAG", "BCG", "ABG", "ABC", "Auto"};
}

int16_t relaysImpedanceTypeIndex(int32_t FaultTypeCode)
{
    // A negative code would give a negative entry: it asks for no loop.
    if (FaultTypeCode <= 0 || FaultTypeCode > 9)
        return kAutomaticFaultType;
    return static_cast<int16_t>(FaultTypeCode - 1);
}

std::optional<float> impedanceBoxNumber(std::string_view text)
{
    const std::optional<float> v = common::parseSingle(text);
    if (!v || !std::isfinite(*v) || !(*v > 0))
        return std::nullopt;
    return v;
}

std::optional<int16_t> impedanceHalfWidth(float max)
{
    const double r = common::roundHalfEven(static_cast<double>(max));
    if (!(r >= 1) || r > std::numeric_limits<int16_t>::max())
        return std::nullopt;
    return static_cast<int16_t>(r);
}

int gridCircleCount(float max, float spacing)
{
    if (!(spacing > 0) || !(max > 0))
        return 0;
    const float q = max / spacing;
    if (!(q < static_cast<float>(kMaxGridCircles)))
        return kMaxGridCircles;
    return static_cast<int>(std::floor(q));
}

double clipToPlot(double value, double max)
{
    if (std::fabs(value) > std::fabs(max))
        return static_cast<float>(value < 0 ? -std::fabs(max) : std::fabs(max));
    return value;
}

std::optional<std::string> impedancePathProblem(const record::RecordState& records,
                                                const FaultOptions& options)
{
    const int slot = options.optOsc2Data ? 1 : 0;
    const auto& rec = records.OscFile[static_cast<std::size_t>(slot)];
    if (options.cbxUseRelayPhasors == 1 && rec.FileType == "KRV")
        return std::nullopt;
    // The loop reads the three phases only.
    return channelOrderProblem(records, slot, phaseChannels());
}

std::vector<ImpedancePoint> computeImpedancePath(const record::RecordState& records, int first,
                                                 int last, const FaultOptions& options,
                                                 FaultAnalysisState& state,
                                                 common::DialogService& dialogs)
{
    std::vector<ImpedancePoint> path;
    computeImpedancePath(path, records, first, last, options, state, dialogs);
    return path;
}

void computeImpedancePath(std::vector<ImpedancePoint>& path, const record::RecordState& records,
                          int first, int last, const FaultOptions& options,
                          FaultAnalysisState& state, common::DialogService& dialogs)
{
    if (last < first)
        last = first;
    path.clear();
    path.reserve(static_cast<std::size_t>(last - first + 1));
    auto general = [&](int s) {
        Compute_Fault_Info(records, s, options, state, dialogs);
        return ImpedancePoint{state.ImpedanceR, state.ImpedanceX};
    };
    const auto& rec = records.OscFile[options.optOsc2Data ? 1 : 0];
    const bool relayPhasors = options.cbxUseRelayPhasors == 1 && rec.FileType == "KRV";
    // Told once for the path, not at every point.
    if (const auto problem = impedancePathProblem(records, options)) {
        showFaultCalculationStop(dialogs, *problem);
        return;
    }
    if (options.optDualData) {
        // Every call leaves R and X as they are: one gives them all.
        path.assign(static_cast<std::size_t>(last - first + 1), general(last));
        return;
    }
    if (relayPhasors || options.cbxPhasorCorrection != 0) {
        for (int s = first; s <= last; ++s)
            path.push_back(general(s));
        return;
    }
    LoopPath fast(records, options, state.ImpedanceFaultTypeIndex);
    bool lastWasGeneral = false;
    for (int s = first; s <= last;) {
        const int run = fast.runFrom(s, last);
        if (run == 0) {
            path.push_back(general(s));
            lastWasGeneral = true;
            ++s;
            continue;
        }
        fast.computeBlock(s, run);
        // The block's points go in at once: a long record has millions.
        std::array<ImpedancePoint, LoopPath::kBlock> points;
        int k = 0;
        try {
            for (; k < run; ++k, ++s) {
                const bool computed = fast.point(s, points[static_cast<std::size_t>(k)]);
                lastWasGeneral = !computed;
                if (!computed)
                    points[static_cast<std::size_t>(k)] = general(s);
            }
        } catch (...) {
            // The points before a failing computation stay, as they were
            // worked out.
            path.insert(path.end(), points.begin(), points.begin() + k);
            throw;
        }
        path.insert(path.end(), points.begin(), points.begin() + run);
    }
    // The state as the last sample's own computation leaves it.
    if (!lastWasGeneral)
        path.back() = general(last);
}

ImpedancePathKey impedancePathKey(const record::RecordState& records, int first, int last,
                                  const FaultOptions& options, int16_t faultTypeIndex)
{
    ImpedancePathKey k;
    k.samplesGeneration = records.SamplesGeneration;
    k.first = first;
    k.last = last;
    k.faultTypeIndex = faultTypeIndex;
    k.activeFile = options.optOsc2Data ? 1 : 0;
    const auto& rec = records.OscFile[static_cast<std::size_t>(k.activeFile)];
    k.relayPhasors = options.cbxUseRelayPhasors == 1;
    k.prefaultLoad = options.CheckPFL == 1;
    k.skew = options.cbxSkewCorrection != 0;
    k.correction = options.cbxPhasorCorrection != 0;
    k.dual = options.optDualData;
    k.timeZero = {records.OscFile[0].TimeZeroSample, records.OscFile[1].TimeZeroSample};
    k.line = {rec.LineR1PerUnit, rec.LineX1PerUnit, rec.K0Magnitude, rec.K0Angle};
    k.samplesPerCycle = records.SamplesPerCycle;
    k.frequency = records.SystemFrequency;
    k.sampleCount = records.SampleCount;
    return k;
}

// --- Drawing -------------------------------------------------------------------

DrawnPath drawImpedancePath(common::DrawingSurface& s, std::span<const ImpedancePoint> path,
                            const PathStyle& style)
{
    DrawnPath drawn;
    if (path.empty())
        return drawn;
    auto clip = [&](const ImpedancePoint& p) {
        return ImpedancePoint{clipToPlot(p.R, style.maxR), clipToPlot(p.X, style.maxX)};
    };
    auto pixel = [&](const ImpedancePoint& p) {
        return std::pair<long, long>{std::lround(std::floor(s.toDeviceX(p.R))),
                                     std::lround(std::floor(s.toDeviceY(p.X)))};
    };
    const double d = 0.03 * style.maxR, e = 0.03 * style.maxX;
    ImpedancePoint anchor = clip(path[0]);
    auto anchorPixel = pixel(anchor);
    common::Color anchorColor = s.foreColor();
    bool drawnOnce = false; // the first line is always drawn
    ImpedancePoint prev = anchor;
    for (std::size_t i = 1; i < path.size(); ++i) {
        const int sample = style.firstSample + static_cast<int>(i);
        const ImpedancePoint p = clip(path[i]);
        const bool blue =
            style.blueBetweenBars && style.bar1 != 0 && style.bar1 < sample && sample <= style.bar2;
        const common::Color color = blue ? kBlue : s.foreColor();
        const auto at = pixel(p);
        if (!drawnOnce || at != anchorPixel || color != anchorColor) {
            drawnOnce = true;
            s.line(p.R, p.X, anchor.R, anchor.X, color);
            ++drawn.lines;
            anchor = p;
            anchorPixel = at;
            anchorColor = color;
        }
        if (sample == style.bar2 || sample == style.bar1) {
            const bool second = sample == style.bar2;
            if (style.marks) {
                if (second) {
                    s.line(p.R - d, p.X + e, p.R + d, p.X - e, kBlue);
                    s.line(p.R + d, p.X + e, p.R - d, p.X - e, kBlue);
                } else {
                    s.line(p.R - d, p.X, p.R + d, p.X, kBlue);
                    s.line(p.R, p.X + e, p.R, p.X - e, kBlue);
                }
                // The next line starts afresh from this point.
                drawnOnce = false;
            }
            (second ? drawn.bar2 : drawn.bar1) = p;
        }
        prev = p;
    }
    drawn.last = prev;
    return drawn;
}

void drawImpedanceFrame(common::DrawingSurface& s, int16_t halfWidth, float spacing, int gridCount)
{
    const double m = halfWidth;
    s.cls();
    s.setScale(-m, m, 2 * m, -2 * m);
    s.line(-m, 0, m, 0);
    s.line(0, m, 0, -m);
    for (int i = 1; i <= gridCount; ++i)
        s.circle(0, 0, i * static_cast<double>(spacing));
}

// --- Reference circle -----------------------------------------------------------

PolarValue RectToPolar(double R, double X)
{
    PolarValue v;
    v.Magnitude = std::sqrt(R * R + X * X);
    double angle = 0;
    if (v.Magnitude < 0.0001) {
        angle = 0;
    } else if (std::fabs(R) < 0.0001) {
        angle = X < 0 ? kThreeHalvesPi : kHalfPi;
    } else {
        angle = std::atan(X / R);
        if (R < 0)
            angle += kPi;
        if (angle >= kTwoPi)
            angle -= kTwoPi;
        if (angle < 0)
            angle += kTwoPi;
    }
    v.Angle = angle * 180 / kPi;
    return v;
}

ImpedancePoint PolarToRect(double Magnitude, double Angle)
{
    return {static_cast<float>(Magnitude * std::cos(Angle)),
            static_cast<float>(Magnitude * std::sin(Angle))};
}

bool IsNearCirclePoint(ImpedancePoint M, ImpedancePoint P, double scaleWidth)
{
    const float t = 0.01f * static_cast<float>(scaleWidth);
    auto f = [](double v) { return static_cast<float>(v); };
    return f(M.R - t) <= P.R && f(M.R + t) >= P.R && f(M.X - t) <= P.X && f(M.X + t) >= P.X;
}

std::string circleMagnitudeText(double magnitude)
{
    return common::formatNumber(magnitude, "#0.0#");
}

std::string circleAngleText(double degrees)
{
    return common::formatNumber(degrees, "##0.0");
}

ImpedancePoint ReferenceCircle::centre() const
{
    return {CirclePoint1.R - (CirclePoint1.R - CirclePoint2.R) / 2,
            CirclePoint1.X - (CirclePoint1.X - CirclePoint2.X) / 2};
}

double ReferenceCircle::radius() const
{
    const double dr = CirclePoint1.R - CirclePoint2.R, dx = CirclePoint1.X - CirclePoint2.X;
    return std::sqrt(dr * dr + dx * dx) / 2;
}

void drawReferenceCircle(common::DrawingSurface& s, const ReferenceCircle& c)
{
    const double marker = 0.01f * s.scaleWidth();
    if (c.CirclePoint1Set && c.CirclePoint2Set) {
        const ImpedancePoint centre = c.centre();
        s.circle(centre.R, centre.X, c.radius(), kCircleBlue);
    }
    if (c.CirclePoint1Set)
        s.circle(c.CirclePoint1.R, c.CirclePoint1.X, marker, kPoint1Purple);
    if (c.CirclePoint1Set && c.CirclePoint2Set)
        s.circle(c.CirclePoint2.R, c.CirclePoint2.X, marker, kPoint2DarkRed);
}

// --- Printed page -----------------------------------------------------------------

void PrinterCircle(common::DrawingSurface& printer, double CentreR, double CentreX, double Radius,
                   common::Color Colour)
{
    for (int i = 0; i < 360; ++i) {
        const float a = static_cast<float>(i * kPi / 180);
        const float b = static_cast<float>((i + 1) * kPi / 180);
        printer.line(CentreR + Radius * std::cos(a), CentreX + Radius * std::sin(a),
                     CentreR + Radius * std::cos(b), CentreX + Radius * std::sin(b), Colour);
    }
}

void printImpedancePage(common::DrawingSurface& printer, const record::RecordState& records,
                        int activeSlot, const ImpedancePrint& page,
                        std::span<const ImpedancePoint> path)
{
    const common::Color black = common::Color::black();
    // 3-4. Header.
    printer.setForeColor(black);
    printer.setScale(-10, -1800, 85, 12000);
    // 5. The page's shape, which places the plot.
    const double W = std::round(printer.widthTwips());
    const double H = std::round(printer.heightTwips());
    const double ratio = W > 0 ? H / W : 1;
    const double m = page.max;
    const double k = 1.3f;
    // The title above the plot's "X" (1.05 m up, from k m ratio down over
    // 2 k m ratio), before the record's column.
    printer.setFont({"Arial", 14, true});
    printTitleBefore(printer, page.notesTitle, 0, -1200, 43,
                     -1800 + 12000 * (k * ratio - 1.05) / (2 * k * ratio));
    printer.setFontBold(false);
    printer.setFontSize(7);
    const auto& active = records.OscFile[activeSlot == 1 ? 1 : 0];
    printer.moveTo(43, -1200);
    for (const std::string& line : {"File: " + records.OscFile[0].FileName, active.TriggerTimeText,
                                    active.StationName, active.BayName, active.LineName}) {
        printer.setCurrentX(43);
        printer.print(line);
    }
    // The plot's scale: the square in the middle 1/1.3 of the page.
    printer.setScale(-k * m, k * m * ratio, 2 * k * m, -2 * k * m * ratio);
    // 6. Frame and grid.
    printer.line(-m, 0, m, 0);
    printer.line(0, m, 0, -m);
    printer.box(-m, -m, m, m);
    const int grid = gridCircleCount(page.max, page.spacing);
    for (int i = 1; i <= grid; ++i)
        PrinterCircle(printer, 0, 0, i * static_cast<double>(page.spacing), black);
    printer.setFontSize(10);
    printer.moveTo(0, 1.05 * m);
    printer.print("X");
    printer.moveTo(1.02 * m, 0);
    printer.print("R");
    // 7. The path, in black.
    PathStyle style;
    style.maxR = style.maxX = m;
    style.firstSample = page.firstSample;
    style.bar1 = page.bar1;
    style.bar2 = page.bar2;
    style.marks = page.fullRange;
    style.blueBetweenBars = false;
    drawImpedancePath(printer, path, style);
    // 8. Text block.
    printer.setFontSize(8);
    std::vector<std::string> block{"Max. Impedance magnitude = " + page.txtMax + " ohms",
                                   "Grid Lines spaced at increments of " + page.txtGridSpacing +
                                       " ohms.",
                                   "", "Fault Type = " + page.faultType};
    if (page.bar2 != 0 && page.storedBar2) {
        const std::string at = " at sample " + std::to_string(page.bar2);
        block.push_back("R = " + common::formatNumber(page.storedBar2->R, "##0.0000") + at);
        block.push_back("X = " + common::formatNumber(page.storedBar2->X, "##0.0000") + at);
    }
    printer.moveTo(-m, -1.05 * m);
    for (const std::string& line : block) {
        printer.setCurrentX(-m);
        printer.print(line);
    }
    // 9. The reference circle.
    const ReferenceCircle& c = page.circle;
    if (c.CirclePoint1Set && c.CirclePoint2Set) {
        const ImpedancePoint centre = c.centre();
        PrinterCircle(printer, centre.R, centre.X, c.radius(), kCircleBlue);
        const double marker = 0.01 * printer.scaleWidth() / 2;
        PrinterCircle(printer, c.CirclePoint1.R, c.CirclePoint1.X, marker, kPoint1Purple);
        PrinterCircle(printer, c.CirclePoint2.R, c.CirclePoint2.X, marker, kPoint2DarkRed);
        printer.setFontSize(8);
        printer.moveTo(0, -1.05 * m);
        int index = 1;
        for (const ImpedancePoint& p : {c.CirclePoint1, c.CirclePoint2}) {
            const PolarValue v = RectToPolar(p.R, p.X);
            printer.setCurrentX(0);
            printer.print("Z @ Circle Point " + std::to_string(index++) + " = " +
                          circleMagnitudeText(v.Magnitude) + " < " + circleAngleText(v.Angle));
        }
    }
}

} // namespace quelvor::analysis

namespace quelvor::analysis {

common::PointF tipLabelPlace(double x, double y, double width, double height, double scaleLeft,
                             double scaleWidth, double scaleBottom)
{
    const double right = scaleLeft + scaleWidth;
    double left = x - width / 2;
    if (x - width / 2 < scaleLeft)
        left = x;
    else if (x + width / 2 > right)
        left = x - width;
    const double top = y - 2.5 * height > scaleBottom ? y - 1.5 * height : y + 1.5 * height;
    return {left, top};
}

} // namespace quelvor::analysis
