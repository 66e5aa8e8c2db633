#include "docwin/Document.h"

#include "docwin/DocumentChanges.h"
#include "model/Sha256.h"
#include "model/TaxFile.h"

#include <QUndoStack>

namespace vrk {

Document::Document(QObject* parent) : QObject(parent), m_undo(new QUndoStack(this))
{
    connect(m_undo, &QUndoStack::indexChanged, this, [this] { FollowHistory(); });
    connect(m_undo, &QUndoStack::cleanChanged, this, [this] { FollowHistory(); });
}

Document::~Document()
{
    // The history goes with this object's children, after this part of it is
    // gone: it must not report its last index change to it.
    m_undo->disconnect(this);
}

QString Document::Title() const
{
    const QString file = FileName();
    return file.isEmpty() ? m_untitledName : file;
}

void Document::SetUntitledName(const QString& name)
{
    const QString before = Title();
    m_untitledName = name;
    if (Title() != before)
        emit fileNameChanged(Title());
}

void Document::Push(std::unique_ptr<QUndoCommand> change)
{
    // The stack runs redo() before it takes the command: a change refused
    // there throws out of push, and the command is dropped here unrecorded.
    m_undo->push(change.get());
    change.release();
}

void Document::Add(TEntryKind kind, const TEntryRec& entry)
{
    const auto n = static_cast<std::uint16_t>(m_book.Count(kind) + 1);
    Push(std::make_unique<EntryChange>(*this, kind, EntryChange::Kind::Add, n, entry));
}

void Document::Insert(TEntryKind kind, EntryPosition at, const TEntryRec& entry)
{
    Push(std::make_unique<EntryChange>(*this, kind, EntryChange::Kind::Insert, at.Index(), entry));
}

void Document::Replace(TEntryKind kind, EntryPosition at, const TEntryRec& entry)
{
    Push(std::make_unique<EntryChange>(*this, kind, EntryChange::Kind::Replace, at.Index(), entry));
}

void Document::Delete(TEntryKind kind, EntryPosition at)
{
    Push(std::make_unique<EntryChange>(*this, kind, EntryChange::Kind::Delete, at.Index(), TEntryRec{}));
}

void Document::Append(const std::vector<NewEntry>& entries, const QString& text)
{
    if (entries.empty())
        return;
    Push(std::make_unique<AppendChange>(*this, entries, text));
}

void Document::ChangePageHeader(const TFileHeader& header)
{
    Push(std::make_unique<PageHeaderChange>(*this, header));
}

void Document::SetTaxDetail(TEntryKind kind, EntryPosition at, const std::optional<TaxDetail>& detail)
{
    const int n = at.Index();
    if (n < 1 || n > m_book.Count(kind))
        throw std::out_of_range("no such entry");
    TaxDetails after = m_tax;
    after.Lists[kind][static_cast<std::size_t>(n - 1)] = detail;
    const QString text =
        QStringLiteral("รายละเอียดภาษีของ") +
        (kind == ekRcp ? QStringLiteral("รายการรายรับที่ ") : QStringLiteral("รายการรายจ่ายที่ ")) +
        QString::number(n);
    Push(std::make_unique<TaxChange>(*this, text, std::move(after), kind, n));
}

void Document::SetShop(const std::optional<ShopProfile>& shop)
{
    TaxDetails after = m_tax;
    after.Shop = shop;
    Push(std::make_unique<TaxChange>(*this, QStringLiteral("ข้อมูลผู้ประกอบการ"), std::move(after), ekRcp, 0));
}

void Document::AttachOrphan(int index, EntryPosition at)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_tax.Orphans.size())
        throw std::out_of_range("no such detail");
    const TEntryKind kind = m_tax.Orphans[static_cast<std::size_t>(index)].List;
    const int n = at.Index();
    if (n < 1 || n > m_book.Count(kind) || m_tax.At(kind, n) != nullptr)
        throw std::out_of_range("the entry has details");
    TaxDetails after = m_tax;
    after.Lists[kind][static_cast<std::size_t>(n - 1)] =
        after.Orphans[static_cast<std::size_t>(index)].Detail;
    after.Orphans.erase(after.Orphans.begin() + index);
    Push(std::make_unique<TaxChange>(*this, QStringLiteral("ผูกรายละเอียดภาษีกับรายการ"), std::move(after), kind,
                                     n));
}

