#pragma once

#include "Currency.h"

#include <cstdint>
#include <vector>

namespace vrk {

class TVrkObj;

// One side of a VAT return: the sales (receipts) or the purchases (payments).
// Every figure is whole satang.
struct VatSide {
    Currency Base;       // amounts that carry VAT, without their VAT
    Currency WithoutVat; // amounts of entries at rate 0
    Currency Vat;        // the VAT of the side, contained VAT included
    Currency Contained;  // of Vat, the part contained in VAT-included amounts

    bool operator==(const VatSide&) const = default;
};

// The return of one month, or of the whole document (Year and Month 0).
struct VatMonth {
    std::int16_t Year = 0; // as entered, usually Buddhist era
    std::uint8_t Month = 0;
    VatSide Sales{};
    VatSide Purchases{};
    Currency ToPay{};  // output VAT less input VAT, when positive
    Currency Excess{}; // input VAT less output VAT, when positive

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
// amount × rate ÷ (100 + rate), to the satang, half to even, exactly.
Currency ContainedVat(Currency amount, Currency rate);

// The monthly VAT returns of a document, by each entry's own date. Each entry
// counts with its amount and VAT as printed, so that the figures add up to the
// printed lines. Sums wrap like Currency does.
VatSummary SummariseVat(const TVrkObj& doc);

} // namespace vrk
