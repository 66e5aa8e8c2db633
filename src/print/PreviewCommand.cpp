// The preview command.
#include "model/Book.h"
#include "platform/FontFaces.h"
#include "platform/UiServices.h"
#include "print/DailyReport.h"
#include "print/Preview.h"
#include "print/ReportCommands.h"
#include "print/ReportHost.h"

#include <QPageLayout>

#include <memory>

namespace vrk {
namespace {

// The daily report in the host's layout and report font; printing asks for
// confirmation first, and the font button lays the report out again.
class DailyPreview final : public PreviewSource {
  public:
    DailyPreview(const TVrkObj& doc, ReportHost& host) : m_doc(doc), m_host(host), m_report(Made()) {}

    const PagedReport& Report() const override { return m_report; }

    void Print(QWidget*) override { ConfirmAndPrint(m_host, m_doc); }

    bool HasFontButton() const override { return true; }

    bool ChooseFont(QWidget* preview) override
    {
        const std::optional<ReportFont> chosen = Ui().ChooseFont(preview, m_host.CurrentReportFont());
        // Too large for a single entry line: the host has told the user.
        if (!chosen || !m_host.TryReportFont(*chosen))
            return false;
        m_report = Made();
        return true;
    }

  private:
    // The host's layout in its report font. The preview draws on the screen
    // only: the host prints on its own printer's sheet (PrintReport).
    DailyReport Made() const
    {
        const ReportFont font = m_host.CurrentReportFont();
        const ReportFont onPaper{PrinterFontOf(StandInFont(font.Font), ScreenPpi()), font.Color};
        return DailyReport(m_doc, ReportJob{m_host.CurrentLayout(), onPaper}, QPageLayout(), font);
    }

    const TVrkObj& m_doc;
    ReportHost& m_host;
    DailyReport m_report;
};

} // namespace

std::unique_ptr<PreviewSource> DailyReportPreview(const TVrkObj& doc, ReportHost& host)
{
    return std::make_unique<DailyPreview>(doc, host);
}

void ShowPreview(std::unique_ptr<PreviewSource> source, const QString& title, QWidget* parent)
{
    // Freed when it closes, and also when showing fails.
    const auto preview = std::make_unique<TfrmPreview>(std::move(source), parent);
    frmPreview = preview.get();
    preview->setWindowTitle(title);
    preview->setWindowState(Qt::WindowMaximized);
    preview->exec();
}

void PreviewReport(ReportHost& host, const TVrkObj& doc)
{
    ShowPreview(DailyReportPreview(doc, host),
                QStringLiteral("ตัวอย่างก่อนพิมพ์แฟ้ม ") + QString::fromStdString(doc.FileName()));
}

} // namespace vrk