void Document::DiscardOrphan(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_tax.Orphans.size())
        throw std::out_of_range("no such detail");
    TaxDetails after = m_tax;
    after.Orphans.erase(after.Orphans.begin() + index);
    Push(std::make_unique<TaxChange>(*this, QStringLiteral("ทิ้งรายละเอียดภาษี"), std::move(after), ekRcp, 0));
}

std::string Document::TaxText() const
{
    if (m_tax.Empty())
        return {};
    return TaxFileText(m_book, m_tax, Sha256Hex(m_book.FileBytes()));
}

void Document::FollowHistory()
{
    // Every step away from the saved state counts as a new change (the
    // recovery file is written again); a step back to it is unmodified.
    const bool modified = !m_undo->isClean();
    m_book.SetModified(modified);
    if (modified != m_modifiedShown) {
        m_modifiedShown = modified;
        emit modifiedChanged(modified);
    }
}

void Document::Load(const QString& path)
{
    const QString titleBefore = Title();
    TVrkObj book;
    book.LoadFromFile(path.toStdString());
    std::optional<TaxFileRead> read = ReadTaxSideFile(path.toStdString(), book);
    m_book = std::move(book);
    m_tax = {};
    m_taxProblems.clear();
    m_keepTaxBackup = false;
    if (read) {
        m_tax = std::move(read->Tax);
        for (const std::string& problem : read->Problems)
            m_taxProblems << QString::fromStdString(problem);
        if (read->Orphans() > 0)
            m_taxProblems << QStringLiteral("รายละเอียดภาษี %1 รายการจับคู่กับรายการในแฟ้มไม่ได้ "
                                            "(ยังเก็บไว้ ดูได้ที่ \"รายละเอียดภาษีที่ไม่มีรายการ…\")")
                                 .arg(read->Orphans());
        m_keepTaxBackup = !read->Problems.empty();
    }
    m_tax.Fit(m_book);
    Reloaded(titleBefore);
}

void Document::Adopt(TVrkObj book)
{
    Adopt(std::move(book), {});
}

void Document::Adopt(TVrkObj book, std::string_view taxText)
{
    const QString titleBefore = Title();
    m_book = std::move(book);
    m_tax = {};
    m_taxProblems.clear();
    m_keepTaxBackup = false;
    if (!taxText.empty()) {
        TaxFileRead read = ReadTaxFileText(taxText, m_book, Sha256Hex(m_book.FileBytes()));
        m_tax = std::move(read.Tax);
        for (const std::string& problem : read.Problems)
            m_taxProblems << QString::fromStdString(problem);
    }
    m_tax.Fit(m_book);
    Reloaded(titleBefore);
}

void Document::Reloaded(const QString& titleBefore)
{
    // A recovered document is changed from the start: no state of its
    // history is the saved one.
    const bool changed = m_book.Modified();
    m_undo->clear();
    if (changed)
        m_undo->resetClean();
    FollowHistory();
    emit reloaded();
    if (Title() != titleBefore)
        emit fileNameChanged(Title());
}

bool Document::SaveTo(const QString& path)
{
    const QString titleBefore = Title();
    const bool wasModified = m_book.Modified();
    try {
        if (!SaveWithTaxDetails(m_book, path.toStdString(), m_tax, m_keepTaxBackup))
            return false;
    } catch (...) {
        // The document file may be written while its side file failed: the
        // details are not saved, so the document stays changed.
        if (wasModified)
            m_book.SetModified(true);
        throw;
    }
    m_keepTaxBackup = false;
    m_undo->setClean();
    FollowHistory();
    if (Title() != titleBefore)
        emit fileNameChanged(Title());
    return true;
}

} // namespace vrk
