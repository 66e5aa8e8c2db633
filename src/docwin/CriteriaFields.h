#pragma once

#include "model/EntryFilter.h"

#include <QWidget>

#include <optional>

class QComboBox;
class QGridLayout;
class QLineEdit;

namespace vrk {

// The fields of a search: a text, an amount or a range of amounts over a
// money column, a range of dates (day/month/year as entered, e.g. 5/3/2567).
// Shared by the find dialog and the filter bar.
class CriteriaFields final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CriteriaFields)

  public:
    explicit CriteriaFields(QWidget* parent = nullptr);

    // The criteria typed, or nothing with the Thai reason in error when a
    // field cannot be read (the first such field gets the focus when asked).
    std::optional<EntryCriteria> Read(QString& error, bool focusWrongField) const;
    void Clear();

    QLineEdit* edtText = nullptr;
    QLineEdit* edtAmountFrom = nullptr;
    QLineEdit* edtAmountTo = nullptr;
    QComboBox* cmbColumn = nullptr; // any, amount, VAT, total
    QLineEdit* edtDateFrom = nullptr;
    QLineEdit* edtDateTo = nullptr;

  signals:
    void edited();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    bool OneRowFits(int width) const;
    void Arrange(bool oneRow);

    QGridLayout* m_grid = nullptr;
    QWidget* m_textPart = nullptr;
    QWidget* m_rangePart = nullptr;
    bool m_oneRow = true;
};

// Reads "5/3/2567" or "5-3-2567" (day, month, year as entered).
std::optional<EntryDate> ParseEntryDate(const QString& text);

} // namespace vrk
