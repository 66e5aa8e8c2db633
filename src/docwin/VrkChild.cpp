#include "VrkChild.h"

#include "DiskChange.h"
#include "app/Guard.h"
#include "app/Vrku.h"
#include "platform/DrawGrid.h"
#include "platform/FontFaces.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vrk {
namespace {

QFont GridFont()
{
    return SpecifiedPointFont(QStringLiteral("MS Sans Serif"), 8);
}

} // namespace

TfrmChild::TfrmChild(QWidget* parent) : QWidget(parent)
{
    setObjectName("frmChild");
    setWindowTitle("frmChild");
    setFont(GridFont()); // the form and its grids share "MS Sans Serif" 8 pt

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bevel = new QFrame(this);
    bevel->setObjectName("Bevel1");
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setFixedHeight(2);
    layout->addWidget(bevel);

    PageCtrl = new QTabWidget(this);
    PageCtrl->setObjectName("PageCtrl");
    PageCtrl->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(PageCtrl, 1);

    auto makeTab = [this](const char* name, const QString& caption, TDrawGrid*& grid, const char* gridName) {
        auto* tab = new QWidget(PageCtrl);
        tab->setObjectName(name);
        auto* tabLayout = new QVBoxLayout(tab);
        tabLayout->setContentsMargins(0, 0, 0, 0);
        grid = new TDrawGrid(tab);
        grid->setObjectName(gridName);
        tabLayout->addWidget(grid);
        PageCtrl->addTab(tab, caption);
        return tab;
    };
    tabRcp = makeTab("tabRcp", "    รายรับ    ", dgdRcp, "dgdRcp");
    tabPmt = makeTab("tabPmt", "    รายจ่าย    ", dgdPmt, "dgdPmt");

    for (TEntryKind kind : {ekRcp, ekPmt}) {
        TDrawGrid* grid = Grid(kind);
        grid->SetColCount(9);
        grid->SetRowCount(2);
        grid->SetDefaultRowHeight(20);
        grid->SetBackgroundColor(QColor(234, 236, 206));
        grid->SetRangeSelect(kind == ekPmt);
        grid->setFont(GridFont());
        grid->OnDrawCell = [this, kind](QPainter& painter, int col, int row, const QRect& rect) {
            DrawCell(kind, painter, col, row, rect);
        };
        grid->OnSelectCell = [this, kind](int col, int row) { return SelectCell(kind, col, row); };
        grid->installEventFilter(this);
        SetColumnWidths(grid);
    }
    connect(PageCtrl, &QTabWidget::currentChanged, this, [this] { PageCtrlChange(); });
    // Whatever gives the window the keyboard (New, Open, activation) gives it
    // to the grid of the tab shown, not to the tab bar.
    PageCtrl->tabBar()->setFocusPolicy(Qt::NoFocus);
    setFocusProxy(dgdRcp);

    Command1 = new QMenu("&คำสั่ง", this);
    Command1->menuAction()->setObjectName("Command1");
    auto add = [this](const char* name, const char* caption, void (TfrmMain::*handler)()) {
        QAction* action = Command1->addAction(QString::fromUtf8(caption));
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, [handler] {
            if (frmMain)
                (frmMain->*handler)();
        });
    };
    add("Add1", "เ&พิ่ม ...", &TfrmMain::spbAddClick);
    add("Insert1", "แ&ทรก ...", &TfrmMain::spbInsertClick);
    add("Edit1", "แ&ก้ไข ...", &TfrmMain::spbEditClick);
    add("Delete1", "&ลบ ...", &TfrmMain::spbDeleteClick);
    Command1->addSeparator();
    add("Option1", "กำหนดหัวกระดาษ", &TfrmMain::spbOptionClick);

    resize(624, 380);
}

TfrmChild::~TfrmChild() = default;

void TfrmChild::SetColumnWidths(TDrawGrid* grid)
{
    static const int kWidths[9] = {30, 65, 50, 140, 70, 70, 70, 40, 40};
    for (int col = 0; col < 9; ++col)
        grid->SetColWidth(col, kWidths[col]);
}

