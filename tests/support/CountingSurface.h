#pragma once
// A drawing surface that keeps nothing and counts its primitives, one per
// device call as RecordingSurface records them: for tests and benchmarks that
// need only how much was drawn, without the cost of storing every primitive.
// Text metrics are fixed (11-pixel ascent, 14-pixel lines, 6-pixel columns).

#include "common/DrawingSurface.h"

#include <string_view>

namespace testsupport {

class CountingSurface : public common::DrawingSurface
{
public:
    CountingSurface(int width, int height) { setDeviceGeometry(width, height, 96, 96); }
    long primitives = 0;

protected:
    void deviceClear(common::Color) override { ++primitives; }
    void deviceLine(const common::Segment&, const common::Segment&, const common::Pen&) override
    {
        ++primitives;
    }
    void deviceBox(const common::Segment&, const common::Segment&, const common::Pen&,
                   const common::Fill&) override
    {
        ++primitives;
    }
    void deviceArc(const common::DeviceArc&, const common::UserCircle&, const common::Pen&,
                   const common::Fill&) override
    {
        ++primitives;
    }
    void devicePoint(common::PointF, common::PointF, const common::Pen&) override { ++primitives; }
    void deviceText(common::PointF, common::PointF, std::string_view, common::Color, bool,
                    common::Color) override
    {
        ++primitives;
    }
    void deviceFontChanged(const common::FontSpec&) override {}
    common::DeviceFontMetrics deviceFontMetrics() const override { return {11, 14, 6}; }
    double deviceTextWidth(std::string_view text) const override
    {
        return 6.0 * static_cast<double>(text.size());
    }
};

} // namespace testsupport
