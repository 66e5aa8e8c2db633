#pragma once

#include "docwin/EntryPosition.h"
#include "entry/EntryMode.h"
#include "model/Book.h"
#include "model/Vat.h"

#include <QDialog>

#include <optional>
#include <string>

class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace vrk {

class TCurrencyEdit;
class TMaskEdit;
class TSpinEdit;
class TDrawGrid;
class Document;

// The entry dialog: adds, inserts, edits or deletes one receipt or payment of
// the active document, in the mode its Tag holds, and works out VAT and total
// as the user types. Created once for the whole run; what the user leaves in
// the date, the rate and the VAT kind carries over to the next showing.
class TfrmVrkWork final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmVrkWork)

  public:
    explicit TfrmVrkWork(QWidget* parent = nullptr);
    ~TfrmVrkWork() override;

    EntryMode Tag; // the mode
    // The document the dialog works on, and the entry that Insert, Edit and
    // Delete work at; set by whoever shows it.
    Document* Doc = nullptr;
    EntryPosition At;

    TSpinEdit* sedtDay = nullptr;
    TSpinEdit* sedtMonth = nullptr;
    TSpinEdit* sedtYear = nullptr;
    TMaskEdit* medtBill = nullptr;
    QComboBox* cbbDesc = nullptr;
    TCurrencyEdit* cedtAmo = nullptr;
    TCurrencyEdit* cedtVat = nullptr;
    TCurrencyEdit* cedtTotal = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QRadioButton* rdoInc = nullptr;
    QRadioButton* rdoExc = nullptr;
    TCurrencyEdit* cedtRate = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    void btnOKClick();
    void btnCancelClick();

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void CreateControls();
    void SetTabOrder();
    void FormCreate();
    void FormActivate();

    void FillRcpDescList();
    void FillPmtDescList();
    void FillDescList(const QStringList& suggestions);
    void ResetEntryFields();
    void LoadEntry(const TVrkObj& doc, TEntryKind kind, int n);
    void EnableInputs(bool enabled);

    // The VAT rules, run by changes of the amount, the rate and the VAT kind.
    void cedtAmoChange();
    void cedtRateChange();
    void rdoIncClick(QObject* sender);
    void ShowVatAndTotal(const std::optional<VatAndTotal>& worked);

    // OK, step by step.
    TEntryRec BuildEntry() const;
    // Whether entry holds exactly what the showing loaded.
    bool IsLoadedEntry(const TEntryRec& entry) const;
    bool StoreEntry(Document& doc, TEntryKind kind, EntryCommand operation, const TEntryRec& entry);
    void DeleteEntry(Document& doc, TEntryKind kind);

    // A text loaded from the document: as shown, and its bytes as stored. OK
    // with the field unchanged stores the bytes, so that what the code page
    // leaves undefined (shown as U+FFFD) is not replaced by "?".
    struct LoadedText {
        QString Shown;
        std::string Bytes;
    };
    std::optional<LoadedText> m_loadedBill;
    std::optional<LoadedText> m_loadedDesc;
    // The entry an edit or delete showing loaded, as stored.
    std::optional<TEntryRec> m_loadedEntry;
};

extern TfrmVrkWork* frmVrkWork;

} // namespace vrk
