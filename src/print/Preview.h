#pragma once

#include "print/PagedReport.h"

#include <QDialog>

#include <memory>

class QFrame;
class QPrinter;
class QPainter;
class QScrollArea;
class QStatusBar;
class QToolButton;

namespace vrk {

class ReportCanvas;

// What a preview shows and what its print and font buttons do.
class PreviewSource {
  public:
    virtual ~PreviewSource() = default;
    // The report as it is laid out now.
    virtual const PagedReport& Report() const = 0;
    // The print button.
    virtual void Print(QWidget* preview) = 0;
    // Whether the report has a font button; ChooseFont runs it and is true
    // when the report was laid out again in a new font.
    virtual bool HasFontButton() const { return false; }
    virtual bool ChooseFont(QWidget*) { return false; }
};

// A report whose print button is the print command alone (no confirmation,
// no font button); the printer and report must outlive it.
class PrintingPreview final : public PreviewSource {
  public:
    PrintingPreview(const PagedReport& report, QPrinter& printer, const QString& pdfName)
        : m_report(report), m_printer(printer), m_pdfName(pdfName)
    {
    }
    const PagedReport& Report() const override { return m_report; }
    void Print(QWidget* preview) override;

  private:
    const PagedReport& m_report;
    QPrinter& m_printer;
    QString m_pdfName;
};

// The print preview of any paged report: one page at a time, at actual size
// (one inch of paper is one logical inch of the screen), as a white sheet on
// a grey scrollable background.
class TfrmPreview final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmPreview)

  public:
    TfrmPreview(std::unique_ptr<PreviewSource> source, QWidget* parent = nullptr);
    ~TfrmPreview() override;

    QWidget* Panel1 = nullptr;
    QToolButton* spbBack = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    QToolButton* spbNext = nullptr;
    QToolButton* spbFont = nullptr;
    QToolButton* spbPrint = nullptr;
    QToolButton* spbClose = nullptr;
    QWidget* pbx = nullptr; // the sheet of paper
    QFrame* bvlTop = nullptr;
    QFrame* bvlLeft = nullptr;

    // The page shown (1-based) and the page count; both 0 for a report
    // without entries.
    int CurPage = 0;
    int PageTotal = 0;

    // Sizes the sheet from the report and goes to page 1. Runs when the
    // window is first shown and after a font change.
    void FormActivate();
    // The whole sheet: white paper, then the page in the report font.
    void pbxPaint(QPainter& painter);
    // The page of CurPage on any canvas, without the paper.
    void DrawSheet(ReportCanvas& canvas);

  public slots:
    void spbBackClick();
    void spbNextClick();
    void spbFontClick();
    void spbPrintClick();
    void spbCloseClick();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    // Shows page (1..PageTotal); other pages and the page shown do nothing.
    void GoToPage(int page);

  private:
    void BuildToolBar();
    void BuildKeys();
    void BuildScrollBox();

    std::unique_ptr<PreviewSource> m_source;
    QWidget* m_sheetArea = nullptr; // what ScrollBox1 scrolls: the sheet and the two bevels
    bool m_activated = false;
};

// The preview window while the preview command shows it; nullptr otherwise.
extern TfrmPreview* frmPreview;

} // namespace vrk
