#pragma once

#include "Currency.h"

#include <cstdint>
#include <vector>

namespace vrk {

class TVrkObj;
struct TaxDetails;

// One side of a VAT return: the sales (receipts) or the purchases (payments),
// with the figures of the VAT worksheet. Every figure is whole satang.
struct VatSide {
    Currency Base;       // sales: taxable sales (field 4); purchases: those giving input credit (field 6)
    Currency WithoutVat; // sales: zero-rated and exempt (fields 2 + 3); purchases: those at rate 0
    Currency Vat;        // output tax (field 5) or input tax (field 7), contained VAT included
    Currency Contained;  // of Vat, the part contained in VAT-included amounts

    bool operator==(const VatSide&) const = default;
};

// The return of one month, or of the whole document (Year and Month 0).
struct VatMonth {
    std::int16_t Year = 0; // as entered, usually Buddhist era
    std::uint8_t Month = 0;
    VatSide Sales{};
    VatSide Purchases{};
    Currency ToPay{};  // output VAT less input VAT, when positive (field 8)
    Currency Excess{}; // input VAT less output VAT, when positive (field 9)

    bool operator==(const VatMonth&) const = default;
};

struct VatSummary {
    std::vector<VatMonth> Months; // each month that has entries, by year then month
    VatMonth Total;               // every column summed over the months
};

// The VAT of an entry rounded to the satang, half to even, as its report line
// prints it.
Currency PrintedSatang(Currency value);

// The VAT contained in a VAT-included amount at rate percent (rate > 0):
// amount × rate ÷ (100 + rate), to the satang, exactly, half a satang or more
// away from zero as the tax figures round it.
Currency ContainedVat(Currency amount, Currency rate);

// The monthly VAT returns of a document with its tax details (none: every
// entry takes the defaults), the figures of the VAT worksheet of each month
// (model/TaxReport.h): each entry's value and VAT to the satang as the tax
// figures round them, a receipt in its own month by its kind of sale, a
// payment in its claim month; a payment whose VAT is not claimed counts
// nowhere. Sums wrap like Currency does.
VatSummary SummariseVat(const TVrkObj& doc, const TaxDetails* tax = nullptr);

} // namespace vrk
