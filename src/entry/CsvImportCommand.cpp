#include "entry/CsvImportCommand.h"

#include "docwin/DocumentWindow.h"
#include "entry/CsvImportDialog.h"
#include "platform/Guard.h"
#include "platform/StatusMessage.h"
#include "platform/UiServices.h"

#include <QFile>
#include <QFileInfo>

namespace vrk {

void ImportCsvCommand(TfrmChild* child, QWidget* owner)
{
    Guarded([child, owner] {
        if (!child) {
            Ui().Beep();
            return;
        }
        const std::optional<QString> chosen = Ui().OpenCsvFileName(owner);
        if (!chosen)
            return;
        const QString name = QFileInfo(*chosen).fileName();
        QFile file(*chosen);
        QByteArray bytes;
        if (file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            Ui().MessageBox(QStringLiteral("นำเข้า CSV"),
                            QStringLiteral("นำเข้า CSV ไม่สำเร็จ\r\rไม่สามารถอ่านแฟ้ม \"%1\": %2")
                                .arg(*chosen, file.errorString()),
                            MsgIcon::Error, MsgButtons::Ok);
            return;
        }
        Document& doc = child->Doc();
        CsvImportDialog dialog(bytes.toStdString(), name, doc.Book(), child->ActiveKind(), child);
        if (dialog.exec() != QDialog::Accepted)
            return;
        const std::size_t taken = dialog.Result().size();
        doc.Append(dialog.Result(), QStringLiteral("นำเข้า %1 รายการจาก %2").arg(taken).arg(name));
        ShowStatusMessage(owner, QStringLiteral("นำเข้า %1 รายการจากแฟ้ม %2 แล้ว").arg(taken).arg(name),
                          *chosen);
    });
}

} // namespace vrk
