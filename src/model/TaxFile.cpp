#include "TaxFile.h"

#include "SaveFile.h"
#include "Sha256.h"
#include "TaxNumber.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vrk {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kFormat = "vrk-tax";
constexpr int kVersion = 1;

const char* ListName(TEntryKind list)
{
    return list == ekRcp ? "receipts" : "payments";
}

const char* SaleKindName(SaleKind kind)
{
    switch (kind) {
    case SaleKind::ZeroRated:
        return "zero_rated";
    case SaleKind::Exempt:
        return "exempt";
    case SaleKind::Taxable:
        break;
    }
    return "taxable";
}

void PutUnknown(Json& object, const UnknownKeys& unknown)
{
    for (const auto& [key, value] : unknown)
        if (!object.contains(key))
            object[key] = Json::parse(value, nullptr, false);
}

Json PartyJson(const TaxParty& party)
{
    Json j = Json::object();
    j["name"] = party.Name;
    j["tin"] = party.Tin;
    j["branch"] = party.Branch;
    PutUnknown(j, party.Unknown);
    return j;
}

Json EntryJson(TEntryKind list, int position, const Fingerprint& was, const TaxDetail& d, bool orphan)
{
    Json j = Json::object();
    j["list"] = ListName(list);
    j["position"] = position;
    j["date"] = was.Date;
    j["bill"] = was.Bill;
    j["amount"] = was.Amount;
    j["total"] = was.Total;
    j["party"] = PartyJson(d.Party);
    if (!d.Invoice.empty())
        j["invoice"] = d.Invoice;
    // Each field as it is held, whatever the list: a value read is never dropped.
    if (d.Sale)
        j["sale_kind"] = SaleKindName(*d.Sale);
    if (!d.ClaimMonth.empty())
        j["claim_month"] = d.ClaimMonth;
    if (list == ekPmt || !d.InputCredit)
        j["input_credit"] = d.InputCredit;
    if (d.PrintedVat)
        j["vat"] = ExactAmount(*d.PrintedVat);
    if (orphan)
        j["orphan"] = true; // not matched when read: kept until the user attaches or discards it
    PutUnknown(j, d.Unknown);
    return j;
}

// Reading: each failure throws a Thai reason, caught for the part it spoils.
struct BadPart {
    std::string Reason;
};

std::string Text(const Json& object, const char* key, bool required = false)
{
    const auto it = object.find(key);
    if (it == object.end()) {
        if (required)
            throw BadPart{std::string("ไม่มี \"") + key + "\""};
        return {};
    }
    if (!it->is_string())
        throw BadPart{std::string("\"") + key + "\" ไม่ใช่ข้อความ"};
    return it->get<std::string>();
}

std::string CheckedTin(const Json& object)
{
    const std::string tin = Text(object, "tin");
    if (tin.empty())
        return tin;
    const TaxNumberCheck check = CheckTaxNumber(tin);
    if (!check.Ok())
        throw BadPart{check.Error + " (" + tin + ")"};
    return check.Digits;
}

std::string CheckedBranch(const Json& object)
{
    const std::string branch = Text(object, "branch");
    if (!branch.empty())
        if (std::string error = BranchError(branch); !error.empty())
            throw BadPart{error};
    return branch;
}

UnknownKeys UnknownOf(const Json& object, std::initializer_list<std::string_view> known)
{
    UnknownKeys unknown;
    for (const auto& [key, value] : object.items())
        if (std::find(known.begin(), known.end(), key) == known.end())
            unknown[key] = value.dump();
    return unknown;
}

ShopProfile ReadShop(const Json& j)
{
    if (!j.is_object())
        throw BadPart{"ไม่ใช่ข้อมูลชุด"};
    ShopProfile shop;
    shop.Name = Text(j, "name");
    shop.Tin = CheckedTin(j);
    shop.Branch = CheckedBranch(j);
    if (shop.Branch.empty())
        shop.Branch = "00000";
    shop.Establishment = Text(j, "establishment");
    shop.Address = Text(j, "address");
    if (const auto it = j.find("carried_excess"); it != j.end()) {
        if (!it->is_object())
            throw BadPart{"\"carried_excess\" ไม่ใช่ข้อมูลชุด"};
        for (const auto& [month, amount] : it->items()) {
            if (std::string error = MonthError(month); !error.empty())
                throw BadPart{error};
            if (!amount.is_string() || !ParseExactAmount(amount.get<std::string>()))
                throw BadPart{"ยอดยกมาของเดือน " + month + " ไม่ใช่จำนวนเงิน"};
            shop.CarriedExcess[month] = amount.get<std::string>();
        }
    }
    shop.Unknown = UnknownOf(j, {"name", "tin", "branch", "establishment", "address", "carried_excess"});
    return shop;
}

