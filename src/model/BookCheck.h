#pragma once

#include "model/Book.h"
#include "model/TaxDetails.h"
#include "model/ThaiMonths.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vrk {

// What a check of the book found wrong with one entry.
enum class FindingKind : std::uint8_t {
    SameBill,        // the bill number of an earlier entry of the same list (Other)
    NumberGap,       // numbers missing between the receipt Other and this one in their series
    NumberRepeat,    // the number of an earlier receipt (Other) written otherwise ("A-07", "A-7")
    OutsideMonth,    // dated outside the document's months
    VatNotRate,      // VAT-separate, and its VAT is not amount × rate
    IncludedWithVat, // VAT-included, yet VAT is stored with it
    // Found only with the tax details:
    SameInvoice, // the invoice number of an earlier entry (Other) from the same party
    NoSellerTin, // a payment claiming input credit without the seller's tax number
    BadTin,      // a tax number failing its check; Position 0: the shop's own
};

// Eight bytes, as the largest document may have a finding at every entry.
struct Finding {
    FindingKind Kind;
    TEntryKind List : 8;
    std::uint16_t Position;  // 1-based; 0 for the shop (BadTin)
    std::uint16_t Other = 0; // the earlier entry (SameBill, NumberRepeat) or the
                             // receipt before the gap in the series (NumberGap)
    bool operator==(const Finding&) const = default;
};

// A month of the document: the period its entries belong to.
struct BookMonth {
    int Year = 0; // 0: any year (the page header named the month only)
    int Month = 0;
    bool operator==(const BookMonth&) const = default;
};

// The document's months: those the page header names (with the year named
// after them; "มกราคม - มีนาคม 2567" is three months), or else the month most
// entries fall in (the earliest of equals). Empty for a document without entries
// and a header that names no month.
std::vector<BookMonth> DocumentMonths(const TVrkObj& doc);

// Every finding, list by list (receipts first), in the order of the entries;
// with tax details, the shop's tax number first. A duplicate bill is told
// once, as SameBill, also where it repeats a number of the shop's own sales
// numbering or an invoice number of the same party.
std::vector<Finding> CheckBook(const TVrkObj& doc, const TaxDetails* tax = nullptr);
// The same, with the payments checked on a second thread or not: CheckBook
// takes one for a book large enough to gain by it.
std::vector<Finding> CheckBook(const TVrkObj& doc, const TaxDetails* tax, bool twoAtOnce);

// One line of Thai for a finding: "รายรับ ลำดับที่ 12: ...". The tax details
// the check was given name the party and the number of the tax findings.
std::string FindingText(const TVrkObj& doc, const Finding& finding, const TaxDetails* tax = nullptr);

} // namespace vrk
