#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace vrk {

class CriteriaFields;
class ListFilter;

// The bar above the grids that filters them as the user types. A field that
// cannot be read is named in the bar, and the filter stays as it was.
class FilterBar final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FilterBar)

  public:
    FilterBar(ListFilter& filter, QWidget* parent = nullptr);

    // Shows the bar with the keyboard in its text.
    void Open();
    // Empties the fields, shows every entry again and hides the bar.
    void Close();

    CriteriaFields* Fields = nullptr;
    QLabel* lblStatus = nullptr; // what is wrong with a field, or nothing
    QPushButton* btnClear = nullptr;

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void Apply();

    ListFilter& m_filter;
};

} // namespace vrk
