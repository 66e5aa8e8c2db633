#pragma once

#include "Book.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vrk {

// Keys of a side-file object that this version does not know, each with its
// value as JSON text: kept so that a later version's fields survive a save.
using UnknownKeys = std::map<std::string, std::string>;

// The other party of a tax invoice.
struct TaxParty {
    std::string Name;
    std::string Tin;    // 13 digits, or empty
    std::string Branch; // 5 digits, "00000" the head office; empty when not given
    UnknownKeys Unknown;
    bool operator==(const TaxParty&) const = default;
};

enum class SaleKind { Taxable, ZeroRated, Exempt };

// The tax details of one entry. Empty fields take their defaults where they are
// used: the invoice number is the bill number, the kind of sale follows the
// rate, the claim month is the entry's own month.
struct TaxDetail {
    TaxParty Party;
    std::string Invoice;
    std::optional<SaleKind> Sale;       // receipts
    std::string ClaimMonth;             // payments: "MM/YYYY"
    bool InputCredit = true;            // payments: false when no input credit is claimed
    std::optional<Currency> PrintedVat; // the VAT printed on the invoice when it differs
    UnknownKeys Unknown;
    bool operator==(const TaxDetail&) const = default;
};

// The shop (the operator) as the tax reports name it.
struct ShopProfile {
    std::string Name;
    std::string Tin;
    std::string Branch = "00000";
    std::string Establishment;
    std::string Address;
    std::map<std::string, std::string> CarriedExcess; // tax month "MM/YYYY" -> amount "1234.56"
    UnknownKeys Unknown;
    bool operator==(const ShopProfile&) const = default;
};

// What identifies an entry to its detail: its values as the record holds them.
struct Fingerprint {
    std::string Date;   // "03/12/2569"
    std::string Bill;   // UTF-8
    std::string Amount; // exact, four decimals: "12500.0000"
    std::string Total;
    bool operator==(const Fingerprint&) const = default;
};
Fingerprint FingerprintOf(const TEntryRec& entry);

// A detail whose entry was not found when the side file was read; kept until
// the user attaches it to an entry or discards it.
struct OrphanDetail {
    TEntryKind List = ekRcp;
    int Position = 0;
    Fingerprint Was;
    TaxDetail Detail;
    bool operator==(const OrphanDetail&) const = default;
};

// The tax details of one document, beside its entries: at most one detail for
// each entry of each list, the shop, and the details whose entries were not found.
struct TaxDetails {
    std::optional<ShopProfile> Shop;
    std::array<std::vector<std::optional<TaxDetail>>, 2> Lists;
    std::vector<OrphanDetail> Orphans;
    UnknownKeys Unknown;

    // Whether there is nothing to keep in a side file.
    bool Empty() const;
    // The detail of entry n (1-based) of the list; nullptr when it has none.
    const TaxDetail* At(TEntryKind list, int n) const;
    // Sizes the lists to the book's counts (entries beyond have no detail).
    void Fit(const TVrkObj& book);
    bool operator==(const TaxDetails&) const = default;
};

// Amounts as the side file writes them: "-12.5000" with four decimals, and read
// back with up to four decimals (nothing when the text is no amount).
std::string ExactAmount(Currency value);
std::optional<Currency> ParseExactAmount(std::string_view text);

} // namespace vrk
