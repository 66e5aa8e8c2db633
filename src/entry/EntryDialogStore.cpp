#include "entry/EntryDialog.h"

#include "docwin/Document.h"
#include "platform/CurrencyEdit.h"
#include "platform/Guard.h"
#include "platform/MaskEdit.h"
#include "platform/SpinEdit.h"
#include "platform/UiServices.h"

#include <QComboBox>
#include <QRadioButton>

namespace vrk {

namespace {

// The message of a failed add, insert or edit, by list and operation.
QString FailureText(TEntryKind kind, EntryCommand operation)
{
    static const char* const kTexts[2][3] = {
        {"ไม่สามารถเพิ่มรายการรายรับได้", "ไม่สามารถแทรกรายการรายรับได้", "ไม่สามารถแก้ไขรายการรายรับได้"},
        {"ไม่สามารถเพิ่มรายการรายจ่ายได้", "ไม่สามารถแทรกรายการรายจ่ายได้", "ไม่สามารถแก้ไขรายการรายจ่ายได้"},
    };
    return QString::fromUtf8(kTexts[kind == ekRcp ? 0 : 1][static_cast<int>(operation) - 1]);
}

} // namespace

TEntryRec TfrmVrkWork::BuildEntry() const
{
    TEntryRec entry =
        MakeEntry(sedtDay->Value(), sedtMonth->Value(), sedtYear->Value(), medtBill->Text().toStdString(),
                  cbbDesc->currentText().left(25).toStdString(), cedtAmo->Value(), cedtVat->Value(),
                  cedtTotal->Value(), cedtRate->Value(), rdoInc->isChecked());
    // A loaded text the user left as it was goes back byte for byte.
    if (m_loadedBill && medtBill->Text() == m_loadedBill->Shown)
        entry.Bill.AssignBytes(m_loadedBill->Bytes);
    if (m_loadedDesc && cbbDesc->currentText() == m_loadedDesc->Shown)
        entry.Desc.AssignBytes(m_loadedDesc->Bytes);
    // VAT and total follow from amount, rate and kind: while those are as
    // loaded, the stored figures stay, however they were once worked out.
    if (m_loadedEntry && entry.Amount == m_loadedEntry->Amount && entry.Rate == m_loadedEntry->Rate &&
        (entry.VatIncluded != 0) == (m_loadedEntry->VatIncluded != 0)) {
        entry.Vat = m_loadedEntry->Vat;
        entry.Total = m_loadedEntry->Total;
    }
    return entry;
}

bool TfrmVrkWork::IsLoadedEntry(const TEntryRec& entry) const
{
    const TEntryRec* loaded = m_loadedEntry ? &*m_loadedEntry : nullptr;
    return loaded && entry.Day == loaded->Day && entry.Month == loaded->Month && entry.Year == loaded->Year &&
           entry.Bill.Bytes() == loaded->Bill.Bytes() && entry.Desc.Bytes() == loaded->Desc.Bytes() &&
           entry.Amount == loaded->Amount && entry.Vat == loaded->Vat && entry.Total == loaded->Total &&
           entry.Rate == loaded->Rate && (entry.VatIncluded != 0) == (loaded->VatIncluded != 0);
}

void TfrmVrkWork::btnOKClick()
{
    const TEntryRec entry = BuildEntry();
    if (!Tag.IsSet())
        return;
    const EntryCommand operation = Tag.Operation();
    if (operation != EntryCommand::Delete && cbbDesc->currentText().isEmpty()) {
        Ui().Beep();
        cbbDesc->setFocus();
        return;
    }
    Document* doc = Doc;
    if (!doc)
        return;
    const TEntryKind kind = Tag.List();

    if (operation == EntryCommand::Delete) {
        // Deleting has no guard of its own: a failure reaches the default
        // error report, and the dialog stays open.
        Guarded([&] {
            DeleteEntry(*doc, kind);
            accept();
        });
        return;
    }
    // An edit that changed nothing is no change: nothing stored, nothing to undo.
    if (operation == EntryCommand::Edit && IsLoadedEntry(entry)) {
        accept();
        return;
    }
    if (!StoreEntry(*doc, kind, operation, entry)) {
        Ui().MessageBox(QStringLiteral("ผิดพลาด"), FailureText(kind, operation), MsgIcon::Error,
                        MsgButtons::Ok);
        return;
    }
    if (operation == EntryCommand::Add) {
        // The dialog stays up for the next entry, with date, rate and VAT kind kept.
        ResetEntryFields();
        sedtDay->setFocus();
        sedtDay->SelectWhole();
    } else {
        accept();
    }
}

bool TfrmVrkWork::StoreEntry(Document& doc, TEntryKind kind, EntryCommand operation, const TEntryRec& entry)
{
    try {
        switch (operation) {
        case EntryCommand::Add:
            doc.Add(kind, entry);
            break;
        case EntryCommand::Insert:
            doc.Insert(kind, At, entry);
            break;
        case EntryCommand::Edit:
            doc.Replace(kind, At, entry);
            break;
        case EntryCommand::Delete:
            break;
        }
    } catch (...) {
        return false;
    }
    return true;
}

void TfrmVrkWork::DeleteEntry(Document& doc, TEntryKind kind)
{
    doc.Delete(kind, At);
}

} // namespace vrk
