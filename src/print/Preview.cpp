#include "print/Preview.h"
#include "platform/DialogKeys.h"

#include "platform/FontFaces.h"
#include "platform/Guard.h"
#include "platform/PlainStatusBar.h"
#include "platform/ToolIcons.h"
#include "print/PainterCanvas.h"
#include "print/ReportCommands.h"

#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QShowEvent>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace vrk {

TfrmPreview* frmPreview = nullptr;

namespace {

const QColor kBackground(128, 128, 128);

QToolButton* FlatButton(QWidget* parent, const char* name, int left, const char* icon, const char* hint)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setIcon(ToolIcon(icon));
    button->setIconSize(QSize(20, 20));
    button->setToolTip(QString::fromUtf8(hint));
    button->setGeometry(left, 4, 24, 24);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QFrame* RaisedLine(QWidget* parent, const char* name, QFrame::Shape shape)
{
    auto* line = new QFrame(parent);
    line->setObjectName(name);
    line->setFrameShape(shape);
    line->setFrameShadow(QFrame::Raised);
    line->setGeometry(0, 0, 1, 1);
    return line;
}

} // namespace

void PrintingPreview::Print(QWidget* preview)
{
    if (!PrintPaged(m_printer, m_report, m_pdfName, preview))
        Ui().PlainMessage(QStringLiteral("พิมพ์ไม่สำเร็จ"));
}

TfrmPreview::TfrmPreview(std::unique_ptr<PreviewSource> source, QWidget* parent)
    : QDialog(parent), m_source(std::move(source))
{
    setObjectName("frmPreview");
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    setFont(SpecifiedPixelFont(QStringLiteral("MS Sans Serif"), 11));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    BuildToolBar();
    layout->addWidget(Panel1);
    BuildScrollBox();
    layout->addWidget(ScrollBox1, 1);
    BuildKeys();

    StatusBar1 = new TPlainStatusBar(this);
    StatusBar1->setObjectName("StatusBar1");
    auto* panel = new QLabel(StatusBar1);
    panel->setFixedWidth(50);
    StatusBar1->addWidget(panel);
    layout->addWidget(StatusBar1);

    resize(640, 480); // the size it returns to when no longer maximised
}

TfrmPreview::~TfrmPreview()
{
    if (frmPreview == this)
        frmPreview = nullptr;
}

