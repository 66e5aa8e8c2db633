#include "entry/PartyCommands.h"

#include "model/FileAccess.h"
#include "model/PartyDirectory.h"
#include "model/SafeWrite.h"
#include "platform/Guard.h"
#include "platform/StatusMessage.h"
#include "platform/UiServices.h"

#include <QFile>
#include <QFileInfo>

namespace vrk {
namespace {

const QString kExportCaption = QStringLiteral("ส่งออกรายชื่อคู่ค้า");
const QString kImportCaption = QStringLiteral("นำเข้ารายชื่อคู่ค้า");

void ShowFailure(const QString& caption, const QString& what, const std::exception& error)
{
    Ui().MessageBox(caption, what + QStringLiteral("\r\r") + QString::fromUtf8(error.what()), MsgIcon::Error,
                    MsgButtons::Ok);
}

} // namespace

void ExportPartiesCommand(QWidget* owner)
{
    Guarded([owner] {
        const std::optional<QString> chosen = Ui().SaveCsvFileName(owner, QStringLiteral("คู่ค้า.csv"));
        if (!chosen)
            return;
        try {
            const PartyDirectory parties(PartyDirectoryPath());
            const std::string path = chosen->toStdString();
            SafeWrite write(path, path);
            write.Write(parties.ExportCsv());
            write.Commit();
        } catch (const IoError& error) {
            ShowFailure(kExportCaption, QStringLiteral("ส่งออกรายชื่อคู่ค้าไม่สำเร็จ"), error);
            return;
        }
        ShowFileWritten(owner, *chosen);
    });
}

void ImportPartiesCommand(QWidget* owner)
{
    Guarded([owner] {
        const std::optional<QString> chosen = Ui().OpenCsvFileName(owner);
        if (!chosen)
            return;
        QFile file(*chosen);
        if (!file.open(QIODevice::ReadOnly)) {
            Ui().MessageBox(kImportCaption,
                            QStringLiteral("นำเข้ารายชื่อคู่ค้าไม่สำเร็จ\r\rไม่สามารถอ่านแฟ้ม \"%1\": %2")
                                .arg(*chosen, file.errorString()),
                            MsgIcon::Error, MsgButtons::Ok);
            return;
        }
        const QByteArray bytes = file.readAll();
        int taken = 0;
        try {
            PartyDirectory parties(PartyDirectoryPath());
            taken = parties.ImportCsv(
                std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        } catch (const IoError& error) {
            ShowFailure(kImportCaption, QStringLiteral("นำเข้ารายชื่อคู่ค้าไม่สำเร็จ"), error);
            return;
        }
        const QString name = QFileInfo(*chosen).fileName();
        Ui().MessageBox(kImportCaption,
                        taken == 0 ? QStringLiteral("ไม่พบรายชื่อคู่ค้าที่ใช้ได้ในแฟ้ม %1").arg(name)
                                   : QStringLiteral("นำเข้ารายชื่อคู่ค้า %1 รายจากแฟ้ม %2 แล้ว").arg(taken).arg(name),
                        taken == 0 ? MsgIcon::Warning : MsgIcon::Information, MsgButtons::Ok);
    });
}

} // namespace vrk
