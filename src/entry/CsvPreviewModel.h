#pragma once

#include "model/CsvImport.h"

#include <QAbstractTableModel>

#include <QString>

#include <array>
#include <map>
#include <vector>

namespace vrk {

// The rows of a planned import as the preview shows them: each with a tick
// (none for a row that cannot be taken), the entry as it will be stored, its
// list and what is wrong with it, is doubtful (a duplicate) or was changed (cut).
class CsvPreviewModel final : public QAbstractTableModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CsvPreviewModel)

  public:
    enum Column { Tick, Line, Date, Bill, Desc, Amount, Rate, Vat, Total, Kind, List, Note, ColumnCount };

    explicit CsvPreviewModel(QObject* parent = nullptr);

    // Shows a new plan of the table read by the mapping; rows whose line was
    // ticked or unticked by the user keep that choice where they can be taken.
    void SetRows(std::vector<CsvImportRow> rows, const CsvTable& table, const CsvMapping& mapping);
    const std::vector<CsvImportRow>& Rows() const { return m_rows; }
    // Forgets the user's ticks (another reading of the file).
    void ForgetTicks() { m_userTicks.clear(); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  signals:
    // A row was ticked or unticked.
    void ticksChanged();

  private:
    QString Text(int index, int column) const;

    std::vector<CsvImportRow> m_rows;
    // A row that cannot be taken shows the file's own texts, so that the user
    // finds it: its cells by preview column.
    std::map<int, std::array<QString, ColumnCount>> m_asRead;
    std::map<int, bool> m_userTicks; // line: ticked, the user's own choices
};

} // namespace vrk
