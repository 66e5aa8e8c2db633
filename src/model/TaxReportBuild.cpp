#include "TaxReport.h"

#include "TaxFigures.h"

#include <algorithm>
#include <set>

namespace vrk {
namespace {

const TaxDetail* DetailOf(const TaxSource& source, TEntryKind list, int n)
{
    return source.Tax != nullptr ? source.Tax->At(list, n) : nullptr;
}

bool ClaimsInputCredit(const TEntryRec& entry, const TaxDetail* detail)
{
    // A payment without VAT has no input tax to claim.
    return entry.Rate > Currency() && (detail == nullptr || detail->InputCredit);
}

bool InReport(TaxReportKind kind, const TEntryRec& entry, const TaxDetail* detail, TaxMonth month)
{
    if (kind == TaxReportKind::Sales)
        return entry.Month == month.Month && entry.Year == month.Year &&
               SaleKindOf(entry, detail) != SaleKind::Exempt;
    return ClaimsInputCredit(entry, detail) && ClaimMonthOf(entry, detail) == month;
}

std::string BranchOf(const std::string& branch)
{
    return branch.empty() ? "00000" : branch;
}

} // namespace

TaxMonth NextTaxMonth(TaxMonth month)
{
    if (month.Month >= 12)
        return {static_cast<std::int16_t>(month.Year + 1), 1};
    return {month.Year, static_cast<std::uint8_t>(month.Month + 1)};
}

TaxMonth PreviousTaxMonth(TaxMonth month)
{
    if (month.Month <= 1)
        return {static_cast<std::int16_t>(month.Year - 1), 12};
    return {month.Year, static_cast<std::uint8_t>(month.Month - 1)};
}

bool PaymentGivesInputCredit(const TEntryRec& entry, const TaxDetail* detail)
{
    return ClaimsInputCredit(entry, detail);
}

TaxReport BuildTaxReport(const std::vector<TaxSource>& sources, TaxReportKind kind, TaxMonth month)
{
    TaxReport report;
    report.Kind = kind;
    report.Month = month;
    const TEntryKind list = kind == TaxReportKind::Sales ? ekRcp : ekPmt;
    for (std::size_t s = 0; s < sources.size(); ++s) {
        const TaxSource& source = sources[s];
        if (source.Book == nullptr)
            continue;
        const int count = source.Book->Count(list);
        for (int n = 1; n <= count; ++n) {
            const TEntryRec& entry = *source.Book->Entry(list, n);
            const TaxDetail* detail = DetailOf(source, list, n);
            if (!InReport(kind, entry, detail, month))
                continue;
            TaxReportRow row;
            row.Date = {entry.Year, entry.Month, entry.Day};
            row.Invoice = detail != nullptr && !detail->Invoice.empty() ? detail->Invoice
                                                                        : source.Book->GetBill(list, n);
            row.Party = detail != nullptr && !detail->Party.Name.empty() ? detail->Party.Name
                                                                         : source.Book->GetDesc(list, n);
            if (detail != nullptr && !detail->Party.Tin.empty()) {
                row.Tin = detail->Party.Tin;
                row.Establishment = EstablishmentText(detail->Party.Branch);
            }
            const EntryTaxFigures figures = EntryTaxFiguresOf(entry, list, detail);
            row.Value = figures.Value;
            row.Vat = figures.Vat;
            row.Source = static_cast<int>(s);
            row.List = list;
            row.Position = n;
            report.Rows.push_back(std::move(row));
        }
    }
    // Collected by source and position, so a stable sort by date keeps that order within a day.
    std::stable_sort(report.Rows.begin(), report.Rows.end(),
                     [](const TaxReportRow& a, const TaxReportRow& b) { return a.Date < b.Date; });
    for (std::size_t i = 0; i < report.Rows.size(); ++i) {
        report.Rows[i].Sequence = static_cast<int>(i + 1);
        report.TotalValue += report.Rows[i].Value;
        report.TotalVat += report.Rows[i].Vat;
    }
    return report;
}

std::vector<TaxMonth> TaxMonths(const std::vector<TaxSource>& sources)
{
    std::set<TaxMonth> months;
    for (const TaxSource& source : sources) {
        if (source.Book == nullptr)
            continue;
        for (int n = 1; n <= source.Book->CountRcp(); ++n) {
            const TEntryRec& entry = *source.Book->Entry(ekRcp, n);
            months.insert({entry.Year, entry.Month});
        }
        for (int n = 1; n <= source.Book->CountPmt(); ++n)
            months.insert(ClaimMonthOf(*source.Book->Entry(ekPmt, n), DetailOf(source, ekPmt, n)));
    }
    return {months.begin(), months.end()};
}

ShopOfSources ShopOf(const std::vector<TaxSource>& sources)
{
    ShopOfSources result;
    std::size_t first = 0;
    for (std::size_t s = 0; s < sources.size(); ++s) {
        if (sources[s].Tax == nullptr || !sources[s].Tax->Shop)
            continue;
        const ShopProfile& shop = *sources[s].Tax->Shop;
        if (!result.Shop) {
            result.Shop = shop;
            first = s;
            continue;
        }
        std::string differs;
        auto compare = [&differs](const char* what, const std::string& a, const std::string& b) {
            if (a == b)
                return;
            differs += differs.empty() ? "" : ", ";
            differs += std::string(what) + " \"" + a + "\" กับ \"" + b + "\"";
        };
        compare("ชื่อผู้ประกอบการ", result.Shop->Name, shop.Name);
        compare("เลขประจำตัวผู้เสียภาษีอากร", result.Shop->Tin, shop.Tin);
        compare("สาขา", BranchOf(result.Shop->Branch), BranchOf(shop.Branch));
        if (!differs.empty()) {
            result.Mismatch = "เอกสารที่ " + std::to_string(first + 1) + " และเอกสารที่ " +
                              std::to_string(s + 1) + " เป็นของผู้ประกอบการต่างกัน (" + differs +
                              "): รายงานภาษีต้องมาจากเอกสารของผู้ประกอบการรายเดียวกัน";
            return result;
        }
    }
    return result;
}

} // namespace vrk