void TfrmPreview::BuildToolBar()
{
    Panel1 = new QWidget(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFixedHeight(32);
    spbBack = FlatButton(Panel1, "spbBack", 4, "back", "หน้าก่อนนี้");
    spbNext = FlatButton(Panel1, "spbNext", 28, "next", "หน้าถัดไป");
    spbFont = FlatButton(Panel1, "spbFont", 60, "font", "ตัวอักษร");
    spbPrint = FlatButton(Panel1, "spbPrint", 84, "print", "พิมพ์");
    spbClose = FlatButton(Panel1, "spbClose", 116, "close", "ปิด");
    connect(spbBack, &QToolButton::clicked, this, &TfrmPreview::spbBackClick);
    connect(spbNext, &QToolButton::clicked, this, &TfrmPreview::spbNextClick);
    connect(spbFont, &QToolButton::clicked, this, &TfrmPreview::spbFontClick);
    connect(spbPrint, &QToolButton::clicked, this, &TfrmPreview::spbPrintClick);
    connect(spbClose, &QToolButton::clicked, this, &TfrmPreview::spbCloseClick);
    if (!m_source->HasFontButton()) {
        // No gap where the font button would be.
        spbFont->hide();
        spbPrint->move(60, 4);
        spbClose->move(92, 4);
    }
}

void TfrmPreview::BuildScrollBox()
{
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName("ScrollBox1");
    ScrollBox1->setWidgetResizable(false);
    QPalette grey = ScrollBox1->palette();
    grey.setColor(QPalette::Window, kBackground);
    ScrollBox1->viewport()->setPalette(grey);
    ScrollBox1->viewport()->setAutoFillBackground(true);

    m_sheetArea = new QWidget;
    m_sheetArea->setPalette(grey);
    m_sheetArea->setAutoFillBackground(true);
    pbx = new QWidget(m_sheetArea);
    pbx->setObjectName("pbx");
    pbx->move(16, 16);
    // pbxPaint covers every pixel of the sheet.
    pbx->setAttribute(Qt::WA_OpaquePaintEvent);
    pbx->installEventFilter(this);
    bvlTop = RaisedLine(m_sheetArea, "bvlTop", QFrame::HLine);
    bvlLeft = RaisedLine(m_sheetArea, "bvlLeft", QFrame::VLine);
    ScrollBox1->setWidget(m_sheetArea);
}

void TfrmPreview::FormActivate()
{
    const PagedReport& report = m_source->Report();
    pbx->resize(report.ScreenSheet());
    // The sheet sits at 16, 16; the bevels stretch the scrolled area 16
    // pixels beyond it on the right and at the bottom as well.
    bvlTop->resize(pbx->width() + 32, 1);
    bvlLeft->resize(1, pbx->height() + 32);
    m_sheetArea->resize(bvlTop->width(), bvlLeft->height());
    PageTotal = report.PageCount();
    CurPage = PageTotal != 0 ? 1 : 0;
}

void TfrmPreview::pbxPaint(QPainter& painter)
{
    const ReportFont font = m_source->Report().Font(PageSurface::Screen);
    painter.setFont(font.Font);
    painter.fillRect(QRect(QPoint(0, 0), pbx->size()), Qt::white);
    painter.setBrush(Qt::NoBrush);
    PainterCanvas canvas(painter, font.Color);
    DrawSheet(canvas);
}

void TfrmPreview::DrawSheet(ReportCanvas& canvas)
{
    m_source->Report().DrawPage(canvas, PageSurface::Screen, CurPage);
}

void TfrmPreview::BuildKeys()
{
    // Page keys turn pages wherever the focus is (the scroll box would take
    // them for scrolling otherwise).
    const auto keys = [this](QList<QKeySequence> sequences, auto handler) {
        auto* action = new QAction(this);
        action->setShortcuts(sequences);
        connect(action, &QAction::triggered, this, handler);
        addAction(action);
    };
    keys({Qt::Key_PageUp, Qt::Key_Left, Qt::Key_Up}, [this] { spbBackClick(); });
    keys({Qt::Key_PageDown, Qt::Key_Right, Qt::Key_Down}, [this] { spbNextClick(); });
    keys({Qt::Key_Home}, [this] { GoToPage(1); });
    keys({Qt::Key_End}, [this] { GoToPage(PageTotal); });
}

void TfrmPreview::GoToPage(int page)
{
    if (PageTotal > 0 && page >= 1 && page <= PageTotal && page != CurPage) {
        CurPage = page;
        pbx->repaint();
    }
}

void TfrmPreview::spbBackClick()
{
    if (PageTotal > 0 && CurPage > 1) {
        --CurPage;
        pbx->repaint();
    }
}

void TfrmPreview::spbNextClick()
{
    if (PageTotal > 0 && CurPage < PageTotal) {
        ++CurPage;
        pbx->repaint();
    }
}

void TfrmPreview::spbFontClick()
{
    Guarded([this] {
        // Declined or refused (too large for the report): the sheet stays as it was.
        if (!m_source->HasFontButton() || !m_source->ChooseFont(this))
            return;
        FormActivate();
        pbx->repaint();
    });
}

void TfrmPreview::spbPrintClick()
{
    // The report cannot change while this modal window is open, so what
    // prints is what it shows.
    Guarded([this] { m_source->Print(this); });
}

void TfrmPreview::spbCloseClick()
{
    close();
}

bool TfrmPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == pbx && event->type() == QEvent::Paint) {
        QPainter painter(pbx);
        pbxPaint(painter);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmPreview::showEvent(QShowEvent* event)
{
    // Once per window: coming back from the font or print dialog keeps the page.
    if (!m_activated && !event->spontaneous()) {
        m_activated = true;
        FormActivate();
    }
    QDialog::showEvent(event);
}

void TfrmPreview::keyPressEvent(QKeyEvent* event)
{
    // Esc closes the preview, as the close button does.
    if (!HandleDialogKey(*this, *event, EscapeKey::Closes, EnterKey::Default))
        QDialog::keyPressEvent(event);
}

} // namespace vrk
