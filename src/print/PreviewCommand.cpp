// The preview command.
#include "model/Book.h"
#include "print/Preview.h"
#include "print/ReportCommands.h"

#include <memory>

namespace vrk {

void PreviewReport(ReportHost& host, const TVrkObj& doc)
{
    // Owned by nothing: freed when it closes, and also when showing fails.
    const auto preview = std::make_unique<TfrmPreview>(doc, host);
    frmPreview = preview.get();
    preview->setWindowTitle(QStringLiteral("ตัวอย่างก่อนพิมพ์แฟ้ม ") + QString::fromStdString(doc.FileName()));
    preview->setWindowState(Qt::WindowMaximized);
    preview->exec();
}

} // namespace vrk
