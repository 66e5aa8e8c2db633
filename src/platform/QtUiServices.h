#pragma once

#include "platform/UiServices.h"

namespace vrk {

// The platform services on Qt's own message boxes and dialogs.
class QtUiServices final : public IUiServices {
  public:
    QtUiServices();
    void PlainMessage(const QString& text) override;
    MsgAnswer MessageBox(const QString& caption, const QString& text, MsgIcon icon,
                         MsgButtons buttons) override;
    void ErrorReport(const QString& text) override;
    void Beep() override;
    std::optional<QString> OpenFileName(QWidget* parent) override;
    std::optional<QString> SaveFileName(QWidget* parent, const QString& initialName) override;
    std::optional<QString> SavePdfFileName(QWidget* parent, const QString& initialName) override;
    std::optional<QString> SaveCsvFileName(QWidget* parent, const QString& initialName) override;
    std::optional<QString> OpenCsvFileName(QWidget* parent) override;
    std::optional<ReportFont> ChooseFont(QWidget* parent, const ReportFont& current) override;
    bool PrintSetup(QWidget* parent, QPrinter& printer) override;
};

inline const QString kOpenDialogTitle = QStringLiteral("เปิดแฟ้มจากดิสก์");
inline const QString kSaveDialogTitle = QStringLiteral("บันทึกลงดิสก์");
inline const QString kPdfDialogTitle = QStringLiteral("พิมพ์ลงแฟ้ม PDF");
inline const QString kCsvDialogTitle = QStringLiteral("ส่งออกเป็น CSV");
inline const QString kCsvOpenDialogTitle = QStringLiteral("เปิดแฟ้ม CSV");

} // namespace vrk
