#include "Book.h"

#include "Cp874.h"

#include <cstring>
#include <string>

namespace vrk {
namespace {

void RequirePosition(std::uint32_t n, std::size_t last, const char* operation)
{
    if (n < 1 || n > last)
        throw std::out_of_range(std::string(operation) + ": ตำแหน่ง " + std::to_string(n) + " อยู่นอกช่วง 1 ถึง " +
                                std::to_string(last));
}

template <std::size_t N> void SetHeaderText(ShortString<N>& field, std::string_view utf8)
{
    const std::string bytes = Utf8ToCp874(utf8);
    const std::string_view kept = std::string_view(bytes).substr(0, N);
    if (field.Bytes() != kept)
        field.AssignBytes(kept);
}

} // namespace

ListFullError::ListFullError() : std::length_error("รายการเต็มแล้ว: แต่ละด้านเก็บได้ไม่เกิน 65535 รายการ") {}

TEntryRec CopyEntry(const TEntryRec& entry)
{
    TEntryRec copy{};
    copy.Day = entry.Day;
    copy.Month = entry.Month;
    copy.Year = entry.Year;
    copy.Bill.AssignBytes(entry.Bill.Bytes());
    copy.Desc.AssignBytes(entry.Desc.Bytes());
    copy.Amount = entry.Amount;
    copy.Vat = entry.Vat;
    copy.Total = entry.Total;
    copy.Rate = entry.Rate;
    copy.VatIncluded = entry.VatIncluded;
    return copy;
}

TVrkObj::TVrkObj()
{
    m_header = TFileHeader{};
    m_header.Signature.AssignBytes("VRK");
    m_header.Version = kFileVersion;
    m_header.CreatorTag.AssignBytes("wtm4826");
    SetHeaderLeft("เดือน");
    SetHeaderCenter("บันทึกรายรับ-รายจ่ายประจำวัน");
    SetHeaderRight("แผ่นที่");
    m_header.PrintPageNo = 1;
}

void TVrkObj::Clear()
{
    m_rcp.clear();
    m_rcp.shrink_to_fit();
    m_pmt.clear();
    m_pmt.shrink_to_fit();
    m_modified = false;
}

void TVrkObj::Add(TEntryKind kind, const TEntryRec& entry)
{
    auto& list = List(kind);
    if (list.size() >= kMaxEntries)
        throw ListFullError();
    list.push_back(CopyEntry(entry));
    m_modified = true;
    ++m_revision;
}

void TVrkObj::Insert(TEntryKind kind, std::uint16_t n, const TEntryRec& entry)
{
    auto& list = List(kind);
    RequirePosition(n, list.size() + 1, "Insert");
    if (list.size() >= kMaxEntries)
        throw ListFullError();
    list.insert(list.begin() + (n - 1), CopyEntry(entry));
    m_modified = true;
    ++m_revision;
}

void TVrkObj::Replace(TEntryKind kind, std::uint16_t n, const TEntryRec& entry)
{
    auto& list = List(kind);
    RequirePosition(n, list.size(), "Replace");
    list[n - 1] = CopyEntry(entry);
    m_modified = true;
    ++m_revision;
}

void TVrkObj::InsertHeld(TEntryKind kind, std::uint16_t n, const TEntryRec& held)
{
    auto& list = List(kind);
    RequirePosition(n, list.size() + 1, "Insert");
    if (list.size() >= kMaxEntries)
        throw ListFullError();
    list.insert(list.begin() + (n - 1), held);
    m_modified = true;
    ++m_revision;
}

void TVrkObj::ReplaceHeld(TEntryKind kind, std::uint16_t n, const TEntryRec& held)
{
    auto& list = List(kind);
    RequirePosition(n, list.size(), "Replace");
    list[n - 1] = held;
    m_modified = true;
    ++m_revision;
}

void TVrkObj::Delete(TEntryKind kind, std::uint16_t n)
{
    auto& list = List(kind);
    RequirePosition(n, list.size(), "Delete");
    list.erase(list.begin() + (n - 1));
    m_modified = true;
    ++m_revision;
}

void TVrkObj::AddRcp(const TEntryRec& entry)
{
    Add(ekRcp, entry);
}
void TVrkObj::AddPmt(const TEntryRec& entry)
{
    Add(ekPmt, entry);
}
void TVrkObj::InsertRcp(std::uint16_t n, const TEntryRec& entry)
{
    Insert(ekRcp, n, entry);
}
void TVrkObj::InsertPmt(std::uint16_t n, const TEntryRec& entry)
{
    Insert(ekPmt, n, entry);
}
void TVrkObj::ReplaceRcp(std::uint16_t n, const TEntryRec& entry)
{
    Replace(ekRcp, n, entry);
}
void TVrkObj::ReplacePmt(std::uint16_t n, const TEntryRec& entry)
{
    Replace(ekPmt, n, entry);
}
void TVrkObj::DeleteRcp(std::uint16_t n)
{
    Delete(ekRcp, n);
}
void TVrkObj::DeletePmt(std::uint16_t n)
{
    Delete(ekPmt, n);
}

const TEntryRec* TVrkObj::Entry(TEntryKind kind, std::int32_t n) const
{
    const auto& list = List(kind);
    if (n < 1 || static_cast<std::size_t>(n) > list.size())
        return nullptr;
    return &list[static_cast<std::size_t>(n - 1)];
}

std::uint8_t TVrkObj::GetDay(TEntryKind kind, std::int32_t n) const
{
    const TEntryRec* e = Entry(kind, n);
    return e ? e->Day : 0;
}

std::uint8_t TVrkObj::GetMonth(TEntryKind kind, std::int32_t n) const
{
    const TEntryRec* e = Entry(kind, n);
    return e ? e->Month : 0;
}

std::int16_t TVrkObj::GetYear(TEntryKind kind, std::int32_t n) const
{
    const TEntryRec* e = Entry(kind, n);
    return e ? e->Year : 0;
}

std::string TVrkObj::GetBill(TEntryKind kind, std::int32_t n) const
{
    const TEntryRec* e = Entry(kind, n);
    return e ? Cp874ToUtf8(e->Bill.Bytes()) : std::string();
}

std::string TVrkObj::GetDesc(TEntryKind kind, std::int32_t n) const
{
    const TEntryRec* e = Entry(kind, n);
    return e ? Cp874ToUtf8(e->Desc.Bytes()) : std::string();
}

Currency TVrkObj::GetAmount(TEntryKind kind, std::int32_t n) const
{
    const TEntryRec* e = Entry(kind, n);
    return e ? e->Amount : Currency();
}

Currency TVrkObj::GetVat(TEntryKind kind, std::int32_t n) const
{
    const TEntryRec* e = Entry(kind, n);
    return e ? e->Vat : Currency();
}

Currency TVrkObj::GetTotal(TEntryKind kind, std::int32_t n) const
{
    const TEntryRec* e = Entry(kind, n);
    return e ? e->Total : Currency();
}

Currency TVrkObj::GetRate(TEntryKind kind, std::int32_t n) const
{
    const TEntryRec* e = Entry(kind, n);
    return e ? e->Rate : Currency();
}

bool TVrkObj::GetVatIncluded(TEntryKind kind, std::int32_t n) const
{
    const TEntryRec* e = Entry(kind, n);
    return e && e->VatIncluded != 0;
}

std::string TVrkObj::GetHeaderLeft() const
{
    return Cp874ToUtf8(m_header.HeaderLeft.Bytes());
}
std::string TVrkObj::GetHeaderCenter() const
{
    return Cp874ToUtf8(m_header.HeaderCenter.Bytes());
}
std::string TVrkObj::GetHeaderRight() const
{
    return Cp874ToUtf8(m_header.HeaderRight.Bytes());
}
void TVrkObj::RestorePageHeader(const TFileHeader& from)
{
    m_header.HeaderLeft = from.HeaderLeft;
    m_header.HeaderCenter = from.HeaderCenter;
    m_header.HeaderRight = from.HeaderRight;
    m_header.PrintPageNo = from.PrintPageNo;
}

void TVrkObj::SetHeaderLeft(std::string_view text)
{
    SetHeaderText(m_header.HeaderLeft, text);
}
void TVrkObj::SetHeaderCenter(std::string_view text)
{
    SetHeaderText(m_header.HeaderCenter, text);
}
void TVrkObj::SetHeaderRight(std::string_view text)
{
    SetHeaderText(m_header.HeaderRight, text);
}

} // namespace vrk
