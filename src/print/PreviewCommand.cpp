// The preview command of the main window.
#include "app/Vrku.h"

#include "docwin/VrkChild.h"
#include "platform/Guard.h"
#include "print/VrkPreview.h"

#include <memory>

namespace vrk {

void TfrmMain::spbPreviewClick()
{
    Guarded([this] {
        TfrmChild* child = ChildForReport();
        if (!child)
            return;
        // Owned by nothing: freed when it closes, and also when showing fails.
        const auto preview = std::make_unique<TfrmPreview>(child->Doc);
        frmPreview = preview.get();
        preview->setWindowTitle(QStringLiteral("ตัวอย่างก่อนพิมพ์แฟ้ม ") +
                                QString::fromStdString(child->Doc.FileName()));
        preview->setWindowState(Qt::WindowMaximized);
        preview->exec();
    });
}

} // namespace vrk
