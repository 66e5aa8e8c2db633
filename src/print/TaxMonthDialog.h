#pragma once

#include "model/TaxReport.h"

#include <QDialog>

#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace vrk {

// The month of a tax paper, chosen from the document's tax months (the last
// one first chosen); for the worksheet also the filing: its date, whether it
// is filed online and the penalty, all optional.
class TaxMonthDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TaxMonthDialog)

  public:
    TaxMonthDialog(const QString& title, const std::vector<TaxMonth>& months, bool withFiling,
                   QWidget* parent = nullptr);

    QComboBox* cmbMonth = nullptr;
    QCheckBox* chkFiled = nullptr;   // the worksheet only
    QLineEdit* edtFiled = nullptr;   // DD/MM/YYYY
    QCheckBox* chkOnline = nullptr;  // filed online
    QLineEdit* edtPenalty = nullptr; // empty: none

    TaxMonth Month() const;
    // The filing as accepted; nothing when not filed.
    const std::optional<Pp30Filing>& Filing() const { return m_filing; }

    // Refuses a filing date or a penalty that cannot be read, with a message.
    void accept() override;

  private:
    std::vector<TaxMonth> m_months;
    std::optional<Pp30Filing> m_filing;
};

} // namespace vrk
