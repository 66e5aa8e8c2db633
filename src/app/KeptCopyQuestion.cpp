#include "app/KeptCopyQuestion.h"

#include "model/FileAccess.h"
#include "model/KeptCopy.h"
#include "platform/UiServices.h"

#include <QDir>
#include <QFileInfo>

namespace vrk {
namespace {

// "<name>-สำเนาเก่า.vx" beside the document, numbered when taken.
QString FreeNameFor(const QFileInfo& document)
{
    const QString suffix = document.suffix().isEmpty() ? QString() : "." + document.suffix();
    for (int n = 1;; ++n) {
        const QString name = document.completeBaseName() + QStringLiteral("-สำเนาเก่า") +
                             (n > 1 ? QString("-%1").arg(n) : QString()) + suffix;
        const QString path = document.dir().filePath(name);
        if (!QFileInfo::exists(path))
            return path;
    }
}

} // namespace

void OfferKeptCopies(const QString& document)
{
    const QFileInfo info(document);
    const QString target = info.canonicalFilePath().isEmpty() ? document : info.canonicalFilePath();
    for (const KeptCopy& copy : KeptCopiesOf(target.toStdString())) {
        const QString keepAs = FreeNameFor(QFileInfo(target));
        const MsgAnswer answer =
            Ui().MessageBox(kAppTitle,
                            "พบสำเนาเก่าของแฟ้ม " + document + " (" + QString::number(copy.Size) +
                                " ไบต์)\rซึ่งเก็บไว้ระหว่างการบันทึกที่ถูกขัดจังหวะ แต่แฟ้มถูกเปลี่ยนหลังจากนั้น"
                                "\rจึงไม่ได้นำสำเนานี้กลับมาแทนที่แฟ้ม\r\rต้องการเก็บสำเนานี้ไว้เป็นแฟ้มแยกชื่อ " +
                                keepAs + " หรือไม่?\r(ไม่ = ลบสำเนานี้ทิ้ง, ยกเลิก = ถามอีกครั้งเมื่อเปิดแฟ้มนี้ครั้งหน้า)",
                            MsgIcon::Question, MsgButtons::YesNoCancel);
        if (answer == MsgAnswer::Yes) {
            try {
                SaveKeptCopyAs(copy, keepAs.toStdString(), keepAs.toStdString());
            } catch (const IoError& e) {
                Ui().ErrorReport(QString::fromStdString(e.what()) + "\rสำเนาเก่ายังเก็บไว้ที่ " +
                                 QString::fromStdString(copy.Path));
            }
        } else if (answer == MsgAnswer::No) {
            RemoveKeptCopy(copy);
        }
    }
}

} // namespace vrk