struct Listed {
    TEntryKind List = ekRcp;
    int Position = 0;
    Fingerprint Was;
    TaxDetail Detail;
    bool Orphan = false;
};

Listed ReadEntry(const Json& j)
{
    if (!j.is_object())
        throw BadPart{"ไม่ใช่ข้อมูลชุด"};
    Listed e;
    const std::string list = Text(j, "list", true);
    if (list != "receipts" && list != "payments")
        throw BadPart{"ไม่รู้จักบัญชี \"" + list + "\""};
    e.List = list == "receipts" ? ekRcp : ekPmt;
    const auto position = j.find("position");
    if (position == j.end() || !position->is_number_integer() || position->get<std::int64_t>() < 1 ||
        position->get<std::int64_t>() > 65535)
        throw BadPart{"ลำดับรายการไม่ถูกต้อง"};
    e.Position = position->get<int>();
    e.Was = {Text(j, "date", true), Text(j, "bill", true), Text(j, "amount", true), Text(j, "total", true)};
    for (const std::string* amount : {&e.Was.Amount, &e.Was.Total})
        if (!ParseExactAmount(*amount))
            throw BadPart{"จำนวนเงิน \"" + *amount + "\" ไม่ถูกต้อง"};
    TaxDetail& d = e.Detail;
    if (const auto party = j.find("party"); party != j.end()) {
        if (!party->is_object())
            throw BadPart{"\"party\" ไม่ใช่ข้อมูลชุด"};
        d.Party.Name = Text(*party, "name");
        d.Party.Tin = CheckedTin(*party);
        d.Party.Branch = CheckedBranch(*party);
        d.Party.Unknown = UnknownOf(*party, {"name", "tin", "branch"});
    }
    d.Invoice = Text(j, "invoice");
    if (const std::string kind = Text(j, "sale_kind"); !kind.empty()) {
        if (kind == "taxable")
            d.Sale = SaleKind::Taxable;
        else if (kind == "zero_rated")
            d.Sale = SaleKind::ZeroRated;
        else if (kind == "exempt")
            d.Sale = SaleKind::Exempt;
        else
            throw BadPart{"ไม่รู้จักประเภทการขาย \"" + kind + "\""};
    }
    d.ClaimMonth = Text(j, "claim_month");
    if (!d.ClaimMonth.empty())
        if (std::string error = MonthError(d.ClaimMonth); !error.empty())
            throw BadPart{error};
    if (const auto credit = j.find("input_credit"); credit != j.end()) {
        if (!credit->is_boolean())
            throw BadPart{"\"input_credit\" ต้องเป็น true หรือ false"};
        d.InputCredit = credit->get<bool>();
    }
    if (const std::string vat = Text(j, "vat"); !vat.empty()) {
        d.PrintedVat = ParseExactAmount(vat);
        if (!d.PrintedVat)
            throw BadPart{"ภาษีในใบกำกับ \"" + vat + "\" ไม่ใช่จำนวนเงิน"};
    }
    if (const auto orphan = j.find("orphan"); orphan != j.end())
        e.Orphan = orphan->is_boolean() && orphan->get<bool>();
    d.Unknown = UnknownOf(j, {"list", "position", "date", "bill", "amount", "total", "party", "invoice",
                              "sale_kind", "claim_month", "input_credit", "vat", "orphan"});
    return e;
}

// The one entry of the list with the fingerprint, or 0 when none or several.
int OnlyEntryWith(const TVrkObj& book, TEntryKind list, const Fingerprint& fp)
{
    int found = 0;
    for (int n = 1; n <= book.Count(list); ++n)
        if (FingerprintOf(*book.Entry(list, n)) == fp) {
            if (found != 0)
                return 0;
            found = n;
        }
    return found;
}

