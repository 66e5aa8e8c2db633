#pragma once

#include "Currency.h"
#include "FileAccess.h"
#include "Records.h"

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vrk {

enum TEntryKind : int { ekRcp = 0, ekPmt = 1 };

// A list already holds the most entries that the counts and the file can represent.
class ListFullError final : public std::length_error {
  public:
    ListFullError();
};

// The document: header texts and the two ordered lists of entries. Positions are
// 1-based. Entries are copied in and handed out by value.
class TVrkObj final {
  public:
    TVrkObj(); // an empty document with the default header

    void Clear(); // empties both lists; keeps header and file name; not modified

    // Entry changes. Each marks the document modified. Insert takes 1..count+1,
    // Replace and Delete 1..count; other positions throw std::out_of_range and
    // change nothing. Adding to a full list throws ListFullError.
    void AddRcp(const TEntryRec& entry);
    void AddPmt(const TEntryRec& entry);
    void InsertRcp(std::uint16_t n, const TEntryRec& entry);
    void InsertPmt(std::uint16_t n, const TEntryRec& entry);
    void ReplaceRcp(std::uint16_t n, const TEntryRec& entry);
    void ReplacePmt(std::uint16_t n, const TEntryRec& entry);
    void DeleteRcp(std::uint16_t n);
    void DeletePmt(std::uint16_t n);
    // The same changes on the list of the given kind.
    void Add(TEntryKind kind, const TEntryRec& entry);
    void Insert(TEntryKind kind, std::uint16_t n, const TEntryRec& entry);
    void Replace(TEntryKind kind, std::uint16_t n, const TEntryRec& entry);
    void Delete(TEntryKind kind, std::uint16_t n);
    // Puts a record back exactly as the list held it (taking back a change):
    // inserted at n, or in place of the entry at n.
    void InsertHeld(TEntryKind kind, std::uint16_t n, const TEntryRec& held);
    void ReplaceHeld(TEntryKind kind, std::uint16_t n, const TEntryRec& held);

    std::uint16_t CountRcp() const { return static_cast<std::uint16_t>(m_rcp.size()); }
    std::uint16_t CountPmt() const { return static_cast<std::uint16_t>(m_pmt.size()); }
    std::uint16_t Count(TEntryKind kind) const { return static_cast<std::uint16_t>(List(kind).size()); }

    // Field getters: n outside 1..count gives the zero value (empty text).
    std::uint8_t GetDay(TEntryKind kind, std::int32_t n) const;
    std::uint8_t GetMonth(TEntryKind kind, std::int32_t n) const;
    std::int16_t GetYear(TEntryKind kind, std::int32_t n) const;
    std::string GetBill(TEntryKind kind, std::int32_t n) const; // UTF-8
    std::string GetDesc(TEntryKind kind, std::int32_t n) const; // UTF-8
    Currency GetAmount(TEntryKind kind, std::int32_t n) const;
    Currency GetVat(TEntryKind kind, std::int32_t n) const;
    Currency GetTotal(TEntryKind kind, std::int32_t n) const;
    Currency GetRate(TEntryKind kind, std::int32_t n) const;
    bool GetVatIncluded(TEntryKind kind, std::int32_t n) const;
    // The whole record, or nullptr when n is out of range.
    const TEntryRec* Entry(TEntryKind kind, std::int32_t n) const;

    // Page-header texts (UTF-8). Setters keep the first 50 characters and leave
    // Modified alone.
    std::string GetHeaderLeft() const;
    std::string GetHeaderCenter() const;
    std::string GetHeaderRight() const;
    void SetHeaderLeft(std::string_view text);
    void SetHeaderCenter(std::string_view text);
    void SetHeaderRight(std::string_view text);
    bool GetPrintPageNo() const { return m_header.PrintPageNo != 0; }
    void SetPrintPageNo(bool on) { m_header.PrintPageNo = on ? 1 : 0; }
    const TFileHeader& Header() const { return m_header; }
    // Puts back the page-header texts and the page-number choice of another
    // header, byte for byte; leaves Modified alone.
    void RestorePageHeader(const TFileHeader& from);

    const std::string& FileName() const { return m_fileName; }
    bool Modified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified, m_revision += modified ? 1 : 0; }
    // Counts the changes made to the entries, so that a copy of the changed
    // document (a recovery file) is written again only after a new change.
    std::uint64_t Revision() const { return m_revision; }
    // The stamp of the document's file as read or saved last.
    const std::optional<FileStamp>& Stamp() const { return m_stamp; }

    // File access. LoadFromFile reads the whole file or, on an IoError, leaves
    // the document as it was. SaveToFile returns false (after a beep) when the
    // volume lacks the space; otherwise it writes a new file and renames it over
    // the target, so a failure leaves the old file whole. Throws IoError.
    void LoadFromFile(const std::string& path);
    bool SaveToFile(const std::string& path);
    std::int32_t FileSizeNeeded() const;
    // Whether path names the document's own file and that file was changed on
    // disk (another program, another copy of this one) since it was read or saved.
    bool ChangedOnDisk(const std::string& path) const;
    // The bytes SaveToFile writes; reading them back into a changed document
    // named as fileName, whose file had the given stamp (a recovered document).
    // LoadRecovered throws IoError naming shownPath when the bytes are no document.
    std::string FileBytes() const;
    void LoadRecovered(std::string_view bytes, const std::string& shownPath, const std::string& fileName,
                       std::optional<FileStamp> stamp);

    // Texts every view shows. Columns 1..8: date, bill, description, amount,
    // VAT, total, rate, VAT kind. Empty for n beyond the list or another column.
    std::string GetRcpCellText(std::int32_t n, int column) const;
    std::string GetPmtCellText(std::int32_t n, int column) const;
    std::string GetCellText(TEntryKind kind, std::int32_t n, int column) const;

    // Totals in this order: receipts' amount, VAT, total; payments' amount, VAT, total.
    std::array<Currency, 6> CalcTotals() const;
    std::array<std::string, 6> TotalsText() const;

  private:
    EntryList& List(TEntryKind kind) { return kind == ekRcp ? m_rcp : m_pmt; }
    const EntryList& List(TEntryKind kind) const { return kind == ekRcp ? m_rcp : m_pmt; }

    TFileHeader m_header{};
    EntryList m_rcp;
    EntryList m_pmt;
    std::string m_fileName;
    bool m_modified = false;
    std::optional<FileStamp> m_stamp; // of the file as read or written last
    std::uint64_t m_revision = 0;
};

// "1,234,567.89": two decimals (half to even), thousands commas, a point.
std::string FormatAmount(Currency value);

// The copy taken of an entry when it is stored: fields kept, over-long strings
// cut, fill bytes and the bytes after each text zeroed.
TEntryRec CopyEntry(const TEntryRec& entry);

} // namespace vrk
