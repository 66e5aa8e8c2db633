#include "docwin/DiskChange.h"

#include "model/Book.h"
#include "platform/UiServices.h"

#include <QFileInfo>

namespace vrk {

bool AllowOverwriteOfChangedFile(const TVrkObj& doc, const QString& path)
{
    if (!doc.ChangedOnDisk(path.toStdString()))
        return true;
    const MsgAnswer answer = Ui().MessageBox("VRK - " + QFileInfo(path).fileName(),
                                             "คำเตือน\r\rแฟ้ม " + path +
                                                 " ถูกแก้ไขบนดิสก์ (โดยโปรแกรมอื่น) หลังจากที่เปิดหรือบันทึกครั้งล่าสุด"
                                                 "\rถ้าบันทึกทับ สิ่งที่แก้ไขไว้ในแฟ้มนั้นจะหายไป\r\r"
                                                 "ใช่: บันทึกทับแฟ้มนั้นด้วยเอกสารนี้\r"
                                                 "ไม่ใช่ หรือ ยกเลิก: ไม่บันทึก แฟ้มบนดิสก์และเอกสารนี้คงอยู่ตามเดิม "
                                                 "(ใช้ \"บันทึกแฟ้มเป็น\" เพื่อเก็บเอกสารนี้ไว้ในแฟ้มอื่น)\r\r"
                                                 "คุณต้องการบันทึกทับหรือไม่?",
                                             MsgIcon::Warning, MsgButtons::YesNoCancelNoDefault);
    return answer == MsgAnswer::Yes;
}

} // namespace vrk
