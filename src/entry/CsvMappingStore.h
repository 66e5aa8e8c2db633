#pragma once

#include "model/CsvImport.h"

#include <optional>
#include <string>
#include <vector>

namespace vrk {

// The column mapping the user last imported a file of this header layout with,
// kept in the program's settings file; none when there is no usable one.
std::optional<CsvMapping> RememberedCsvMapping(const std::vector<std::string>& header);
// Keeps the mapping for files with this header layout.
void RememberCsvMapping(const std::vector<std::string>& header, const CsvMapping& mapping);

} // namespace vrk
