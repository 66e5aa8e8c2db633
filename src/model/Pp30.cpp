#include "TaxReport.h"

#include "BahtText.h"
#include "TaxFigures.h"

#include <algorithm>

namespace vrk {
namespace {

Currency Minus(Currency a, Currency b)
{
    return a + -b;
}

Currency Positive(Currency value)
{
    return value > Currency() ? value : Currency();
}

// The excess the shop carried into month from a month the program does not hold.
Currency CarriedExcessOf(const std::optional<ShopProfile>& shop, TaxMonth month)
{
    if (!shop)
        return {};
    const auto found = shop->CarriedExcess.find(TaxMonthText(month));
    if (found == shop->CarriedExcess.end())
        return {};
    const std::optional<Currency> amount = ParseExactAmount(found->second);
    return amount ? RoundTaxSatang(*amount) : Currency();
}

// Fields 10 to 12 from fields 1 to 9 and the excess carried in.
void Carry(Pp30& pp30, Currency carried)
{
    auto& f = pp30.Field;
    f[10] = carried;
    f[11] = Positive(Minus(f[8], f[10]));
    f[12] = Positive(Minus(f[9] + f[10], f[8]));
}

std::int64_t MonthIndex(std::int64_t year, std::int64_t month)
{
    return year * 12 + month;
}

// Months or parts of months from the day after due to filed (0 when filed by the due date).
std::int64_t MonthsLate(TaxDate due, TaxDate filed)
{
    if (filed <= due)
        return 0;
    return MonthIndex(filed.Year, filed.Month) - MonthIndex(due.Year, due.Month) +
           (filed.Day > due.Day ? 1 : 0);
}

// 1.5 % of tax for each month late, to the satang, at most the tax itself.
Currency Surcharge(Currency tax, std::int64_t monthsLate)
{
    if (monthsLate <= 0 || tax <= Currency())
        return {};
    const __int128 numerator = static_cast<__int128>(tax.Raw()) * 15 * monthsLate; // ÷ 1000 raw
    constexpr __int128 kDenominator = 1000 * 100;                                  // to satang
    const __int128 satang = (2 * numerator + kDenominator) / (2 * kDenominator);
    const __int128 raw = satang * 100;
    return raw >= tax.Raw() ? tax : Currency::FromRaw(static_cast<std::int64_t>(raw));
}

} // namespace

std::map<TaxMonth, MonthTaxSums> MonthTaxSumsOf(const std::vector<TaxSource>& sources)
{
    std::map<TaxMonth, MonthTaxSums> months;
    for (const TaxSource& source : sources) {
        if (source.Book == nullptr)
            continue;
        for (int n = 1; n <= source.Book->CountRcp(); ++n) {
            const TEntryRec& entry = *source.Book->Entry(ekRcp, n);
            const TaxDetail* detail = source.Tax != nullptr ? source.Tax->At(ekRcp, n) : nullptr;
            const EntryTaxFigures figures = EntryTaxFiguresOf(entry, ekRcp, detail);
            auto& f = months[TaxMonth{entry.Year, entry.Month}].Field;
            f[1] += figures.Value;
            switch (SaleKindOf(entry, detail)) {
            case SaleKind::ZeroRated:
                f[2] += figures.Value;
                break;
            case SaleKind::Exempt:
                f[3] += figures.Value;
                break;
            case SaleKind::Taxable:
                f[5] += figures.Vat;
                break;
            }
        }
        for (int n = 1; n <= source.Book->CountPmt(); ++n) {
            const TEntryRec& entry = *source.Book->Entry(ekPmt, n);
            const TaxDetail* detail = source.Tax != nullptr ? source.Tax->At(ekPmt, n) : nullptr;
            auto& f = months[ClaimMonthOf(entry, detail)].Field;
            if (!PaymentGivesInputCredit(entry, detail))
                continue;
            const EntryTaxFigures figures = EntryTaxFiguresOf(entry, ekPmt, detail);
            f[6] += figures.Value;
            f[7] += figures.Vat;
        }
    }
    for (auto& [month, sums] : months) {
        auto& f = sums.Field;
        f[4] = Minus(Minus(f[1], f[2]), f[3]);
        f[8] = Positive(Minus(f[5], f[7]));
        f[9] = Positive(Minus(f[7], f[5]));
    }
    return months;
}

namespace {

// The worksheet of month from every month's fields 1 to 9.
Pp30 Pp30Of(const std::map<TaxMonth, MonthTaxSums>& sums, const std::optional<ShopProfile>& shop,
            TaxMonth month, const std::optional<Pp30Filing>& filing)
{
    // The run of months the sources hold without a gap up to this month: the
    // first takes the excess the shop carried in, each later one its
    // predecessor's field 12.
    std::vector<TaxMonth> run{month};
    while (run.size() <= sums.size() && sums.count(PreviousTaxMonth(run.back())) != 0)
        run.push_back(PreviousTaxMonth(run.back()));
    Currency carried = CarriedExcessOf(shop, run.back());
    Pp30 pp30;
    for (auto m = run.rbegin(); m != run.rend(); ++m) {
        pp30 = Pp30{};
        pp30.Month = *m;
        if (const auto found = sums.find(*m); found != sums.end())
            std::copy(found->second.Field.begin(), found->second.Field.end(), pp30.Field.begin());
        Carry(pp30, carried);
        carried = pp30.Field[12];
    }

    auto& f = pp30.Field;
    if (filing) {
        const TaxMonth next = NextTaxMonth(month);
        pp30.Due = TaxDate{next.Year, next.Month, static_cast<std::uint8_t>(filing->Online ? 23 : 15)};
        f[13] = Surcharge(f[11], MonthsLate(*pp30.Due, filing->Filed));
        f[14] = RoundTaxSatang(filing->Penalty);
    }
    f[15] = f[11] + f[13] + f[14];
    f[16] = Positive(Minus(Minus(f[12], f[13]), f[14]));
    pp30.Words = BahtText(f[15] > Currency() ? f[15] : f[16]);
    return pp30;
}

} // namespace

Pp30 BuildPp30(const std::vector<TaxSource>& sources, TaxMonth month, const std::optional<Pp30Filing>& filing)
{
    return Pp30Of(MonthTaxSumsOf(sources), ShopOf(sources).Shop, month, filing);
}

std::vector<Pp30> BuildPp30Months(const std::vector<TaxSource>& sources, const std::vector<TaxMonth>& months,
                                  const std::optional<Pp30Filing>& filing)
{
    const std::map<TaxMonth, MonthTaxSums> sums = MonthTaxSumsOf(sources);
    const std::optional<ShopProfile> shop = ShopOf(sources).Shop;
    std::vector<Pp30> worksheets;
    worksheets.reserve(months.size());
    for (TaxMonth month : months)
        worksheets.push_back(Pp30Of(sums, shop, month, filing));
    return worksheets;
}

} // namespace vrk
