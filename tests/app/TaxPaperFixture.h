#pragma once

// Documents of a shop with tax details, saved as the program saves them
// (the document and its side file), for the tax papers' tests.
#include "model/Book.h"
#include "model/TaxDetails.h"
#include "model/TaxFile.h"
#include "model/Vat.h"

#include <string>

namespace vrk::testing_support {

inline TEntryRec TaxEntry(int day, int month, std::int64_t satang, bool included, const std::string& bill,
                          const std::string& desc, int ratePercent = 7)
{
    const Currency amount = Currency::FromRaw(satang * 100);
    const Currency rate = Currency::FromUnits(ratePercent);
    const auto worked = WorkOutVat(amount, rate, included);
    return MakeEntry(day, month, 2569, bill, desc, amount, worked->Vat, worked->Total, rate, included);
}

inline TaxDetail PartyDetail(const std::string& name, const std::string& tin, const std::string& branch)
{
    TaxDetail d;
    d.Party.Name = name;
    d.Party.Tin = tin;
    d.Party.Branch = branch;
    return d;
}

inline ShopProfile ShopNamed(const std::string& name)
{
    ShopProfile shop;
    shop.Name = name;
    shop.Tin = "0105551234567";
    shop.Branch = "00000";
    shop.Establishment = name;
    return shop;
}

// A document being put together, saved with its details.
class TaxDocumentFile {
  public:
    explicit TaxDocumentFile(const ShopProfile& shop) { m_tax.Shop = shop; }

    TaxDocumentFile& Add(TEntryKind list, const TEntryRec& entry, std::optional<TaxDetail> detail = {})
    {
        m_book.Add(list, entry);
        m_tax.Fit(m_book);
        m_tax.Lists[list].back() = std::move(detail);
        return *this;
    }
    void Save(const std::string& path) { SaveWithTaxDetails(m_book, path, m_tax, false); }

  private:
    TVrkObj m_book;
    TaxDetails m_tax;
};

// March 2569 of ร้านสมใจพาณิชย์: four sales (two taxable with their buyers,
// one zero-rated, one exempt) and two purchases, the second claimed in April.
inline void SaveMarch(const std::string& path)
{
    TaxDetail zero = PartyDetail("Export Co., Ltd.", "", "");
    zero.Sale = SaleKind::ZeroRated;
    TaxDetail exempt;
    exempt.Sale = SaleKind::Exempt;
    TaxDetail april;
    april.ClaimMonth = "04/2569";
    TaxDocumentFile(ShopNamed("ร้านสมใจพาณิชย์"))
        .Add(ekRcp, TaxEntry(2, 3, 10700'00, true, "IV001", "ขายสินค้า"),
             PartyDetail("บริษัท กรุงไทยค้าส่ง จำกัด", "0105551234567", "00000"))
        .Add(ekRcp, TaxEntry(15, 3, 2345'67, false, "IV002", "ขายสินค้า"),
             PartyDetail("ห้างหุ้นส่วนจำกัด ศรีสมบูรณ์", "0105551234567", "00003"))
        .Add(ekRcp, TaxEntry(20, 3, 500'00, false, "IV003", "ส่งออก", 0), zero)
        .Add(ekRcp, TaxEntry(25, 3, 300'00, false, "IV004", "ผักสด", 0), exempt)
        .Add(ekPmt, TaxEntry(5, 3, 1070'00, true, "B-17", "ซื้อสินค้า"),
             PartyDetail("บริษัท ผู้ผลิต จำกัด", "0105551234567", "00000"))
        .Add(ekPmt, TaxEntry(28, 3, 200'00, false, "B-18", "ค่าขนส่ง"), april)
        .Save(path);
}

// April 2569 of the same shop: one sale.
inline void SaveApril(const std::string& path, const std::string& shop = "ร้านสมใจพาณิชย์")
{
    TaxDocumentFile(ShopNamed(shop))
        .Add(ekRcp, TaxEntry(3, 4, 1000'00, false, "IV005", "ขายสินค้า"))
        .Save(path);
}

} // namespace vrk::testing_support
