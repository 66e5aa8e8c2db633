#include "CsvImport.h"

#include "CsvFields.h"

#include <array>
#include <utility>

namespace vrk {
namespace {

// Header names, normalised as NormalName leaves them (ASCII lower case, no
// spaces, dots, underscores or dashes). Our own export's come first.
constexpr std::pair<std::string_view, CsvColumn> kNames[] = {
    {"บัญชี", CsvColumn::List},
    {"ลำดับ", CsvColumn::Position},
    {"วันที่", CsvColumn::Date},
    {"เลขที่", CsvColumn::Bill},
    {"รายการ", CsvColumn::Desc},
    {"จำนวนเงิน", CsvColumn::Amount},
    {"ภาษี(%)", CsvColumn::Rate},
    {"ภาษี", CsvColumn::Vat},
    {"รวมเงิน", CsvColumn::Total},
    {"ประเภท", CsvColumn::VatKind},
    {"คู่ค้า", CsvColumn::Party},
    {"เลขประจำตัวผู้เสียภาษี", CsvColumn::Tin},
    {"สาขา", CsvColumn::Branch},
    {"เลขที่ใบกำกับภาษี", CsvColumn::Invoice},
    {"ประเภทการขาย", CsvColumn::SaleKind},
    {"เดือนที่ขอเครดิต", CsvColumn::ClaimMonth},
    {"เครดิตภาษีซื้อ", CsvColumn::InputCredit},
    // Other Thai names.
    {"รายรับ/รายจ่าย", CsvColumn::List},
    {"ประเภทบัญชี", CsvColumn::List},
    {"ลำดับที่", CsvColumn::Position},
    {"วันเดือนปี", CsvColumn::Date},
    {"วัน/เดือน/ปี", CsvColumn::Date},
    {"วันที่เอกสาร", CsvColumn::Date},
    {"วันที่ขาย", CsvColumn::Date},
    {"วันที่ซื้อ", CsvColumn::Date},
    {"เลขที่บิล", CsvColumn::Bill},
    {"เลขที่ใบเสร็จ", CsvColumn::Bill},
    {"เลขที่เอกสาร", CsvColumn::Bill},
    {"เล่มที่เลขที่", CsvColumn::Bill},
    {"เล่มที่/เลขที่", CsvColumn::Bill},
    {"รายละเอียด", CsvColumn::Desc},
    {"ชื่อสินค้า", CsvColumn::Desc},
    {"สินค้า", CsvColumn::Desc},
    {"ยอดเงิน", CsvColumn::Amount},
    {"มูลค่า", CsvColumn::Amount},
    {"ยอดขาย", CsvColumn::Amount},
    {"ยอดซื้อ", CsvColumn::Amount},
    {"มูลค่าสินค้า", CsvColumn::Amount},
    {"อัตราภาษี", CsvColumn::Rate},
    {"อัตรา(%)", CsvColumn::Rate},
    {"อัตรา", CsvColumn::Rate},
    {"ภาษีมูลค่าเพิ่ม", CsvColumn::Vat},
    {"จำนวนภาษีมูลค่าเพิ่ม", CsvColumn::Vat},
    {"ภาษีขาย", CsvColumn::Vat},
    {"ภาษีซื้อ", CsvColumn::Vat},
    {"รวม", CsvColumn::Total},
    {"ยอดรวม", CsvColumn::Total},
    {"รวมทั้งสิ้น", CsvColumn::Total},
    {"จำนวนเงินรวม", CsvColumn::Total},
    {"ประเภทภาษี", CsvColumn::VatKind},
    {"รวม/แยก", CsvColumn::VatKind},
    {"รวมภาษี/แยกภาษี", CsvColumn::VatKind},
    {"ลูกค้า", CsvColumn::Party},
    {"ชื่อลูกค้า", CsvColumn::Party},
    {"ผู้ขาย", CsvColumn::Party},
    {"ชื่อผู้ขาย", CsvColumn::Party},
    {"ผู้ซื้อ", CsvColumn::Party},
    {"ชื่อผู้ซื้อ", CsvColumn::Party},
    {"เลขผู้เสียภาษี", CsvColumn::Tin},
    {"เลขประจำตัวผู้เสียภาษีอากร", CsvColumn::Tin},
    {"ใบกำกับภาษี", CsvColumn::Invoice},
    {"เลขที่ใบกำกับ", CsvColumn::Invoice},
    // English names.
    {"list", CsvColumn::List},
    {"no", CsvColumn::Position},
    {"#", CsvColumn::Position},
    {"position", CsvColumn::Position},
    {"date", CsvColumn::Date},
    {"transactiondate", CsvColumn::Date},
    {"docdate", CsvColumn::Date},
    {"bill", CsvColumn::Bill},
    {"billno", CsvColumn::Bill},
    {"receipt", CsvColumn::Bill},
    {"receiptno", CsvColumn::Bill},
    {"docno", CsvColumn::Bill},
    {"documentno", CsvColumn::Bill},
    {"ref", CsvColumn::Bill},
    {"reference", CsvColumn::Bill},
    {"description", CsvColumn::Desc},
    {"desc", CsvColumn::Desc},
    {"item", CsvColumn::Desc},
    {"details", CsvColumn::Desc},
    {"memo", CsvColumn::Desc},
    {"amount", CsvColumn::Amount},
    {"net", CsvColumn::Amount},
    {"netamount", CsvColumn::Amount},
    {"subtotal", CsvColumn::Amount},
    {"rate", CsvColumn::Rate},
    {"vatrate", CsvColumn::Rate},
    {"vat%", CsvColumn::Rate},
    {"vat(%)", CsvColumn::Rate},
    {"taxrate", CsvColumn::Rate},
    {"vat", CsvColumn::Vat},
    {"vatamount", CsvColumn::Vat},
    {"tax", CsvColumn::Vat},
    {"total", CsvColumn::Total},
    {"grandtotal", CsvColumn::Total},
    {"totalamount", CsvColumn::Total},
    {"vatkind", CsvColumn::VatKind},
    {"vattype", CsvColumn::VatKind},
    {"party", CsvColumn::Party},
    {"customer", CsvColumn::Party},
    {"supplier", CsvColumn::Party},
    {"vendor", CsvColumn::Party},
    {"name", CsvColumn::Party},
    {"tin", CsvColumn::Tin},
    {"taxid", CsvColumn::Tin},
    {"taxno", CsvColumn::Tin},
    {"taxnumber", CsvColumn::Tin},
    {"branch", CsvColumn::Branch},
    {"invoice", CsvColumn::Invoice},
    {"invoiceno", CsvColumn::Invoice},
    {"taxinvoice", CsvColumn::Invoice},
    {"taxinvoiceno", CsvColumn::Invoice},
    {"salekind", CsvColumn::SaleKind},
    {"kindofsale", CsvColumn::SaleKind},
    {"claimmonth", CsvColumn::ClaimMonth},
    {"inputcredit", CsvColumn::InputCredit},
};

// The header cell trimmed, ASCII letters in lower case, without spaces,
// dots, underscores and dashes; a byte-order mark left by a reader dropped.
std::string NormalName(std::string_view cell)
{
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (cell.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        cell.remove_prefix(kByteOrderMark.size());
    std::string name;
    for (char c : TrimCsvField(cell)) {
        if (c == ' ' || c == '.' || c == '_' || c == '-' || c == '\t')
            continue;
        name += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return name;
}

} // namespace

CsvMapping GuessCsvMapping(const std::vector<std::string>& header)
{
    CsvMapping mapping(header.size(), CsvColumn::Ignore);
    std::array<bool, static_cast<std::size_t>(CsvColumn::InputCredit) + 1> taken{};
    for (std::size_t c = 0; c < header.size(); ++c) {
        const std::string name = NormalName(header[c]);
        for (const auto& [known, column] : kNames) {
            if (name != known)
                continue;
            // Each kind once: the first column that has its name.
            if (!taken[static_cast<std::size_t>(column)]) {
                taken[static_cast<std::size_t>(column)] = true;
                mapping[c] = column;
            }
            break;
        }
    }
    return mapping;
}

std::string CsvHeaderKey(const std::vector<std::string>& header)
{
    std::string key;
    for (std::size_t c = 0; c < header.size(); ++c) {
        if (c > 0)
            key += '|';
        key += NormalName(header[c]);
    }
    return key;
}

} // namespace vrk
