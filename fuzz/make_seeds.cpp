// Writes a few small valid documents, a side file and CSV files to import
// into the folder given, as a seed corpus.
#include "model/Book.h"
#include "model/CsvExport.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    using vrk::Currency;

    vrk::TVrkObj empty;
    empty.SaveToFile((folder / "empty.vx").string());

    vrk::TVrkObj small;
    small.AddRcp(vrk::MakeEntry(5, 3, 2543, "123-4567", "ขายสินค้า", Currency::FromRaw(12345600),
                                Currency::FromRaw(1234560), Currency::FromRaw(13580160),
                                Currency::FromUnits(10), false));
    small.AddRcp(vrk::MakeEntry(6, 3, 2543, "   -    ", "ดอกเบี้ย", Currency::FromUnits(500), Currency(),
                                Currency::FromUnits(500), Currency::FromUnits(7), true));
    small.AddPmt(vrk::MakeEntry(7, 3, 2543, "001-0001", "ค่าไฟฟ้า", Currency::FromUnits(-100),
                                Currency::FromUnits(-10), Currency::FromUnits(-110), Currency::FromUnits(10),
                                false));
    small.SaveToFile((folder / "small.vx").string());

    vrk::TVrkObj headers;
    headers.SetHeaderLeft("มีนาคม 2543");
    headers.SetHeaderCenter("ร้านค้า");
    headers.SetHeaderRight("");
    headers.SetPrintPageNo(false);
    for (int i = 1; i <= 12; ++i)
        headers.AddPmt(vrk::MakeEntry(i, i, 2500 + i, "999-9999", "เบ็ดเตล็ด", Currency::FromRaw(i * 12345),
                                      Currency(), Currency::FromRaw(i * 12345), Currency(), true));
    headers.SaveToFile((folder / "headers.vx").string());

    // A month to check: two series of receipts with a gap, a repeat and a
    // bill in spaces, VAT off its rate and within a hair of the limit, and
    // payments with bills twice.
    vrk::TVrkObj month;
    int numberA = 0;
    int numberB = 0;
    for (int i = 1; i <= 40; ++i) {
        const bool b = i % 3 == 0;
        const int number = b ? ++numberB : (numberA += i == 17 ? 2 : i == 30 ? 0 : 1);
        const std::string bill = (b ? "B-" : "A") + std::to_string(number);
        const Currency amount = Currency::FromRaw(1000000 + i * 70001);
        const Currency vat = Currency::FromRaw((1000000 + i * 70001) * 7 / 100 + (i % 5) * 30 - 60);
        month.AddRcp(vrk::MakeEntry(i % 28 + 1, i == 33 ? 4 : 3, 2543, i == 21 ? " A21 " : bill, "ขาย",
                                    amount, vat, amount + vat, Currency::FromUnits(7), i % 11 == 0));
        month.AddPmt(vrk::MakeEntry(i % 28 + 1, 3, 2543, "P" + std::to_string(i % 13), "ซื้อ", -amount,
                                    Currency(), -amount, Currency(), true));
    }
    month.SaveToFile((folder / "month.vx").string());

    std::ofstream((folder / "small.vx.tax").string(), std::ios::binary)
        << R"({"format":"vrk-tax","version":1,"document_sha256":"0","shop":{"name":"ร้าน","tin":"0105551234567",)"
           R"("branch":"00000","carried_excess":{"11/2569":"1.50"}},"entries":[{"list":"receipts","position":1,)"
           R"("date":"01/12/2569","bill":"A","amount":"100.0000","total":"100.0000","party":{"name":"ก",)"
           R"("tin":"0105551234567","branch":"00001"},"invoice":"IV1","sale_kind":"exempt","later":[1]},)"
           R"({"list":"payments","position":1,"date":"02/12/2569","bill":"P","amount":"100.0000",)"
           R"("total":"100.0000","claim_month":"01/2570","input_credit":false,"vat":"7.00"}]})";

    // CSV files: our own export, a spreadsheet's with semicolons, a code page
    // 874 file, and quoted cells across lines with parentheses for negatives.
    std::ofstream((folder / "own.csv").string(), std::ios::binary) << vrk::EntriesCsv(small);
    std::ofstream((folder / "semicolons.csv").string(), std::ios::binary)
        << "Date;Bill;Description;Amount;VAT;Total;Rate\n"
           "2026-03-05;A-1;Goods;\"1.234,50\";;;7\n"
           "5/3/26;A-2;Service;100.00;7.00;107.00;7\n"
           "05/03/2569;A-2;Service;100.00;7.00;107.00;7\n";
    std::ofstream((folder / "cp874.csv").string(), std::ios::binary)
        << "\xC7\xD1\xB9\xB7\xD5\xE8,\xC3\xD2\xC2\xA1\xD2\xC3,\xA8\xD3\xB9\xC7\xB9\xE0\xA7\xD4\xB9\r\n"
           "\xF1/\xF3/\xF6\xF9,\xA2\xD2\xC2\xCA\xD4\xB9\xA4\xE9\xD2,\"1,000 \xBA\xD2\xB7\"\r\n";
    std::ofstream((folder / "quoted.csv").string(), std::ios::binary)
        << "\xEF\xBB\xBF\"วันที่\",\"เลขที่\",\"รายการ\",\"จำนวนเงิน\",\"ประเภท\"\r\n"
           "01/12/2569,\"IV\"\"1\",\"ขาย\r\nสองบรรทัด\",(1,250.00),รวม\r\n"
           "02/12/2569,'=2,\"รายการที่ยาวเกินยี่สิบห้าตัวอักษรแน่นอน\",\"๑๒๓.๔๕\",แยก\r\n";
    return 0;
}
