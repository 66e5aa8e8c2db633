#pragma once

#include "platform/UiServices.h"
#include "print/Layout.h"

#include <QDialog>

class QFrame;
class QPainter;
class QScrollArea;
class QStatusBar;
class QToolButton;

namespace vrk {

class ReportCanvas;
class ReportHost;
class TVrkObj;

// The print preview: one page of the report at a time, at actual size (one
// inch of paper is one logical inch of the screen), as a white sheet on a grey
// scrollable background. It draws the layout and the report font its host
// gives it and keeps no copy of the document.
class TfrmPreview final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmPreview)

  public:
    // doc is the active document and host keeps its report's layout; both
    // must outlive the window.
    TfrmPreview(const TVrkObj& doc, ReportHost& host, QWidget* parent = nullptr);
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

    // Sizes the sheet from the layout and goes to page 1. Runs when the window
    // is first shown and after a font change.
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

    const TVrkObj& m_doc;
    ReportHost& m_host;
    TReportLayout m_layout; // as the host gave it when the sheet was sized
    ReportFont m_font;
    QWidget* m_sheetArea = nullptr; // what ScrollBox1 scrolls: the sheet and the two bevels
    bool m_activated = false;
};

// The preview window while the preview command shows it; nullptr otherwise.
extern TfrmPreview* frmPreview;

} // namespace vrk