TEntryKind TfrmChild::ActiveKind() const
{
    return PageCtrl->currentWidget() == tabRcp ? ekRcp : ekPmt;
}

TDrawGrid* TfrmChild::Grid(TEntryKind kind) const
{
    return kind == ekRcp ? dgdRcp : dgdPmt;
}

QString TfrmChild::PositionText(TEntryKind kind) const
{
    const int count = kind == ekRcp ? Doc.CountRcp() : Doc.CountPmt();
    return QString("%1 / %2").arg(Grid(kind)->Tag).arg(count);
}

void TfrmChild::WritePositionText(TEntryKind kind) const
{
    if (frmMain)
        frmMain->SetPanelText(kind == ekRcp ? 1 : 3, PositionText(kind));
}

void TfrmChild::FormActivate()
{
    if (!frmMain)
        return;
    Grid(ActiveKind())->setFocus(Qt::ActiveWindowFocusReason);
    WritePositionText(ekRcp);
    WritePositionText(ekPmt);
    if (frmMain->Children().size() == 1) {
        frmMain->SetPanelText(0, "รายรับ");
        frmMain->SetPanelText(2, "รายจ่าย");
    }
}

void TfrmChild::PageCtrlChange()
{
    setFocusProxy(Grid(ActiveKind()));
    Grid(ActiveKind())->setFocus();
}

bool TfrmChild::eventFilter(QObject* watched, QEvent* event)
{
    // The window sees the arrow keys before its grids: Left shows receipts and
    // Right payments; the grid still gets the key.
    if (event->type() == QEvent::KeyPress && (watched == dgdRcp || watched == dgdPmt)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Left)
            PageCtrl->setCurrentWidget(tabRcp);
        else if (key == Qt::Key_Right)
            PageCtrl->setCurrentWidget(tabPmt);
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmChild::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Left)
        PageCtrl->setCurrentWidget(tabRcp);
    else if (event->key() == Qt::Key_Right)
        PageCtrl->setCurrentWidget(tabPmt);
    QWidget::keyPressEvent(event);
}

bool TfrmChild::FormCloseQuery()
{
    if (!Doc.Modified())
        return true;
    // The question names no window: the one it is about comes to the front.
    if (auto* window = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        if (window->isMinimized())
            window->showNormal();
        if (QMdiArea* area = window->mdiArea())
            area->setActiveSubWindow(window);
        window->raise();
    }
    const QString name = QFileInfo(QString::fromStdString(Doc.FileName())).fileName();
    const MsgAnswer answer =
        Ui().MessageBox("VRK - " + name, "คำเตือน\r\rแฟ้มข้อมูลมีการแก้ไข\rคุณต้องการบันทึกเข้าแฟ้มหรือไม่?",
                        MsgIcon::Warning, MsgButtons::YesNoCancel);
    if (answer == MsgAnswer::No)
        return true;
    if (answer != MsgAnswer::Yes)
        return false;
    QString path = QString::fromStdString(Doc.FileName());
    if (path.isEmpty()) {
        const std::optional<QString> chosen = Ui().SaveFileName(this, QString());
        if (!chosen)
            return false;
        path = *chosen;
    }
    if (!AllowOverwriteOfChangedFile(Doc, path))
        return false;
    bool saved = false;
    bool failed = true;
    Guarded([&] {
        saved = Doc.SaveToFile(path.toStdString());
        failed = false;
    });
    if (failed)
        return false; // the error was reported; the window keeps the unsaved document
    if (!saved)
        Ui().PlainMessage(SaveRefusedMessage());
    return saved;
}

void TfrmChild::CloseWithoutQuestion()
{
    m_closeWithoutQuestion = true;
    if (auto* window = qobject_cast<QMdiSubWindow*>(parentWidget()))
        window->close();
    else
        close();
}

void TfrmChild::closeEvent(QCloseEvent* event)
{
    if (!m_closeWithoutQuestion && !FormCloseQuery()) {
        event->ignore();
        return;
    }
    if (frmMain && frmMain->Children().size() == 1)
        for (int panel = 0; panel <= 3; ++panel)
            frmMain->SetPanelText(panel, QString());
    event->accept();
}

} // namespace vrk
