#include "docwin/DocumentWindow.h"

#include "docwin/DiskChange.h"
#include "docwin/DocumentMessages.h"
#include "docwin/FileLockGuard.h"
#include "docwin/FilterBar.h"
#include "docwin/ListFilter.h"
#include "docwin/TotalsStrip.h"
#include "platform/DrawGrid.h"
#include "platform/FontFaces.h"
#include "platform/Guard.h"
#include "platform/UiServices.h"

#include <algorithm>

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

// The Command menu item a key in a grid stands for: Enter edits the current
// entry, Ctrl+Enter adds one, Insert inserts before it, Delete deletes it,
// Ctrl+T shows its tax invoice details.
const char* GridKeyCommand(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return mods == Qt::NoModifier ? "Edit1" : mods == Qt::ControlModifier ? "Add1" : nullptr;
    case Qt::Key_Insert:
        return mods == Qt::NoModifier ? "Insert1" : nullptr;
    case Qt::Key_Delete:
        return mods == Qt::NoModifier ? "Delete1" : nullptr;
    case Qt::Key_T:
        return mods == Qt::ControlModifier ? "taxDetailsAction" : nullptr;
    default:
        return nullptr;
    }
}

} // namespace

TfrmChild::TfrmChild(DocumentHost* host, QWidget* parent)
    : QWidget(parent), m_doc(new Document(this)), m_host(host)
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

    // The filter follows the document's changes before the window does.
    Filter = new ListFilter(*m_doc, this);
    filterBar = new FilterBar(*Filter, this);
    filterBar->hide();
    layout->addWidget(filterBar);

    PageCtrl = new QTabWidget(this);
    PageCtrl->setObjectName("PageCtrl");
    PageCtrl->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(PageCtrl, 1);
    Totals = new TTotalsStrip(*m_doc, this);
    layout->addWidget(Totals);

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
    dgdRcp->setAccessibleName(QStringLiteral("รายรับ"));
    dgdPmt->setAccessibleName(QStringLiteral("รายจ่าย"));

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
        grid->OnCellText = [this, kind](int col, int row) { return CellText(kind, col, row); };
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
    // The frame that holds the window connects the items to its commands.
    auto add = [this](const char* name, const char* caption) {
        QAction* action = Command1->addAction(QString::fromUtf8(caption));
        action->setObjectName(name);
    };
    add("Add1", "เ&พิ่ม ...");
    add("Insert1", "แ&ทรก ...");
    add("Edit1", "แ&ก้ไข ...");
    add("Delete1", "&ลบ ...");
    Command1->addSeparator();
    add("Option1", "กำหนด&หัวกระดาษ");
    add("vatSummaryAction", "&สรุปภาษีมูลค่าเพิ่ม");
    add("salesTaxReportAction", "รายงานภาษี&ขาย…");
    add("purchaseTaxReportAction", "รายงานภาษี&ซื้อ…");
    add("pp30Action", "แบบ ภ.พ.&30…");
    Command1->addSeparator();
    add("taxDetailsAction", "ข้อมูลใบกำกับ&ภาษี…");
    add("shopAction", "ข้อมูล&ผู้ประกอบการ…");
    add("orphanDetailsAction", "รายละเอียดภาษีที่ไม่มี&รายการ…");
    // Ctrl+T in the window's grids: the current entry's tax invoice details.
    QAction* taxDetails = CommandAction("taxDetailsAction");
    taxDetails->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    taxDetails->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(taxDetails);

    connect(m_doc, &Document::listChanged, this,
            [this](TEntryKind kind, ListChange change, int n) { ListChanged(kind, change, n); });
    connect(m_doc, &Document::reloaded, this, [this] { ShowDocument(); });
    connect(m_doc, &Document::modifiedChanged, this, [this] { ShowCaption(); });
    connect(m_doc, &Document::fileNameChanged, this, [this](const QString& title) { setWindowTitle(title); });

    AddFindCommands();
    Totals->SetFilter(Filter);
    connect(Filter, &ListFilter::criteriaChanged, this, [this] {
        ShowFiltered(ekRcp);
        ShowFiltered(ekPmt);
    });
    // The filter (connected first) has refiltered for a party's name changed.
    connect(m_doc, &Document::taxChanged, this, [this](TEntryKind kind, int) {
        if (Filter->IsOn())
            ShowFiltered(kind);
    });

    Totals->ShowList(ekRcp, dgdRcp);
    resize(624, 380);
}

TfrmChild::~TfrmChild()
{
    // The document goes with the window's children, after this part of the
    // window is gone: it must not report its last changes to it.
    m_doc->disconnect(this);
}

QAction* TfrmChild::CommandAction(const char* name) const
{
    for (QAction* action : Command1->actions())
        if (action->objectName() == QLatin1String(name))
            return action;
    return nullptr;
}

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

EntryPosition TfrmChild::Current(TEntryKind kind) const
{
    return EntryPosition(Grid(kind)->Tag);
}

void TfrmChild::SetCurrent(TEntryKind kind, EntryPosition current)
{
    Grid(kind)->Tag = current.N();
}

QString TfrmChild::PositionText(TEntryKind kind) const
{
    const int count = m_doc->Book().Count(kind);
    return QString("%1 / %2").arg(Current(kind).N()).arg(count);
}

void TfrmChild::WritePositionText(TEntryKind kind) const
{
    if (m_host)
        m_host->SetPanelText(kind == ekRcp ? 1 : 3, PositionText(kind));
}

