// New, Open, Save and Save as.
#include "Vrku.h"

#include "Guard.h"
#include "docwin/VrkChild.h"
#include "model/FileAccess.h"
#include "platform/DrawGrid.h"

#include <new>

namespace vrk {
namespace {

const QString kOutOfMemoryCaption = QStringLiteral("โปรแกรมบันทึกรายรับ-รายจ่าย");
const QString kOutOfMemoryMessage = QStringLiteral("เกิดข้อผิดพลาด!\r\rหน่วยความจำไม่พอ\rไม่สามารถเปิดแฟ้มใหม่ได้");
const QString kSaveRefused = QStringLiteral("เกิดข้อผิดพลาด!\r\rขนาดของไฟล์ที่จะบันทึกใหญ่เกินกว่าพื้นที่ว่างในดิสก์");

void ShowOutOfMemory()
{
    Ui().MessageBox(kOutOfMemoryCaption, kOutOfMemoryMessage, MsgIcon::Error, MsgButtons::Ok);
}

// Saves and reports a refusal for lack of space; true when written.
bool SaveDocument(TfrmChild& child, const QString& path)
{
    if (child.Doc.SaveToFile(path.toStdString()))
        return true;
    Ui().PlainMessage(kSaveRefused);
    return false;
}

} // namespace

QString SaveRefusedMessage()
{
    return kSaveRefused;
}

QString NotADocumentMessage(const QString& path)
{
    return "แฟ้ม " + path + " ไม่ใช่แฟ้มข้อมูลของ โปรแกรม VRK";
}

void TfrmMain::spbNewClick()
{
    Guarded([this] {
        try {
            auto* child = new TfrmChild;
            AddChild(child);
            child->setWindowTitle(QString("Untitled - %1").arg(Children().size()));
        } catch (const std::bad_alloc&) {
            ShowOutOfMemory();
        }
    });
}

void TfrmMain::spbOpenClick()
{
    Guarded([this] {
        const std::optional<QString> chosen = Ui().OpenFileName(this);
        if (!chosen)
            return;
        OpenDocument(*chosen);
    });
}

void TfrmMain::OpenDocument(const QString& path)
{
    Guarded([this, &path] {
        for (TfrmChild* open : Children()) {
            // The same text, or the same file reached by another name: two
            // windows on one file would overwrite each other's entries.
            const std::string openName = open->Doc.FileName();
            if (QString::fromStdString(openName) == path || SameFile(openName, path.toStdString())) {
                Ui().Beep();
                Ui().PlainMessage("คำเตือน\r\rแฟ้ม " + path + " เปิดอยู่แล้ว!");
                return;
            }
        }
        if (!IsDocumentFile(path.toStdString())) {
            Ui().PlainMessage(NotADocumentMessage(path));
            return;
        }
        TfrmChild* child = nullptr;
        try {
            child = new TfrmChild;
            AddChild(child);
            child->setWindowTitle(path);
            child->Doc.LoadFromFile(path.toStdString());
        } catch (const std::bad_alloc&) {
            if (child)
                child->CloseWithoutQuestion();
            ShowOutOfMemory();
            return;
        } catch (...) {
            // A window left with part of a file would overwrite it on the next Save.
            if (child)
                child->CloseWithoutQuestion();
            throw;
        }
        child->dgdRcp->SetRowCount(child->Doc.CountRcp() + 2);
        child->dgdPmt->SetRowCount(child->Doc.CountPmt() + 2);
        if (child->Doc.CountRcp() > 0)
            child->dgdRcp->Tag = 1;
        if (child->Doc.CountPmt() > 0)
            child->dgdPmt->Tag = 1;
        child->WritePositionText(ekRcp);
        child->WritePositionText(ekPmt);
    });
}

void TfrmMain::spbSaveClick()
{
    Guarded([this] {
        TfrmChild* child = ActiveChild();
        if (!child)
            return;
        if (child->Doc.FileName().empty()) {
            const std::optional<QString> chosen = Ui().SaveFileName(this, QString());
            if (!chosen)
                return;
            if (SaveDocument(*child, *chosen))
                child->setWindowTitle(*chosen);
        } else if (child->Doc.Modified()) {
            SaveDocument(*child, QString::fromStdString(child->Doc.FileName()));
        }
    });
}

void TfrmMain::Saveas1Click()
{
    Guarded([this] {
        TfrmChild* child = ActiveChild();
        if (!child)
            return;
        const std::optional<QString> chosen =
            Ui().SaveFileName(this, QString::fromStdString(child->Doc.FileName()));
        if (!chosen)
            return;
        if (SaveDocument(*child, *chosen))
            child->setWindowTitle(*chosen);
    });
}

} // namespace vrk
