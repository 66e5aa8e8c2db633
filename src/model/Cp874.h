#pragma once

#include <string>
#include <string_view>

namespace vrk {

// The Thai code page of the document file (Windows-874). The program works in
// UTF-8; texts are converted only where they enter or leave a record.

// Decodes code page 874 bytes. A byte the code page leaves undefined becomes U+FFFD.
std::string Cp874ToUtf8(std::string_view bytes);

// Encodes UTF-8 text. A character the code page cannot hold (or a malformed
// UTF-8 sequence) becomes "?", a visible replacement rather than garbage.
std::string Utf8ToCp874(std::string_view utf8);

// The byte of a code point in code page 874, or -1 when it has none.
int Cp874Byte(char32_t codePoint);

// True when the code point can be stored in code page 874.
bool IsCp874CodePoint(char32_t codePoint);

// True when every character of the UTF-8 text can be stored in code page 874.
bool IsCp874Text(std::string_view utf8);

} // namespace vrk
