#include "app/CommandLineDocuments.h"

#include "app/DocumentCommands.h"
#include "app/MainWindow.h"
#include "model/FileAccess.h"
#include "platform/Application.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace vrk {

void OpenCommandLineDocuments(const QStringList& paths)
{
    for (const QString& given : paths) {
        // The dialog gives absolute paths; so must this, for the window title
        // and for a later Save after the working folder has changed.
        const QString path = QFileInfo(given).absoluteFilePath();
        struct stat st {};
        if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
            // Open's "not a document" would name the wrong cause.
            ReportException(
                std::make_exception_ptr(IoError("เปิดแฟ้ม", path.toStdString(), std::strerror(errno))));
            continue;
        }
        OpenDocumentFile(*frmMain, path);
    }
}

} // namespace vrk
