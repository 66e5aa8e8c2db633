#pragma once

// Documents and tax details for the tax report tests: amounts in satang or raw
// ten-thousandths, VAT worked out as the entry dialog stores it.
#include "model/Book.h"
#include "model/TaxDetails.h"
#include "model/Vat.h"

#include <string>

namespace vrk::testing_model {

// Money in satang, so that every expected figure is exact.
constexpr Currency S(std::int64_t satang)
{
    return Currency::FromRaw(satang * 100);
}

// Raw ten-thousandths, for amounts that are no whole satang.
constexpr Currency R(std::int64_t raw)
{
    return Currency::FromRaw(raw);
}

inline TEntryRec TaxEntry(int day, int month, int year, Currency amount, int ratePercent, bool included,
                          const std::string& bill = "", const std::string& desc = "")
{
    const Currency rate = Currency::FromUnits(ratePercent);
    const auto worked = WorkOutVat(amount, rate, included);
    return MakeEntry(day, month, year, bill, desc, amount, worked->Vat, worked->Total, rate, included);
}

// One document with its details, the details sized to its lists.
struct TaxDocument {
    TVrkObj Book;
    TaxDetails Tax;

    // Adds the entry with a detail (or none) and returns its position.
    int Add(TEntryKind list, const TEntryRec& entry, std::optional<TaxDetail> detail = std::nullopt)
    {
        Book.Add(list, entry);
        Tax.Fit(Book);
        Tax.Lists[list].back() = std::move(detail);
        return Book.Count(list);
    }
};

inline TaxDetail Sale(SaleKind kind)
{
    TaxDetail d;
    d.Sale = kind;
    return d;
}

inline TaxDetail Claim(const std::string& month, bool inputCredit = true)
{
    TaxDetail d;
    d.ClaimMonth = month;
    d.InputCredit = inputCredit;
    return d;
}

inline TaxDetail Party(const std::string& name, const std::string& tin, const std::string& branch,
                       const std::string& invoice = "")
{
    TaxDetail d;
    d.Party.Name = name;
    d.Party.Tin = tin;
    d.Party.Branch = branch;
    d.Invoice = invoice;
    return d;
}

inline ShopProfile Shop(const std::string& name, const std::string& tin, const std::string& branch = "00000")
{
    ShopProfile shop;
    shop.Name = name;
    shop.Tin = tin;
    shop.Branch = branch;
    return shop;
}

} // namespace vrk::testing_model
