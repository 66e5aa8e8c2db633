#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vrk {

// A length byte followed by up to N characters of code page 874, exactly as the
// document file holds it. The bytes after the text carry no meaning.
template <std::size_t N> struct ShortString {
    std::uint8_t Length;
    char Chars[N];

    // The length actually usable: a length byte beyond the field is cut to N.
    std::size_t Size() const { return Length > N ? N : Length; }
    std::string_view Bytes() const { return {Chars, Size()}; }

    // Stores raw code page 874 bytes, keeping the first N; clears the rest.
    void AssignBytes(std::string_view bytes)
    {
        const std::size_t n = bytes.size() > N ? N : bytes.size();
        Length = static_cast<std::uint8_t>(n);
        for (std::size_t i = 0; i < N; ++i)
            Chars[i] = i < n ? bytes[i] : '\0';
    }
};

} // namespace vrk
