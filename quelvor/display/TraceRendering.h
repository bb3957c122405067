#pragma once

namespace quelvor::display {

// How dense traces and time scales are drawn. Auto: from per-column
// summaries whenever there are more samples than pixel columns and the result
// is the same (see AnalogTracePlotter.h); EverySegment: one primitive per
// segment or sample mark, whatever the cost (for comparisons in tests).
enum class TraceRendering { Auto, EverySegment };

} // namespace quelvor::display
