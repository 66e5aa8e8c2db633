#pragma once

#include "model/EntryFilter.h"

#include <QDialog>

class QRadioButton;

namespace vrk {

class CriteriaFields;

// Asks what to find: the search fields, and the list shown or both lists.
class FindDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FindDialog)

  public:
    explicit FindDialog(QWidget* parent = nullptr);

    CriteriaFields* Fields = nullptr;
    QRadioButton* rdbThisList = nullptr;
    QRadioButton* rdbBothLists = nullptr;
    // What was asked, once accepted.
    const EntryCriteria& Criteria() const { return m_criteria; }

    void accept() override;

  private:
    EntryCriteria m_criteria;
};

} // namespace vrk
