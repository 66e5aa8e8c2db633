#include "docwin/TotalsStrip.h"

#include "docwin/ListFilter.h"
#include "docwin/TotalsStripAccessible.h"

#include "platform/DrawGrid.h"
#include "platform/TextFit.h"

#include <QAccessible>
#include <QEvent>
#include <QPainter>
#include <QScrollBar>

namespace vrk {

namespace {

// The grid's money columns: amount, VAT, total.
constexpr int kFirstMoneyCol = 4;

} // namespace

TTotalsStrip::TTotalsStrip(const Document& doc, QWidget* parent) : QWidget(parent), m_doc(doc)
{
    setObjectName("Totals");
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(&doc, &Document::listChanged, this, [this] { Sum(); });
    connect(&doc, &Document::reloaded, this, [this] { Sum(); });
    Sum();
    InstallTotalsStripAccessibility();
}

void TTotalsStrip::SetFilter(const ListFilter* filter)
{
    m_filter = filter;
    connect(filter, &ListFilter::shownChanged, this, [this] { Sum(); });
    Sum();
}

void TTotalsStrip::Sum()
{
    m_filtered = m_filter && m_filter->IsOn();
    if (m_filtered) {
        const std::array<Currency, 3> totals = m_filter->Totals(m_kind);
        for (std::size_t i = 0; i < 3; ++i)
            m_texts[i] = QString::fromStdString(FormatAmount(totals[i]));
        update();
        return;
    }
    const std::array<Currency, 6> totals = m_doc.Book().CalcTotals();
    const std::size_t first = m_kind == ekRcp ? 0 : 3;
    for (std::size_t i = 0; i < 3; ++i)
        m_texts[i] = QString::fromStdString(FormatAmount(totals[first + i]));
    update();
    if (QAccessible::isActive()) {
        QAccessibleEvent changed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&changed);
    }
}

void TTotalsStrip::ShowList(TEntryKind kind, TDrawGrid* grid)
{
    m_kind = kind;
    Sum();
    if (m_grid != grid) {
        if (m_grid) {
            disconnect(m_grid->horizontalScrollBar(), nullptr, this, nullptr);
            m_grid->viewport()->removeEventFilter(this);
        }
        m_grid = grid;
        // The figures stay under their columns when the grid scrolls sideways
        // or a column is resized (the grid repaints then).
        connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { update(); });
        grid->viewport()->installEventFilter(this);
        setFont(grid->font());
        updateGeometry();
    }
    update();
}

bool TTotalsStrip::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint || event->type() == QEvent::Resize)
        update();
    return QWidget::eventFilter(watched, event);
}

QSize TTotalsStrip::sizeHint() const
{
    const int row = m_grid ? m_grid->DefaultRowHeight() : fontMetrics().height();
    return QSize(0, row + 6);
}

void TTotalsStrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (!m_grid)
        return;
    painter.setFont(m_grid->font());
    // Cells of the title row stand where the columns are, scrolled as they are.
    const QPoint gridOrigin =
        m_grid->viewport()->mapTo(window(), QPoint(0, 0)) - mapTo(window(), QPoint(0, 0));
    auto columnRect = [&](int col) {
        const QRect cell = m_grid->CellRect(col, 0);
        return QRect(cell.left() + gridOrigin.x(), 3, cell.width(), height() - 6);
    };
    const QRect label = columnRect(kFirstMoneyCol - 1);
    if (label.width() > 0) {
        painter.setPen(Qt::black);
        DrawFittedText(painter, label.adjusted(0, 0, -3, 0), Qt::AlignRight | Qt::AlignVCenter,
                       m_filtered ? QStringLiteral("รวม (กรอง)") : QStringLiteral("รวม"));
    }
    for (int i = 0; i < 3; ++i) {
        const QRect cell = columnRect(kFirstMoneyCol + i);
        if (cell.width() <= 0)
            continue;
        painter.setPen(QColor(200, 200, 200));
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
        const QString& text = m_texts[static_cast<std::size_t>(i)];
        painter.setPen(text.startsWith(QLatin1Char('-')) ? QColor(255, 0, 0) : QColor(Qt::black));
        DrawFittedText(painter, cell.adjusted(0, 0, -3, 0), Qt::AlignRight | Qt::AlignVCenter, text);
    }
}

} // namespace vrk
