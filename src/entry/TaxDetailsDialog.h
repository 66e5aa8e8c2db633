#pragma once

#include "model/TaxDetails.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace vrk {

// The tax invoice details of one entry: the other party (name, tax number,
// head office or branch), the invoice number, and for a receipt the kind of
// sale, for a payment the claim month and whether input credit is claimed.
// OK checks every field and tells in Thai what is wrong, leaving the dialog open.
class TaxDetailsDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TaxDetailsDialog)

  public:
    // entry: the record the details are for; detail: its details, if any.
    TaxDetailsDialog(TEntryKind list, const TEntryRec& entry, const TaxDetail* detail,
                     QWidget* parent = nullptr);

    // The details as typed, once accepted.
    const TaxDetail& Result() const { return m_result; }

    void accept() override;

  private:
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