void TfrmChild::FormActivate()
{
    if (!m_host)
        return;
    Grid(ActiveKind())->setFocus(Qt::ActiveWindowFocusReason);
    WritePositionText(ekRcp);
    WritePositionText(ekPmt);
    if (m_host->DocumentWindowCount() == 1) {
        m_host->SetPanelText(0, "รายรับ");
        m_host->SetPanelText(2, "รายจ่าย");
    }
}

void TfrmChild::LoadDocument(const QString& path)
{
    m_doc->Load(path);
}

void TfrmChild::ShowDocument()
{
    ShowCaption();
    for (TEntryKind kind : {ekRcp, ekPmt}) {
        TDrawGrid* grid = Grid(kind);
        grid->SetRowCount(Filter->RowCount(kind) + 2);
        SetCurrent(kind, Filter->EntryAt(kind, 1));
        grid->Repaint();
        WritePositionText(kind);
    }
    Totals->ShowList(ActiveKind(), Grid(ActiveKind()));
}

void TfrmChild::ListChanged(TEntryKind kind, ListChange change, int n)
{
    TDrawGrid& grid = *Grid(kind);
    const int count = m_doc->Book().Count(kind);
    const EntryPosition at(n);
    EntryPosition current = Current(kind);
    grid.SetRowCount(Filter->RowCount(kind) + 2);
    switch (change) {
    case ListChange::Added:
        if (current.IsNone())
            current = at;
        break;
    case ListChange::Inserted:
    case ListChange::Replaced:
        current = at; // the new entry
        break;
    case ListChange::Deleted:
        // The entry after the deleted one takes its place; the one that was
        // current after it stays current.
        if (current > at)
            current = EntryPosition(current.N() - 1);
        current = current.ClampedTo(count);
        break;
    case ListChange::Appended:
        current = at; // the first entry brought in
        break;
    case ListChange::Removed:
        current = current.ClampedTo(count);
        break;
    }
    current = Filter->NearestShown(kind, current);
    SetCurrent(kind, current);
    // An undo or redo shows the list it changes.
    PageCtrl->setCurrentWidget(kind == ekRcp ? tabRcp : tabPmt);
    if (!current.IsNone())
        grid.SetCursor(grid.Col(), Filter->RowOf(kind, current));
    if (change == ListChange::Added)
        ScrollLastRowIntoView(grid);
    grid.Repaint();
    WritePositionText(kind);
}

void TfrmChild::ShowCaption()
{
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        frame->setWindowTitle(windowTitle() + QStringLiteral("[*]"));
        frame->setWindowModified(m_doc->Modified());
    }
}

void TfrmChild::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowTitleChange || event->type() == QEvent::ParentChange)
        ShowCaption();
}

void TfrmChild::ScrollLastRowIntoView(TDrawGrid& grid)
{
    // Rows count from 0 with the title as row 0. When the last row lies below
    // the visible part, scroll so that it is the bottom one.
    const int visible = grid.VisibleRowCount();
    if (grid.TopRow() + visible < grid.RowCount())
        grid.SetTopRow(grid.RowCount() - visible);
}

bool TfrmChild::SaveInto(const QString& path)
{
    if (!MaySaveInto(*this, m_doc->FileName(), path))
        return false;
    if (!AllowOverwriteOfChangedFile(m_doc->Book(), path))
        return false;
    if (m_doc->SaveTo(path))
        return true;
    Ui().PlainMessage(SaveRefusedMessage());
    return false;
}

bool TfrmChild::SaveTo(const QString& path)
{
    const QString previous = m_doc->FileName();
    if (!SaveInto(path)) // the window follows the document's new name
        return false;
    LockAfterSaveAs(*this, previous, path);
    return true;
}

bool TfrmChild::Save()
{
    const QString path = m_doc->FileName();
    if (!path.isEmpty())
        return SaveInto(path);
    const std::optional<QString> chosen = Ui().SaveFileName(this, QString());
    return chosen && SaveTo(*chosen);
}

void TfrmChild::PageCtrlChange()
{
    setFocusProxy(Grid(ActiveKind()));
    Grid(ActiveKind())->setFocus();
    Totals->ShowList(ActiveKind(), Grid(ActiveKind()));
}

bool TfrmChild::eventFilter(QObject* watched, QEvent* event)
{
    // The window sees the arrow keys before its grids: Left shows receipts and
    // Right payments; the grid still gets the key.
    if (event->type() == QEvent::KeyPress && (watched == dgdRcp || watched == dgdPmt)) {
        const auto* keyEvent = static_cast<QKeyEvent*>(event);
        if (const char* command = GridKeyCommand(*keyEvent)) {
            CommandAction(command)->trigger();
            return true;
        }
        const int key = keyEvent->key();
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
    if (!m_doc->Modified())
        return true;
    // The question names no window: the one it is about comes to the front.
    if (auto* window = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        if (window->isMinimized())
            window->showNormal();
        if (QMdiArea* area = window->mdiArea())
            area->setActiveSubWindow(window);
        window->raise();
    }
    const QString name = QFileInfo(m_doc->FileName()).fileName();
    const MsgAnswer answer =
        Ui().MessageBox("VRK - " + name, "คำเตือน\r\rแฟ้มข้อมูลมีการแก้ไข\rคุณต้องการบันทึกเข้าแฟ้มหรือไม่?",
                        MsgIcon::Warning, MsgButtons::YesNoCancel);
    if (answer == MsgAnswer::No)
        return true;
    if (answer != MsgAnswer::Yes)
        return false;
    bool saved = false;
    Guarded([&] { saved = Save(); });
    return saved; // after a reported error the window keeps the unsaved document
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
    if (m_host && m_host->DocumentWindowCount() == 1)
        for (int panel = 0; panel <= 3; ++panel)
            m_host->SetPanelText(panel, QString());
    event->accept();
}

} // namespace vrk
