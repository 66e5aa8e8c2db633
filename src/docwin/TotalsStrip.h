#pragma once

#include "docwin/Document.h"

#include <QPointer>
#include <QWidget>

#include <array>

namespace vrk {

class TDrawGrid;
class ListFilter;

// The totals of the list shown (amount, VAT, total) in a line under its grid,
// each under its own column, in the grid's font; red when negative. It sums
// anew whenever the document says it changed.
class TTotalsStrip final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TTotalsStrip)

  public:
    explicit TTotalsStrip(const Document& doc, QWidget* parent = nullptr);

    // Shows the totals of kind's list, under grid's columns as it scrolls.
    void ShowList(TEntryKind kind, TDrawGrid* grid);
    // The three texts as shown: amount, VAT, total.
    const std::array<QString, 3>& Texts() const { return m_texts; }
    // Sums only the entries the filter shows while it is on, and says so.
    void SetFilter(const ListFilter* filter);
    bool Filtered() const { return m_filtered; }

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Sum();

    const Document& m_doc;
    TEntryKind m_kind = ekRcp;
    std::array<QString, 3> m_texts;
    QPointer<TDrawGrid> m_grid;
    const ListFilter* m_filter = nullptr;
    bool m_filtered = false;
};

} // namespace vrk
