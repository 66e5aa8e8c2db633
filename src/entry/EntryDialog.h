#pragma once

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
class TfrmChild;

// The modes of the entry dialog: the tens digit names the list (1 receipts,
// 2 payments), the units digit the operation.
enum TEntryMode : int {
    emAddRcp = 11,
    emInsertRcp = 12,
    emEditRcp = 13,
    emDeleteRcp = 14,
    emAddPmt = 21,
    emInsertPmt = 22,
    emEditPmt = 23,
    emDeletePmt = 24,
};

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

    int Tag = 0; // the mode (TEntryMode)
    // The document window the dialog works on, set by whoever shows it.
    TfrmChild* Child = nullptr;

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
    bool StoreEntry(TfrmChild& child, TEntryKind kind, int operation, const TEntryRec& entry);
    void DeleteEntry(TfrmChild& child, TEntryKind kind);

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
