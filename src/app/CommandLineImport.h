#pragma once

#include "model/Book.h"

#include <QString>

#include <optional>

namespace vrk {

// vrk --import-csv IN.csv OUT.vx [--into EXISTING.vx] [--list receipts|payments]
struct CsvImportRequest {
    QString In;
    QString Out;
    std::optional<QString> Into;
    std::optional<TEntryKind> List;
};

// Reads IN (columns guessed from its header) into a new document, or into a
// copy of EXISTING with its tax details, and writes it as OUT through the safe
// write, with the side file when there are details. Exit 0 when every row was
// taken; 1 with one Thai line per row not taken on standard error (OUT is
// written when a row was taken, else not at all), or when a file cannot be
// read or written. Throws what the writes throw.
int ImportCsvFromCommandLine(const CsvImportRequest& request);

} // namespace vrk
