#pragma once

#include "VatSummary.h"

#include <string>

namespace vrk {

class TVrkObj;
struct TaxDetails;

// The words of a month's return: the tax to pay or, with nothing to pay, the
// excess paid ("ศูนย์บาทถ้วน" when both are 0).
std::string VatWords(const VatMonth& month);

// A month as "mm/yyyy"; the total row as "รวม".
std::string VatMonthText(const VatMonth& month);

// The VAT summary as CSV: a byte-order mark, a header row, one row per month,
// then the total row; money as plain decimals; lines end in CR LF.
std::string VatSummaryCsv(const VatSummary& summary);

// Writes the summary of doc (with its tax details, when it has them) into the
// file at path as documents are saved (an IoError naming shownPath leaves an
// older file as it was).
void WriteVatSummaryCsv(const TVrkObj& doc, const std::string& path, const std::string& shownPath,
                        const TaxDetails* tax = nullptr);

} // namespace vrk
