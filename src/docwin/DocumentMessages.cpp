#include "docwin/DocumentMessages.h"

namespace vrk {

QString SaveRefusedMessage()
{
    return QStringLiteral("เกิดข้อผิดพลาด!\r\rขนาดของไฟล์ที่จะบันทึกใหญ่เกินกว่าพื้นที่ว่างในดิสก์");
}

QString NotADocumentMessage(const QString& path)
{
    return "แฟ้ม " + path + " ไม่ใช่แฟ้มข้อมูลของ โปรแกรม VRK";
}

QString AlreadyOpenMessage(const QString& path)
{
    return "คำเตือน\r\rแฟ้ม " + path + " เปิดอยู่แล้ว!";
}

} // namespace vrk
