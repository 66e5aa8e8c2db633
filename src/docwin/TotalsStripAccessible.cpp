#include "docwin/TotalsStripAccessible.h"

#include "docwin/TotalsStrip.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>

#include <array>

namespace vrk {

namespace {

const std::array<const char*, 3> kFigureNames = {"รวมจำนวนเงิน", "รวมภาษีมูลค่าเพิ่ม", "รวมเงิน"};

// One figure of the strip: its name and the text shown.
class FigureAccessible final : public QAccessibleInterface {
  public:
    FigureAccessible(TTotalsStrip* strip, int index) : m_strip(strip), m_index(index) {}

    bool isValid() const override { return m_strip; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_strip ? m_strip->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_strip); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        if (!m_strip)
            return {};
        if (t == QAccessible::Name)
            return QString::fromUtf8(kFigureNames[static_cast<std::size_t>(m_index)]);
        if (t == QAccessible::Value || t == QAccessible::Description)
            return m_strip->Texts()[static_cast<std::size_t>(m_index)];
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        return m_strip ? QRect(m_strip->mapToGlobal(QPoint(0, 0)), m_strip->size()) : QRect();
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.readOnly = true;
        return s;
    }

  private:
    QPointer<TTotalsStrip> m_strip;
    int m_index;
};

class StripAccessible final : public QAccessibleWidget {
  public:
    explicit StripAccessible(TTotalsStrip* strip) : QAccessibleWidget(strip, QAccessible::Grouping)
    {
        for (int i = 0; i < 3; ++i)
            m_ids[static_cast<std::size_t>(i)] =
                QAccessible::registerAccessibleInterface(new FigureAccessible(strip, i));
    }
    ~StripAccessible() override
    {
        for (const QAccessible::Id id : m_ids)
            QAccessible::deleteAccessibleInterface(id);
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return QStringLiteral("รวม");
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return 3; }
    QAccessibleInterface* child(int index) const override
    {
        return index >= 0 && index < 3
                   ? QAccessible::accessibleInterface(m_ids[static_cast<std::size_t>(index)])
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (int i = 0; i < 3; ++i)
            if (QAccessible::accessibleInterface(m_ids[static_cast<std::size_t>(i)]) == child)
                return i;
        return -1;
    }

  private:
    std::array<QAccessible::Id, 3> m_ids{};
};

QAccessibleInterface* StripFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("vrk::TTotalsStrip") && object && object->isWidgetType())
        return new StripAccessible(static_cast<TTotalsStrip*>(object));
    return nullptr;
}

} // namespace

void InstallTotalsStripAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(StripFactory);
        return true;
    }();
    (void)installed;
}

} // namespace vrk
