#include "common/NumberFormat.h"
#include <algorithm>
#include <cstdio>
namespace common {
std::string formatNumber(double value, std::string_view pattern)
{
    const auto dot = pattern.find('.');
    const int decimals = dot == std::string_view::npos ? 0 : int(pattern.size() - dot - 1);
    const auto intPart = pattern.substr(0, dot);
    const int zeros = int(std::count(intPart.begin(), intPart.end(), '0'));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%0*.*f", zeros + (decimals ? decimals + 1 : 0), decimals,
                  value);
    return buf;
}
} // namespace common
