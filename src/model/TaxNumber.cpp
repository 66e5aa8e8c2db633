#include "TaxNumber.h"

namespace vrk {
namespace {

bool AllDigits(std::string_view text)
{
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

} // namespace

TaxNumberCheck CheckTaxNumber(std::string_view typed)
{
    TaxNumberCheck check;
    for (char c : typed) {
        if (c == ' ' || c == '-')
            continue;
        if (c < '0' || c > '9') {
            check.Error = "เลขประจำตัวผู้เสียภาษีต้องเป็นตัวเลข 13 หลัก (เว้นวรรคหรือขีดคั่นได้)";
            return check;
        }
        check.Digits += c;
    }
    if (check.Digits.size() != 13) {
        check.Error = "เลขประจำตัวผู้เสียภาษีต้องมี 13 หลัก แต่พิมพ์มา " + std::to_string(check.Digits.size()) + " หลัก";
        return check;
    }
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += (check.Digits[static_cast<std::size_t>(i)] - '0') * (13 - i);
    const int expected = (11 - sum % 11) % 10;
    const int given = check.Digits[12] - '0';
    if (given != expected)
        check.Error = "เลขประจำตัวผู้เสียภาษีไม่ถูกต้อง: หลักที่ 13 (หลักตรวจสอบ) เป็น " + std::to_string(given) +
                      " แต่ตามหลักที่ 1 ถึง 12 ต้องเป็น " + std::to_string(expected);
    return check;
}

std::string BranchError(std::string_view branch)
{
    if (branch.size() == 5 && AllDigits(branch))
        return {};
    return "เลขที่สาขาต้องเป็นตัวเลข 5 หลัก (สำนักงานใหญ่คือ 00000)";
}

std::string MonthError(std::string_view month)
{
    if (month.size() == 7 && month[2] == '/' && AllDigits(month.substr(0, 2)) && AllDigits(month.substr(3))) {
        const int m = (month[0] - '0') * 10 + (month[1] - '0');
        if (m >= 1 && m <= 12)
            return {};
    }
    return "เดือนภาษีต้องเขียนเป็น ดด/ปปปป เช่น 01/2570";
}

std::string ClaimMonthError(int invoiceMonth, int invoiceYear, std::string_view claim)
{
    if (std::string error = MonthError(claim); !error.empty())
        return error;
    const int month = std::stoi(std::string(claim.substr(0, 2)));
    const int year = std::stoi(std::string(claim.substr(3)));
    const int after = (year - invoiceYear) * 12 + (month - invoiceMonth);
    if (after >= 0 && after <= 6)
        return {};
    return "ขอเครดิตภาษีซื้อได้ในเดือนภาษีที่ออกใบกำกับภาษี หรือภายในหกเดือนถัดจากเดือนนั้น "
           "(ใบกำกับภาษีเดือน " +
           std::string(invoiceMonth < 10 ? "0" : "") + std::to_string(invoiceMonth) + "/" +
           std::to_string(invoiceYear) + ")";
}

} // namespace vrk
