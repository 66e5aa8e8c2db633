#include "docwin/BookCheckWindow.h"

#include "docwin/DocumentWindow.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace vrk {

BookCheckWindow::BookCheckWindow(TfrmChild& child) : QDialog(&child), m_child(child)
{
    setObjectName("BookCheckWindow");
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    lstFindings = new QListWidget(this);
    lstFindings->setObjectName("lstFindings");
    lstFindings->setUniformItemSizes(true); // a large book may have a finding at every entry
    layout->addWidget(lstFindings, 1);
    auto* buttons = new QHBoxLayout;
    btnCheckAgain = new QPushButton(QStringLiteral("ตรวจอีกครั้ง"), this);
    btnCheckAgain->setObjectName("btnCheckAgain");
    auto* close = new QPushButton(QStringLiteral("ปิด"), this);
    buttons->addStretch(1);
    buttons->addWidget(btnCheckAgain);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(btnCheckAgain, &QPushButton::clicked, this, &BookCheckWindow::Check);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(lstFindings, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { ShowFinding(lstFindings->row(item)); });
    resize(560, 320);
    Check();
}

void BookCheckWindow::Check()
{
    const TVrkObj& book = m_child.Doc().Book();
    const TaxDetails& tax = m_child.Doc().Tax();
    m_findings = CheckBook(book, &tax);
    setWindowTitle(QStringLiteral("ตรวจสอบสมุด - ") + m_child.Doc().Title());
    lstFindings->clear();
    if (m_findings.empty()) {
        lstFindings->addItem(QStringLiteral("ไม่พบสิ่งผิดปกติ"));
        return;
    }
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(m_findings.size()));
    for (const Finding& f : m_findings)
        lines << QString::fromStdString(FindingText(book, f, &tax));
    lstFindings->addItems(lines);
    lstFindings->setCurrentRow(0);
}

void BookCheckWindow::ShowFinding(int row)
{
    if (row < 0 || static_cast<std::size_t>(row) >= m_findings.size())
        return;
    const Finding& f = m_findings[static_cast<std::size_t>(row)];
    // The book may have changed since the check: an entry gone is not shown.
    // The shop's own number (position 0) has no entry to show.
    if (f.Position == 0 || f.Position > m_child.Doc().Book().Count(f.List))
        return;
    m_child.ShowEntry(f.List, EntryPosition(f.Position));
}

} // namespace vrk
