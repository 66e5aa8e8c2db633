#pragma once

#include "model/Book.h"
#include "model/Currency.h"
#include "model/Records.h"
#include "model/TaxDetails.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vrk {

// A date as entered: the year usually Buddhist era (2567), compared as a whole
// date so that a range may run across a new year.
struct EntryDate {
    int Year = 0;
    int Month = 0;
    int Day = 0;
};

// Which money column an amount criterion looks at; Any matches when one of the
// three does ("I remember the amount, not which column").
enum class AmountColumn { Any, Amount, Vat, Total };

// What a user looks for. Each part left empty matches every entry; the parts
// given must all match.
struct EntryCriteria {
    std::string Text; // UTF-8; in the bill or the description
    // Whole satang, as the grid shows the values; From == To finds one amount.
    std::optional<std::int64_t> SatangFrom;
    std::optional<std::int64_t> SatangTo;
    AmountColumn Column = AmountColumn::Any;
    std::optional<EntryDate> DateFrom;
    std::optional<EntryDate> DateTo;

    bool IsEmpty() const;
};

// The criteria prepared once for many entries. Texts are compared in the
// document's own code page: Thai bytes (marks included) exactly as typed,
// Latin letters without regard to case.
class EntryMatcher final {
  public:
    explicit EntryMatcher(const EntryCriteria& criteria);

    // The stored entry's bill and description. A text field kept outside the
    // record (a party's name) is one more text in `more`, in code page 874.
    bool Matches(const TEntryRec& entry, std::initializer_list<std::string_view> more = {}) const;
    // The entry with the texts of its tax detail (when it has one): the
    // party's name and an invoice number other than the bill.
    bool Matches(const TEntryRec& entry, const TaxDetail* detail) const;
    // Whether the text (code page 874) holds the searched text; true when no
    // text is searched.
    bool MatchesText(std::string_view cp874) const;

    // The positions (1-based) of the list's entries that match, in list order.
    // With tax, the texts of each entry's detail are searched too.
    std::vector<std::uint16_t> Filter(const TVrkObj& doc, TEntryKind kind,
                                      const TaxDetails* tax = nullptr) const;

    bool SearchesText() const { return !m_text.empty() || m_noText; }

  private:
    bool MatchesValues(const TEntryRec& entry) const;
    // False only when the entry's bill and description cannot hold the text:
    // a look at all their bytes at once before the exact search.
    bool MayHoldText(const TEntryRec& entry) const;

    std::string m_text;    // folded code page 874
    bool m_noText = false; // a character the code page cannot hold: nothing matches
    // The text's first two bytes, each with the bit its case may differ in
    // (a byte with it set compares equal); a text of one byte has 0xFF twice.
    unsigned char m_first = 0;
    unsigned char m_firstCase = 0;
    unsigned char m_second = 0xFF;
    unsigned char m_secondCase = 0xFF;
    bool m_amounts = false;
    AmountColumn m_column = AmountColumn::Any;
    std::int64_t m_rawFrom = 0; // ten-thousandths that show within the satang range
    std::int64_t m_rawTo = 0;
    bool m_dates = false;
    std::int64_t m_dateFrom = 0;
    std::int64_t m_dateTo = 0;
};

// A date as one number that sorts in date order (negative years included).
constexpr std::int64_t DateKey(int year, int month, int day)
{
    return static_cast<std::int64_t>(year) * 10000 + month * 100 + day;
}

// Reads an amount typed as "1,234.50", "-12" or ".5" as whole satang; nothing
// for any other text or more than two decimals.
std::optional<std::int64_t> ParseSatang(std::string_view text);

// The totals of the given entries of a list: amount, VAT, total.
std::array<Currency, 3> SumEntries(const TVrkObj& doc, TEntryKind kind,
                                   const std::vector<std::uint16_t>& positions);

// Some entries of each list (receipts, payments) by position (1-based), in list order.
using EntryPositions = std::array<std::vector<std::uint16_t>, 2>;

// A copy of doc (header and file name) holding only the given entries, in
// their order: what a report of a filtered view prints.
TVrkObj BookOfEntries(const TVrkObj& doc, const EntryPositions& positions);

} // namespace vrk
