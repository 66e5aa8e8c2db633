#pragma once

// Bytes of files and a plain entry, for the tests of loading and saving.
#include "model/Records.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace vrk::testing_model {

inline std::string ReadAll(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void WriteAll(const std::filesystem::path& p, const std::string& bytes)
{
    std::ofstream(p, std::ios::binary) << bytes;
}

// Entry of day in February 2543: 100.00 with 7 % VAT apart.
inline TEntryRec Entry(int day, const char* desc)
{
    return MakeEntry(day, 2, 2543, "001-0002", desc, Currency::FromUnits(100), Currency::FromUnits(7),
                     Currency::FromUnits(107), Currency::FromUnits(7), false);
}

} // namespace vrk::testing_model
