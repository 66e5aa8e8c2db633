#pragma once

#include "model/BookCheck.h"

#include <QDialog>

#include <vector>

class QListWidget;
class QPushButton;

namespace vrk {

class TfrmChild;

// The findings of the check of a document's book, one line each; a double
// click (or Enter) on a line shows its entry in the document window.
class BookCheckWindow final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BookCheckWindow)

  public:
    explicit BookCheckWindow(TfrmChild& child);

    // Checks the book again as it is now.
    void Check();
    const std::vector<Finding>& Findings() const { return m_findings; }

    QListWidget* lstFindings = nullptr;
    QPushButton* btnCheckAgain = nullptr;

  private:
    void ShowFinding(int row);

    TfrmChild& m_child;
    std::vector<Finding> m_findings;
};

} // namespace vrk
