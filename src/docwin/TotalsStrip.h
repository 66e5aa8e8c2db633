#pragma once

#include "model/Book.h"

#include <QPointer>
#include <QWidget>

#include <array>

namespace vrk {

class TDrawGrid;

// The totals of the list shown (amount, VAT, total) in a line under its grid,
// each under its own column, in the grid's font; red when negative.
class TTotalsStrip final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TTotalsStrip)

  public:
    explicit TTotalsStrip(QWidget* parent = nullptr);

    // Sums kind's list of doc anew and follows grid's columns and scrolling.
    void Show(const TVrkObj& doc, TEntryKind kind, TDrawGrid* grid);
    // The three texts as shown: amount, VAT, total.
    const std::array<QString, 3>& Texts() const { return m_texts; }

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::array<QString, 3> m_texts;
    QPointer<TDrawGrid> m_grid;
};

} // namespace vrk
