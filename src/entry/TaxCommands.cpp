#include "entry/TaxCommands.h"

#include "docwin/DocumentWindow.h"
#include "entry/ShopDialog.h"
#include "entry/TaxDetailsDialog.h"
#include "platform/UiServices.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace vrk {
namespace {

QString OrphanText(const OrphanDetail& o)
{
    return QStringLiteral("%1  %2  เลขที่ %3  จำนวนเงิน %4  %5")
        .arg(o.List == ekRcp ? QStringLiteral("รายรับ") : QStringLiteral("รายจ่าย"),
             QString::fromStdString(o.Was.Date), QString::fromStdString(o.Was.Bill),
             QString::fromStdString(o.Was.Amount), QString::fromStdString(o.Detail.Party.Name));
}

} // namespace

void RunTaxDetailsCommand(TfrmChild* child)
{
    if (child == nullptr)
        return;
    Document& doc = child->Doc();
    const TEntryKind kind = child->ActiveKind();
    const EntryPosition at = child->Current(kind);
    const TEntryRec* entry = at.IsNone() ? nullptr : doc.Book().Entry(kind, at.Index());
    if (entry == nullptr) {
        Ui().Beep();
        return;
    }
    const TaxDetail* before = doc.Tax().At(kind, at.Index());
    TaxDetailsDialog dialog(kind, *entry, before, child);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (before == nullptr || !(*before == dialog.Result()))
        doc.SetTaxDetail(kind, at, dialog.Result());
}

void RunShopCommand(TfrmChild* child)
{
    if (child == nullptr)
        return;
    Document& doc = child->Doc();
    ShopDialog dialog(doc.Tax().Shop, child);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (dialog.Remember())
        RememberShop(dialog.Result());
    if (doc.Tax().Shop != dialog.Result())
        doc.SetShop(dialog.Result());
}

void RunOrphanDetailsCommand(TfrmChild* child)
{
    if (child == nullptr)
        return;
    Document& doc = child->Doc();
    QDialog window(child);
    window.setObjectName("OrphanDetailsDialog");
    window.setWindowTitle(QStringLiteral("รายละเอียดภาษีที่ไม่มีรายการ"));
    auto* layout = new QVBoxLayout(&window);
    auto* list = new QListWidget(&window);
    list->setObjectName("orphanList");
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(&window);
    QPushButton* attach = buttons->addButton(QStringLiteral("ผูกกับรายการปัจจุบัน"), QDialogButtonBox::ActionRole);
    QPushButton* discard = buttons->addButton(QStringLiteral("ทิ้ง"), QDialogButtonBox::ActionRole);
    buttons->addButton(QStringLiteral("ปิด"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &window, &QDialog::reject);

    const auto fill = [&] {
        list->clear();
        for (const OrphanDetail& o : doc.Tax().Orphans)
            list->addItem(OrphanText(o));
        if (list->count() > 0)
            list->setCurrentRow(0);
        attach->setEnabled(list->count() > 0);
        discard->setEnabled(list->count() > 0);
    };
    fill();
    QObject::connect(attach, &QPushButton::clicked, &window, [&] {
        const int row = list->currentRow();
        if (row < 0)
            return;
        const TEntryKind kind = doc.Tax().Orphans[static_cast<std::size_t>(row)].List;
        const EntryPosition at = child->Current(kind);
        if (at.IsNone() || doc.Tax().At(kind, at.Index()) != nullptr) {
            Ui().MessageBox(window.windowTitle(),
                            QStringLiteral("ให้เลือกรายการ%1ที่ยังไม่มีรายละเอียดภาษีในหน้าต่างเอกสารก่อน")
                                .arg(kind == ekRcp ? QStringLiteral("รายรับ") : QStringLiteral("รายจ่าย")),
                            MsgIcon::Warning, MsgButtons::Ok);
            return;
        }
        doc.AttachOrphan(row, at);
        fill();
    });
    QObject::connect(discard, &QPushButton::clicked, &window, [&] {
        const int row = list->currentRow();
        if (row < 0)
            return;
        if (Ui().MessageBox(window.windowTitle(),
                            QStringLiteral("ทิ้งรายละเอียดภาษีนี้หรือไม่?\r") + list->item(row)->text(),
                            MsgIcon::Question, MsgButtons::YesNoCancel) != MsgAnswer::Yes)
            return;
        doc.DiscardOrphan(row);
        fill();
    });
    window.resize(520, 240);
    window.exec();
}

} // namespace vrk
