#pragma once

#include <string_view>

namespace vrk {

// The Thai name of month 1..12 ("มีนาคม"); empty for any other number.
std::string_view ThaiMonthName(int month);

} // namespace vrk