std::string ReadAllOf(const std::string& path, bool& missing)
{
    missing = false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        missing = errno == ENOENT;
        throw IoError("เปิดแฟ้ม", path, std::strerror(errno));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw IoError("เปิดแฟ้ม", path, "ไม่ใช่แฟ้มข้อมูลธรรมดา");
    }
    std::string bytes;
    char buffer[65536];
    ssize_t got = 0;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR))
        if (got > 0)
            bytes.append(buffer, static_cast<std::size_t>(got));
    const int error = errno;
    ::close(fd);
    if (got < 0)
        throw IoError("อ่านแฟ้ม", path, std::strerror(error));
    return bytes;
}

} // namespace

std::string TaxSidePath(const std::string& documentPath)
{
    return documentPath + ".tax";
}

std::string TaxBackupPath(const std::string& documentPath)
{
    return documentPath + ".tax.bak";
}

std::string TaxFileText(const TVrkObj& book, const TaxDetails& tax, const std::string& documentSha256)
{
    Json root = Json::object();
    root["format"] = kFormat;
    root["version"] = kVersion;
    root["document_sha256"] = documentSha256;
    if (tax.Shop) {
        const ShopProfile& s = *tax.Shop;
        Json shop = Json::object();
        shop["name"] = s.Name;
        shop["tin"] = s.Tin;
        shop["branch"] = s.Branch;
        shop["establishment"] = s.Establishment;
        shop["address"] = s.Address;
        if (!s.CarriedExcess.empty()) {
            Json excess = Json::object();
            for (const auto& [month, amount] : s.CarriedExcess)
                excess[month] = amount;
            shop["carried_excess"] = excess;
        }
        PutUnknown(shop, s.Unknown);
        root["shop"] = shop;
    }
    Json entries = Json::array();
    for (TEntryKind list : {ekRcp, ekPmt})
        for (int n = 1; n <= book.Count(list); ++n)
            if (const TaxDetail* d = tax.At(list, n))
                entries.push_back(EntryJson(list, n, FingerprintOf(*book.Entry(list, n)), *d, false));
    for (const OrphanDetail& o : tax.Orphans)
        entries.push_back(EntryJson(o.List, o.Position, o.Was, o.Detail, true));
    root["entries"] = entries;
    PutUnknown(root, tax.Unknown);
    return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

TaxFileRead ReadTaxFileText(std::string_view text, const TVrkObj& book, const std::string& documentSha256)
{
    TaxFileRead read;
    read.Tax.Fit(book);
    const Json root = Json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        read.Problems.push_back("แฟ้มรายละเอียดภาษีเสียหาย (ไม่ใช่ JSON ที่อ่านได้) จึงไม่ได้ใช้รายละเอียดในแฟ้มนั้น");
        return read;
    }
    const auto format = root.find("format");
    const auto version = root.find("version");
    if (format == root.end() || *format != kFormat || version == root.end() ||
        !version->is_number_integer()) {
        read.Problems.push_back("แฟ้มรายละเอียดภาษีไม่ใช่รูปแบบ vrk-tax จึงไม่ได้ใช้รายละเอียดในแฟ้มนั้น");
        return read;
    }
    if (version->get<std::int64_t>() > kVersion) {
        read.Problems.push_back("แฟ้มรายละเอียดภาษีเป็นรุ่น " + std::to_string(version->get<std::int64_t>()) +
                                " ซึ่งใหม่กว่าที่โปรแกรมนี้อ่านได้ (รุ่น 1) จึงไม่ได้ใช้รายละเอียดในแฟ้มนั้น");
        return read;
    }
    const auto digest = root.find("document_sha256");
    read.Stale = digest == root.end() || !digest->is_string() || digest->get<std::string>() != documentSha256;

    if (const auto shop = root.find("shop"); shop != root.end()) {
        try {
            read.Tax.Shop = ReadShop(*shop);
        } catch (const BadPart& bad) {
            read.Problems.push_back("ข้อมูลผู้ประกอบการในแฟ้มรายละเอียดภาษีไม่ถูกต้อง: " + bad.Reason);
        }
    }
    std::vector<Listed> listed;
    if (const auto entries = root.find("entries"); entries != root.end()) {
        if (!entries->is_array()) {
            read.Problems.push_back("รายการในแฟ้มรายละเอียดภาษีไม่ใช่ลำดับรายการ จึงไม่ได้ใช้");
        } else {
            int index = 0;
            for (const Json& entry : *entries) {
                ++index;
                try {
                    listed.push_back(ReadEntry(entry));
                } catch (const BadPart& bad) {
                    read.Problems.push_back("รายละเอียดภาษีลำดับที่ " + std::to_string(index) +
                                            " ในแฟ้มไม่ถูกต้อง จึงไม่ได้ใช้: " + bad.Reason);
                }
            }
        }
    }
    read.Tax.Unknown = UnknownOf(root, {"format", "version", "document_sha256", "shop", "entries"});

    // Positions count only when the file was saved with these very bytes;
    // then the details whose place was taken look for their entry by fingerprint.
    std::vector<bool> placed(listed.size(), false);
    if (!read.Stale)
        for (std::size_t i = 0; i < listed.size(); ++i) {
            const Listed& e = listed[i];
            const TEntryRec* entry = book.Entry(e.List, e.Position);
            auto& slot = read.Tax.Lists[e.List];
            if (!e.Orphan && entry != nullptr && FingerprintOf(*entry) == e.Was &&
                !slot[static_cast<std::size_t>(e.Position - 1)]) {
                slot[static_cast<std::size_t>(e.Position - 1)] = e.Detail;
                placed[i] = true;
            }
        }
    for (std::size_t i = 0; i < listed.size(); ++i) {
        if (placed[i])
            continue;
        const Listed& e = listed[i];
        const int n = OnlyEntryWith(book, e.List, e.Was);
        auto& slot = read.Tax.Lists[e.List];
        if (n != 0 && !slot[static_cast<std::size_t>(n - 1)])
            slot[static_cast<std::size_t>(n - 1)] = e.Detail;
        else
            read.Tax.Orphans.push_back({e.List, e.Position, e.Was, e.Detail});
    }
    return read;
}

