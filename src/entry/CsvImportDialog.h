#pragma once

#include "docwin/Document.h"
#include "model/CsvImport.h"

#include <QDialog>

#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QTableView;

namespace vrk {

class CsvPreviewModel;

// The import of a CSV file into a document ("นำเข้า CSV…"): the file's rows as
// they will be stored, each ticked to be taken (a row that cannot be read
// shows why and cannot be ticked; a duplicate starts unticked), what each of
// the file's columns is (guessed from its header, or as the user set it for
// this header layout before), how the file is read (encoding, separator,
// two-digit years), the list the rows go into and whether long descriptions
// may be cut. Every choice plans the rows again.
class CsvImportDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CsvImportDialog)

  public:
    // bytes: the file; name: what it is called; into: the entries the rows
    // are checked against for duplicates and room; list: the list rows go
    // into when the file does not say.
    CsvImportDialog(std::string bytes, const QString& name, const TVrkObj& into, TEntryKind list,
                    QWidget* parent = nullptr);
    ~CsvImportDialog() override;

    // The ticked rows, in the file's order, once accepted.
    const std::vector<NewEntry>& Result() const { return m_result; }

    void accept() override;

  private:
    // Reads the file again: as detected, or as the encoding and separator chosen.
    void ReadTable(bool detect);
    void ShowMapping();
    void Replan();
    void FitRowHeights();
    void ShowSummary();
    std::vector<NewEntry> Ticked() const;
    // False, after telling the user, when the entries do not fit their lists
    // and the user does not take only those that fit.
    bool FitIntoLists(std::vector<NewEntry>& entries) const;

    std::string m_bytes;
    const TVrkObj& m_into;
    CsvTable m_table;
    CsvMapping m_mapping;
    std::vector<NewEntry> m_result;
    CsvPreviewModel* m_preview = nullptr;
    QComboBox* m_encoding = nullptr;
    QComboBox* m_separator = nullptr;
    QComboBox* m_years = nullptr;
    QComboBox* m_list = nullptr;
    QCheckBox* m_cut = nullptr;
    QScrollArea* m_columnsArea = nullptr;
    QGridLayout* m_columns = nullptr;
    QTableView* m_grid = nullptr;
    QLabel* m_summary = nullptr;
    QPushButton* m_ok = nullptr;
};

} // namespace vrk
