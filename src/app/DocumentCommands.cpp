// New, Open, Save and Save as.
#include "app/DocumentCommands.h"

#include "app/KeptCopyQuestion.h"
#include "app/MainWindow.h"
#include "docwin/DocumentMessages.h"
#include "docwin/DocumentWindow.h"
#include "docwin/FileLockGuard.h"
#include "docwin/FilteredEntries.h"
#include "docwin/ListFilter.h"
#include "model/CsvExport.h"
#include "model/FileAccess.h"
#include "platform/Guard.h"
#include "platform/StatusMessage.h"

#include <QDir>
#include <QFileInfo>

#include <new>

namespace vrk {
namespace {

const QString kOutOfMemoryCaption = QStringLiteral("โปรแกรมบันทึกรายรับ-รายจ่าย");
const QString kOutOfMemoryMessage = QStringLiteral("เกิดข้อผิดพลาด!\r\rหน่วยความจำไม่พอ\rไม่สามารถเปิดแฟ้มใหม่ได้");

void ShowOutOfMemory()
{
    Ui().MessageBox(kOutOfMemoryCaption, kOutOfMemoryMessage, MsgIcon::Error, MsgButtons::Ok);
}

bool OpenChecked(TfrmMain& main, const QString& path)
{
    for (TfrmChild* open : main.Children()) {
        // The same text, or the same file reached by another name: two
        // windows on one file would overwrite each other's entries.
        const std::string openName = open->Doc().Book().FileName();
        if (QString::fromStdString(openName) == path || SameFile(openName, path.toStdString())) {
            Ui().Beep();
            Ui().PlainMessage(AlreadyOpenMessage(path));
            return false;
        }
    }
    if (!IsDocumentFile(path.toStdString())) {
        Ui().PlainMessage(NotADocumentMessage(path));
        return false;
    }
    // Another copy of the program may have the file open: ask before reading it.
    std::optional<OpenLock> lock = LockForOpening(path);
    if (!lock)
        return false;
    const bool readOnly = lock->ReadOnly;
    TfrmChild* child = nullptr;
    try {
        child = new TfrmChild(&main);
        AttachLock(*child, std::move(*lock));
        main.AddChild(child);
        child->setWindowTitle(path);
        child->LoadDocument(path);
        if (readOnly) // after the load, which names the window after its file
            child->setWindowTitle(path + QStringLiteral(" (อ่านอย่างเดียว)"));
    } catch (const std::bad_alloc&) {
        if (child)
            child->CloseWithoutQuestion();
        ShowOutOfMemory();
        return false;
    } catch (...) {
        // A window left with part of a file would overwrite it on the next Save.
        if (child)
            child->CloseWithoutQuestion();
        throw;
    }
    OfferKeptCopies(path);
    if (const QStringList& problems = child->Doc().TaxProblems(); !problems.isEmpty())
        Ui().MessageBox(QStringLiteral("รายละเอียดภาษี"),
                        QStringLiteral("เปิดแฟ้ม %1 แล้ว แต่รายละเอียดภาษีบางส่วนใช้ไม่ได้:\r\r").arg(path) +
                            problems.join(QStringLiteral("\r")) +
                            QStringLiteral("\r\rแฟ้มรายละเอียดภาษีเดิมยังอยู่ครบ จนกว่าจะบันทึกแฟ้มนี้"),
                        MsgIcon::Warning, MsgButtons::Ok);
    return true;
}

// The document's file with ".csv" in place of ".vx"; for a document never
// saved, its window's caption.
QString CsvNameFor(const Document& doc)
{
    const QString file = doc.FileName();
    if (file.isEmpty())
        return doc.Title() + QStringLiteral(".csv");
    const QFileInfo info(file);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".csv"));
}

} // namespace

void NewDocument(TfrmMain& main)
{
    Guarded([&main] {
        try {
            auto* child = new TfrmChild(&main);
            main.AddChild(child);
            child->Doc().SetUntitledName(QString("Untitled - %1").arg(main.Children().size()));
        } catch (const std::bad_alloc&) {
            ShowOutOfMemory();
        }
    });
}

void OpenDocument(TfrmMain& main)
{
    Guarded([&main] {
        if (const std::optional<QString> chosen = Ui().OpenFileName(&main))
            OpenChecked(main, *chosen);
    });
}

bool OpenDocumentFile(TfrmMain& main, const QString& path)
{
    bool opened = false;
    Guarded([&] { opened = OpenChecked(main, path); });
    return opened;
}

void SaveDocument(TfrmChild* child)
{
    Guarded([child] {
        // A named document saves only when changed; an unnamed one asks for a name.
        if (child && (child->Doc().FileName().isEmpty() || child->Doc().Modified()))
            child->Save();
    });
}

void SaveDocumentAs(TfrmChild* child, QWidget* owner)
{
    Guarded([child, owner] {
        if (!child)
            return;
        if (const std::optional<QString> chosen = Ui().SaveFileName(owner, child->Doc().FileName()))
            child->SaveTo(*chosen);
    });
}

void ExportDocumentCsv(TfrmChild* child, QWidget* owner)
{
    Guarded([child, owner] {
        if (!child) {
            Ui().Beep();
            return;
        }
        const std::optional<EntryChoice> entries =
            ChooseFilteredEntries(*child->Filter, QStringLiteral("ส่งออกเป็น CSV"));
        if (!entries)
            return;
        if (const std::optional<QString> chosen = Ui().SaveCsvFileName(owner, CsvNameFor(child->Doc()))) {
            WriteEntriesCsv(child->Doc().Book(), chosen->toStdString(), chosen->toStdString(),
                            &child->Doc().Tax(), entries->Only ? &*entries->Only : nullptr);
            ShowFileWritten(owner, *chosen);
        }
    });
}

} // namespace vrk