std::optional<TaxFileRead> ReadTaxSideFile(const std::string& documentPath, const TVrkObj& book)
{
    std::string text;
    std::string document;
    char resolved[PATH_MAX];
    if (::realpath(TaxSidePath(documentPath).c_str(), resolved) != nullptr)
        RemoveLeftovers(resolved); // what a killed save of the side file left, as opening a document does
    try {
        bool missing = false;
        try {
            text = ReadAllOf(TaxSidePath(documentPath), missing);
        } catch (const IoError&) {
            if (missing)
                return std::nullopt;
            throw;
        }
        document = ReadAllOf(documentPath, missing);
    } catch (const IoError& error) {
        TaxFileRead read;
        read.Tax.Fit(book);
        read.Problems.push_back(std::string("อ่านแฟ้มรายละเอียดภาษีไม่ได้: ") + error.what());
        return read;
    }
    return ReadTaxFileText(text, book, Sha256Hex(document));
}

bool SaveWithTaxDetails(TVrkObj& book, const std::string& path, const TaxDetails& tax, bool keepBackup)
{
    const std::string side = TaxSidePath(path);
    struct stat st {};
    const bool sideExists = ::lstat(side.c_str(), &st) == 0;
    if (!book.SaveToFile(path))
        return false;
    if (tax.Empty() && !sideExists)
        return true; // a document without details is saved exactly as before
    const std::string text = TaxFileText(book, tax, Sha256Hex(book.FileBytes()));
    if (keepBackup && sideExists) {
        bool missing = false;
        const std::string old = ReadAllOf(side, missing);
        const std::string backup = TaxBackupPath(path);
        RemoveLeftovers(backup);
        WriteDocumentFile(PlanSave(backup, backup), backup, old);
    }
    const SavePlan plan = PlanSave(side, side);
    RemoveLeftovers(plan.Target);
    WriteDocumentFile(plan, side, text);
    return true;
}

} // namespace vrk
