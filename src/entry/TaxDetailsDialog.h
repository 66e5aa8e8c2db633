#pragma once

#include "model/PartyDirectory.h"
#include "model/TaxDetails.h"

#include <QDialog>

#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QCompleter;
class QLineEdit;
class QStringListModel;

namespace vrk {

// The tax invoice details of one entry: the other party (name, tax number,
// head office or branch), the invoice number, and for a receipt the kind of
// sale, for a payment the claim month and whether input credit is claimed.
// OK checks every field and tells in Thai what is wrong, leaving the dialog open.
// Typing a name or tax number offers the parties typed before (the user's
// parties directory); one choice fills name, tax number and branch, and the
// party accepted is remembered there.
class TaxDetailsDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TaxDetailsDialog)

  public:
    // entry: the record the details are for; detail: its details, if any.
    TaxDetailsDialog(TEntryKind list, const TEntryRec& entry, const TaxDetail* detail,
                     QWidget* parent = nullptr);
    ~TaxDetailsDialog() override;

    // The details as typed, once accepted.
    const TaxDetail& Result() const { return m_result; }

    void accept() override;

  private:
    void OfferParties(const QString& typed);
    void TakeParty(const QString& shown);
    void Fill(const TaxParty& party);

    std::unique_ptr<PartyDirectory> m_parties; // none when it cannot be opened: nothing offered
    std::vector<TaxParty> m_offered;
    QStringListModel* m_offeredModel = nullptr;
    TEntryKind m_list;
    TEntryRec m_entry;
    TaxDetail m_result;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_tin = nullptr;
    QCheckBox* m_headOffice = nullptr;
    QLineEdit* m_branch = nullptr;
    QLineEdit* m_invoice = nullptr;
    QComboBox* m_saleKind = nullptr;   // receipts
    QLineEdit* m_claimMonth = nullptr; // payments
    QCheckBox* m_noCredit = nullptr;   // payments
};

} // namespace vrk
