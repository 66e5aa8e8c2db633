#pragma once

#include <string>
#include <string_view>

namespace vrk {

// The SHA-256 digest of bytes as 64 lower-case hexadecimal digits: what ties a
// tax side file to the exact document bytes it was saved with.
std::string Sha256Hex(std::string_view bytes);

} // namespace vrk
