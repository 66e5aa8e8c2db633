#pragma once

#include "TaxDetails.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vrk {

// The side file that keeps a document's tax details: "NAME.vx.tax" beside
// "NAME.vx", UTF-8 JSON of format "vrk-tax", version 1. The document file
// itself is never changed by the details.
std::string TaxSidePath(const std::string& documentPath);
std::string TaxBackupPath(const std::string& documentPath); // "NAME.vx.tax.bak"

// The side file's text for the book and its details; documentSha256 is the
// digest of the document bytes saved with it.
std::string TaxFileText(const TVrkObj& book, const TaxDetails& tax, const std::string& documentSha256);

// What reading a side file gave.
struct TaxFileRead {
    TaxDetails Tax;                    // fitted to the book
    std::vector<std::string> Problems; // Thai, one for each part left out
    bool Stale = false;                // saved with other document bytes: positions were not trusted
    int Orphans() const { return static_cast<int>(Tax.Orphans.size()); }
};

// Reads a side file's text against the book it belongs to (documentSha256: the
// digest of the document bytes as read). Each detail goes to the entry at its
// list and position when the digest matches and so does its fingerprint; else
// to the one entry of its list with that fingerprint; else it is an orphan.
// Bad parts are left out with a problem each; never throws.
TaxFileRead ReadTaxFileText(std::string_view text, const TVrkObj& book, const std::string& documentSha256);

// Reads the side file of the document at documentPath, just read into book;
// nothing when there is no side file. A side file that cannot be read gives a
// problem, not an exception.
std::optional<TaxFileRead> ReadTaxSideFile(const std::string& documentPath, const TVrkObj& book);

// Saves the document and then its side file, each through the safe write:
// false (after a beep) when the volume lacks space for the document. The side
// file is written when there are details or one exists already; when keepBackup
// the side file found there is first kept as "NAME.vx.tax.bak". A failure or
// kill after the document was written leaves the older side file, which the
// digest then shows to be stale. Throws IoError naming the file that failed.
bool SaveWithTaxDetails(TVrkObj& book, const std::string& path, const TaxDetails& tax, bool keepBackup);

} // namespace vrk
