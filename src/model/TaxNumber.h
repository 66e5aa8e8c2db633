#pragma once

#include <string>
#include <string_view>

namespace vrk {

// A tax identification number as typed, checked: the 13 digits kept (spaces
// and dashes dropped), or a Thai message saying what is wrong with it.
struct TaxNumberCheck {
    std::string Digits;
    std::string Error; // empty when the number is sound
    bool Ok() const { return Error.empty(); }
};

// 13 digits whose last is the check digit: digits 1 to 12 weighted 13 down to
// 2 and summed; check = (11 - sum mod 11) mod 10.
TaxNumberCheck CheckTaxNumber(std::string_view typed);

// A branch number: five digits, "00000" for the head office. Empty when sound,
// else a Thai message.
std::string BranchError(std::string_view branch);

// A tax month "MM/YYYY" (the year as entered, usually Buddhist era). Empty
// when sound, else a Thai message.
std::string MonthError(std::string_view month);

// The month an input tax may be claimed in: the invoice's own month up to six
// months after it. Empty when claim (a sound "MM/YYYY") is allowed, else a
// Thai message that states the rule.
std::string ClaimMonthError(int invoiceMonth, int invoiceYear, std::string_view claim);

} // namespace vrk
