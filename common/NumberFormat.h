#pragma once
#include <string>
#include <string_view>
namespace common {
std::string formatNumber(double value, std::string_view pattern);
}
