#include "app/CommandLineSupport.h"

#include "docwin/DocumentMessages.h"
#include "model/Book.h"
#include "model/FileAccess.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vrk {

void PrintError(const QString& message)
{
    QString text = message;
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
}

std::string Native(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

bool IsPdfName(const QString& path)
{
    return path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
}

bool IsCsvName(const QString& path)
{
    return path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive);
}

std::optional<QString> LoadDocument(const QString& path, TVrkObj& doc)
{
    struct stat st {};
    if (::stat(Native(path).c_str(), &st) != 0)
        return QString::fromStdString(IoError("เปิดแฟ้ม", path.toStdString(), std::strerror(errno)).what());
    if (!IsDocumentFile(Native(path)))
        return NotADocumentMessage(path);
    doc.LoadFromFile(Native(path));
    return std::nullopt;
}

std::optional<QString> OutFolderRefusal(const QString& out)
{
    const std::string folder = Native(QFileInfo(out).absolutePath());
    if (::access(folder.c_str(), W_OK | X_OK) == 0)
        return std::nullopt;
    return QString::fromStdString(IoError("เขียนแฟ้ม", out.toStdString(), std::strerror(errno)).what());
}

void AimAtPdfFile(QPrinter& printer, const QString& out, const QString& document)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(out);
    printer.setDocName(QFileInfo(document).fileName());
}

QString PdfNotWritten(const QString& out)
{
    return QString::fromStdString(IoError("เขียนแฟ้ม", out.toStdString(), "การพิมพ์ลงแฟ้ม PDF ไม่สำเร็จ").what());
}

void UseOffscreenWithoutDisplay()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace vrk
