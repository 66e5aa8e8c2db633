#pragma once

// A book with entries of every kind a CSV round trip must keep: negatives,
// VAT included and separate, rates 0, 7 and 7.5, Thai with marks above and
// below, texts a spreadsheet would take for formulas, commas, quotes and line
// breaks, and tax details with and without fields of their own.
#include "model/Book.h"
#include "model/TaxDetails.h"
#include "model/Vat.h"

namespace vrk::testing_support {

inline TEntryRec VariedEntry(int day, int month, int year, const char* bill, const char* desc,
                             std::int64_t raw, std::int64_t rateRaw, bool included)
{
    const Currency amount = Currency::FromRaw(raw);
    const Currency rate = Currency::FromRaw(rateRaw);
    const auto worked = WorkOutVat(amount, rate, included);
    return MakeEntry(day, month, year, bill, desc, amount, worked->Vat, worked->Total, rate, included);
}

struct VariedBook {
    TVrkObj Book;
    TaxDetails Tax;
};

inline VariedBook MakeVariedBook()
{
    VariedBook v;
    TVrkObj& b = v.Book;
    b.AddRcp(VariedEntry(1, 1, 2569, "001-0001", "ขายสินค้า", 1'000'0000, 7'0000, false));
    b.AddRcp(VariedEntry(29, 2, 2567, "001-0002", "น้ำมันเชื้อเพลิง ฯลฯ", 100'5500, 7'5000, false));
    b.AddRcp(VariedEntry(31, 12, 2568, "=1+1", "=SUM(A1:A9)", 535'0000, 7'0000, true));
    b.AddRcp(VariedEntry(15, 6, 2569, "-12", "-ส่วนลดท้ายบิล", -250'0000, 7'0000, false));
    b.AddRcp(VariedEntry(2, 3, 2569, "", "ค่าน้ำ, ค่าไฟ \"พิเศษ\"", 12'345'678'9900, 0, false));
    b.AddRcp(VariedEntry(3, 3, 2569, "@x", "บรรทัดแรก\nบรรทัดสอง", 1'0000, 7'0000, false));
    b.AddPmt(VariedEntry(5, 1, 2569, "P-1", "ค่าเช่าร้าน", -15'000'0000, 7'0000, false));
    b.AddPmt(VariedEntry(6, 1, 2569, "+66", "+ค่าโทรศัพท์", -1'070'0000, 7'0000, true));
    b.AddPmt(VariedEntry(7, 1, 2569, "P-3", "ซื้อสินค้าเงินเชื่อ ๑๒ งวด", 99'9900, 7'5000, false));
    b.AddPmt(VariedEntry(8, 1, 2569, "P-4", "ค่าซ่อมรถ", 0, 0, true));
    b.SetModified(false);

    TaxDetails& tax = v.Tax;
    tax.Fit(b);
    TaxDetail& sold = tax.Lists[ekRcp][0].emplace();
    sold.Party = {"บริษัท ก, จำกัด", "0105536000313", "00001", {}};
    sold.Invoice = "IV-0001";
    tax.Lists[ekRcp][1].emplace(); // every field at its default
    TaxDetail& exempt = tax.Lists[ekRcp][4].emplace();
    exempt.Party.Name = "=ร้าน \"ดี\"";
    exempt.Sale = SaleKind::Exempt;
    TaxDetail& bought = tax.Lists[ekPmt][0].emplace();
    bought.Party = {"ห้างหุ้นส่วน ข", "3101001234565", "00000", {}};
    bought.ClaimMonth = "03/2569";
    TaxDetail& noCredit = tax.Lists[ekPmt][2].emplace();
    noCredit.InputCredit = false;
    noCredit.Invoice = "-INV9";
    return v;
}

} // namespace vrk::testing_support
