#include "docwin/FilterBar.h"

#include "docwin/CriteriaFields.h"
#include "docwin/ListFilter.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vrk {

FilterBar::FilterBar(ListFilter& filter, QWidget* parent) : QWidget(parent), m_filter(filter)
{
    setObjectName("filterBar");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(new QLabel(QStringLiteral("กรอง:"), this));
    Fields = new CriteriaFields(this);
    layout->addWidget(Fields, 1);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName("lblStatus");
    lblStatus->setStyleSheet(QStringLiteral("color: red"));
    layout->addWidget(lblStatus);
    btnClear = new QPushButton(QStringLiteral("ล้าง"), this);
    btnClear->setObjectName("btnClear");
    btnClear->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(btnClear);
    connect(Fields, &CriteriaFields::edited, this, &FilterBar::Apply);
    connect(btnClear, &QPushButton::clicked, this, &FilterBar::Close);
}

void FilterBar::Open()
{
    show();
    Fields->edtText->setFocus();
    Fields->edtText->selectAll();
}

void FilterBar::Close()
{
    Fields->Clear();
    lblStatus->clear();
    m_filter.SetCriteria(EntryCriteria{});
    hide();
    if (parentWidget())
        parentWidget()->setFocus();
}

void FilterBar::Apply()
{
    QString error;
    const std::optional<EntryCriteria> criteria = Fields->Read(error, false);
    lblStatus->setText(error);
    if (criteria)
        m_filter.SetCriteria(*criteria);
}

void FilterBar::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        Close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace vrk
