#include "app/MainWindow.h"

#include "app/WindowPlacement.h"
#include "docwin/DocumentWindow.h"
#include "platform/FontFaces.h"
#include "platform/PlainStatusBar.h"
#include "platform/Printer.h"
#include "platform/StartupTrace.h"
#include "platform/ToolIcons.h"
#include "platform/WidgetStyle.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPrinter>
#include <QScreen>
#include <QStatusBar>
#include <QToolButton>
#include <QUndoGroup>
#include <QUndoStack>
#include <QVBoxLayout>

#include <algorithm>

namespace vrk {

TfrmMain* frmMain = nullptr;

namespace {

struct ToolButtonSpec {
    int X;
    const char* Name;
    const char* Icon;
    const char* Hint;
    void (TfrmMain::*Handler)();
};

const ToolButtonSpec kToolButtons[] = {
    {4, "spbNew", "new", "แฟ้มใหม่", &TfrmMain::spbNewClick},
    {28, "spbOpen", "open", "เปิดแฟ้ม", &TfrmMain::spbOpenClick},
    {52, "spbSave", "save", "บันทึก", &TfrmMain::spbSaveClick},
    {88, "spbPrint", "print", "พิมพ์", &TfrmMain::spbPrintClick},
    {112, "spbPreview", "preview", "ดูก่อนพิมพ์", &TfrmMain::spbPreviewClick},
    {136, "spbPrintSetup", "printsetup", "ตั้งเครื่องพิมพ์", &TfrmMain::spbPrintSetupClick},
    {172, "spbExit", "exit", "เลิกงาน", &TfrmMain::spbExitClick},
    {208, "spbOption", "option", "กำหนด", &TfrmMain::spbOptionClick},
    {232, "spbFont", "font", "ตัวอักษร", &TfrmMain::spbFontClick},
    {268, "spbCascade", "cascade", "เรียงซ้อน", &TfrmMain::spbCascadeClick},
    {292, "spbTile", "tile", "เรียงแถว", &TfrmMain::spbTileClick},
    {328, "spbAdd", "add", "เพิ่ม", &TfrmMain::spbAddClick},
    {352, "spbInsert", "insert", "แทรก", &TfrmMain::spbInsertClick},
    {376, "spbEdit", "edit", "แก้ไข", &TfrmMain::spbEditClick},
    {400, "spbDelete", "delete", "ลบ", &TfrmMain::spbDeleteClick},
    {436, "vatSummaryButton", "vatsummary", "สรุปภาษีมูลค่าเพิ่ม", &TfrmMain::VatSummaryClick},
    {460, "taxDetailsButton", "taxdetails", "ข้อมูลใบกำกับภาษี", &TfrmMain::TaxDetailsClick},
    {496, "salesTaxReportButton", "salestax", "รายงานภาษีขาย", &TfrmMain::SalesTaxReportClick},
    {520, "purchaseTaxReportButton", "purchasetax", "รายงานภาษีซื้อ", &TfrmMain::PurchaseTaxReportClick},
    {544, "pp30Button", "pp30", "แบบ ภ.พ.30", &TfrmMain::Pp30Click},
};

const int kSeparatorsX[] = {80, 164, 200, 260, 320, 428, 488};
const std::array<int, 5> kPanelWidths = {40, 70, 50, 70, 50};

QFrame* Line(QWidget* parent, QFrame::Shape shape)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(shape);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

TfrmMain::TfrmMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName("frmMain");
    setWindowTitle("VRK 1 ");
    QFont font("BrowalliaUPC");
    font.setPixelSize(16);
    setFont(font); // the report font: shown by the report, the preview and the status bar

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bevel = Line(central, QFrame::HLine);
    bevel->setObjectName("Bevel1");
    bevel->setFixedHeight(2);
    layout->addWidget(bevel);
    auto* panel = new QWidget(central);
    panel->setObjectName("Panel1");
    panel->setFixedHeight(30);
    layout->addWidget(panel);
    m_mdi = new QMdiArea(central);
    m_mdi->setBackground(QColor(128, 128, 128));
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layout->addWidget(m_mdi, 1);
    setCentralWidget(central);
    // Everything but the status bar keeps the desktop's font, whatever report
    // font the user chooses (bold or large would reach the grids, the tabs and
    // the menu bar through the window's font otherwise).
    central->setFont(WholeFont(QApplication::font()));
    menuBar()->setFont(WholeFont(QApplication::font()));

    BuildToolBar();
    StartupStep("tool bar built");
    BuildMenus();
    BuildStatusBar();
    BuildKeys();
    ShowReportFontInStatusBar();
    StartupStep("menus and status bar built");
    connect(m_mdi, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
        UpdateMenus();
        if (window)
            if (auto* child = qobject_cast<TfrmChild*>(window->widget()))
                child->FormActivate();
    });

    resize(680, 560);
    CentreOnScreen(this);
    UpdateMenus();
}

TfrmMain::~TfrmMain()
{
    // Document windows still open go with the frame; no menu updates on the way.
    disconnect(m_mdi, nullptr, this, nullptr);
    if (frmMain == this)
        frmMain = nullptr;
}

void TfrmMain::BuildToolBar()
{
    QWidget* panel = findChild<QWidget*>("Panel1");
    for (const ToolButtonSpec& item : kToolButtons) {
        auto* button = new QToolButton(panel);
        button->setObjectName(item.Name);
        button->setAutoRaise(true);
        button->setIcon(ToolIcon(item.Icon));
        button->setIconSize(QSize(20, 20));
        button->setToolTip(QString::fromUtf8(item.Hint));
        // An icon alone says nothing to a screen reader: the hint is its name.
        button->setAccessibleName(QString::fromUtf8(item.Hint));
        button->setGeometry(item.X, 2, 24, 24);
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this, item.Handler);
    }
    for (int x : kSeparatorsX) {
        auto* separator = Line(panel, QFrame::VLine);
        separator->setGeometry(x, 2, 2, 24);
    }
}

void TfrmMain::BuildMenus()
{
    auto add = [this](QMenu* menu, const char* name, const char* caption, void (TfrmMain::*handler)()) {
        QAction* action = menu->addAction(QString::fromUtf8(caption));
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    m_fileMenu = menuBar()->addMenu("แ&ฟ้ม");
    m_fileMenu->menuAction()->setObjectName("File1");
    add(m_fileMenu, "New1", "ให&ม่", &TfrmMain::spbNewClick);
    add(m_fileMenu, "Open1", "เ&ปิด ...", &TfrmMain::spbOpenClick);
    add(m_fileMenu, "Save1", "&บันทึกเข้าแฟ้ม", &TfrmMain::spbSaveClick);
    add(m_fileMenu, "Saveas1", "บันทึ&กแฟ้มเป็น ...", &TfrmMain::Saveas1Click);
    add(m_fileMenu, "ExportCsv1", "ส่งออกเป็น &CSV…", &TfrmMain::ExportCsv1Click);
    m_importCsvAction = add(m_fileMenu, "ImportCsv1", "นำเข้า C&SV…", &TfrmMain::ImportCsv1Click);
    add(m_fileMenu, "ExportParties1", "ส่งออกรายชื่อ&คู่ค้า…", &TfrmMain::ExportPartiesClick);
    add(m_fileMenu, "ImportParties1", "&นำเข้ารายชื่อคู่ค้า…", &TfrmMain::ImportPartiesClick);
    m_fileMenu->addSeparator();
    add(m_fileMenu, "Print1", "&พิมพ์ ...", &TfrmMain::spbPrintClick);
    // Every tool-bar command has a menu item, so the keyboard reaches it too.
    add(m_fileMenu, "Preview1", "&ดูก่อนพิมพ์ ...", &TfrmMain::spbPreviewClick);
    add(m_fileMenu, "PrintSetup1", "&ตั้งเครื่องพิมพ์ ...", &TfrmMain::spbPrintSetupClick);
    add(m_fileMenu, "Font1", "ตัว&อักษร ...", &TfrmMain::spbFontClick);
    m_fileMenu->addSeparator();
    add(m_fileMenu, "Exit1", "เ&ลิกงาน", &TfrmMain::spbExitClick);

    m_windowMenu = menuBar()->addMenu("ห&น้าต่าง");
    m_windowMenu->menuAction()->setObjectName("Window1");
    connect(m_windowMenu, &QMenu::aboutToShow, this, &TfrmMain::UpdateWindowMenu);
    UpdateWindowMenu();

    m_helpMenu = menuBar()->addMenu("แนะนำ");
    m_helpMenu->menuAction()->setObjectName("Help1");
    add(m_helpMenu, "Content1", "วิธีใช้งาน", &TfrmMain::Content1Click);
    m_helpMenu->addSeparator();
    add(m_helpMenu, "About1", "เกี่ยวกับ VRK", &TfrmMain::About1Click);
}

void TfrmMain::BuildStatusBar()
{
    struct PanelSpec {
        Qt::Alignment Align;
        bool Lowered;
    };
    const PanelSpec looks[5] = {
        {Qt::AlignRight, false},  {Qt::AlignHCenter, true}, {Qt::AlignRight, false},
        {Qt::AlignHCenter, true}, {Qt::AlignRight, false},
    };
    auto* bar = new TPlainStatusBar(this);
    setStatusBar(bar);
    bar->setObjectName("stBar");
    bar->setFixedHeight(19);
    bar->setSizeGripEnabled(true);
    for (int i = 0; i < 5; ++i) {
        auto* label = new QLabel(bar);
        label->setObjectName(QString("stBarPanel%1").arg(i));
        label->setFixedWidth(kPanelWidths[static_cast<std::size_t>(i)]);
        label->setAlignment(looks[i].Align | Qt::AlignVCenter);
        if (looks[i].Lowered)
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        bar->addWidget(label);
        m_panels[static_cast<std::size_t>(i)] = label;
    }
}

QString TfrmMain::PanelText(int panel) const
{
    return m_panels.at(static_cast<std::size_t>(panel))->text();
}

void TfrmMain::SetPanelText(int panel, const QString& text)
{
    // A panel keeps its width unless the text would be cut (the report font can be wide).
    QLabel* label = m_panels.at(static_cast<std::size_t>(panel));
    const int width = label->fontMetrics().horizontalAdvance(text) + 8;
    label->setFixedWidth(std::max(kPanelWidths[static_cast<std::size_t>(panel)], width));
    label->setText(text);
}

int TfrmMain::DocumentWindowCount() const
{
    return static_cast<int>(Children().size());
}

ReportFont TfrmMain::CurrentReportFont() const
{
    return ReportFont{font(), m_reportColor};
}

void TfrmMain::SetReportFont(const ReportFont& reportFont)
{
    setFont(reportFont.Font);
    m_reportColor = reportFont.Color;
    ShowReportFontInStatusBar();
}

void TfrmMain::ShowReportFontInStatusBar()
{
    const QFont shown = WholeFont(StandInFont(font()));
    const int height = QFontMetrics(shown).height() + 6; // the bar keeps 5 pixels around its panels
    statusBar()->setFixedHeight(std::max(19, height));
    for (std::size_t i = 0; i < m_panels.size(); ++i) {
        m_panels[i]->setFont(shown);
        SetPanelText(static_cast<int>(i), m_panels[i]->text()); // widen where the text needs it
    }
}

QPrinter& TfrmMain::Printer()
{
    // Made on first need: asking the print system for its default printer
    // takes a noticeable part of a start.
    if (!m_printer)
        m_printer = MakeRunPrinter();
    return *m_printer;
}

TfrmChild* TfrmMain::ActiveChild() const
{
    QMdiSubWindow* window = m_mdi->activeSubWindow();
    return window ? qobject_cast<TfrmChild*>(window->widget()) : nullptr;
}

QList<TfrmChild*> TfrmMain::Children() const
{
    QList<TfrmChild*> children;
    for (QMdiSubWindow* window : m_mdi->subWindowList(QMdiArea::CreationOrder))
        if (auto* child = qobject_cast<TfrmChild*>(window->widget()))
            children.append(child);
    return children;
}

void TfrmMain::AddChild(TfrmChild* child)
{
    ConnectCommandMenu(child);
    QMdiSubWindow* window = m_mdi->addSubWindow(child);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Wholly inside the client area, a step on from the windows already open.
    PlaceNewWindow(*m_mdi, *window, QSize(624, 380));
    window->show();
    m_mdi->setActiveSubWindow(window);
    // The frame's activation signal can arrive before the window is listed
    // as active offscreen; make sure the status bar and menus follow now.
    UpdateMenus();
    child->FormActivate();
    emit ChildAdded(child);
}

QToolButton* TfrmMain::ToolButton(const QString& name) const
{
    return findChild<QToolButton*>(name);
}

QAction* TfrmMain::MenuAction(const QString& name) const
{
    return findChild<QAction*>(name);
}

void TfrmMain::ConnectCommandMenu(TfrmChild* child)
{
    const std::pair<const char*, void (TfrmMain::*)()> commands[] = {
        {"Add1", &TfrmMain::spbAddClick},
        {"Insert1", &TfrmMain::spbInsertClick},
        {"Edit1", &TfrmMain::spbEditClick},
        {"Delete1", &TfrmMain::spbDeleteClick},
        {"Option1", &TfrmMain::spbOptionClick},
        {"vatSummaryAction", &TfrmMain::VatSummaryClick},
        {"salesTaxReportAction", &TfrmMain::SalesTaxReportClick},
        {"purchaseTaxReportAction", &TfrmMain::PurchaseTaxReportClick},
        {"pp30Action", &TfrmMain::Pp30Click},
        {"taxDetailsAction", &TfrmMain::TaxDetailsClick},
        {"shopAction", &TfrmMain::ShopClick},
        {"orphanDetailsAction", &TfrmMain::OrphanDetailsClick},
    };
    for (const auto& [name, handler] : commands)
        connect(child->CommandAction(name), &QAction::triggered, this, handler);
    m_undoGroup->addStack(child->Doc().UndoStack());
    child->Command1->addSeparator();
    child->Command1->addAction(m_undoAction);
    child->Command1->addAction(m_redoAction);
}

void TfrmMain::BuildKeys()
{
    // The keys of a desktop program, shown beside the menu captions.
    const std::pair<const char*, QKeySequence> menuKeys[] = {
        {"New1", QKeySequence(Qt::CTRL | Qt::Key_N)},
        {"Open1", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"Save1", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"Saveas1", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        {"Print1", QKeySequence(Qt::CTRL | Qt::Key_P)},
        {"Content1", QKeySequence(Qt::Key_F1)},
    };
    for (const auto& [name, key] : menuKeys)
        MenuAction(QString::fromLatin1(name))->setShortcut(key);

    m_undoGroup = new QUndoGroup(this);
    m_undoAction = m_undoGroup->createUndoAction(this, QStringLiteral("เลิกทำ"));
    m_undoAction->setObjectName("Undo1");
    m_undoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    m_redoAction = m_undoGroup->createRedoAction(this, QStringLiteral("ทำซ้ำ"));
    m_redoAction->setObjectName("Redo1");
    m_redoAction->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});

    // Keys without a menu item of their own: they act on the document windows.
    const auto windowKey = [this](const char* name, const QKeySequence& key, auto handler) {
        auto* action = new QAction(this);
        action->setObjectName(name);
        action->setShortcut(key);
        connect(action, &QAction::triggered, this, handler);
        addAction(action);
    };
    // Ctrl+W and Ctrl+F4 close the active document window through its frame's
    // own menu (Ctrl+W where the desktop takes Ctrl+F4 for itself).
    windowKey("NextWindowKey", QKeySequence(Qt::CTRL | Qt::Key_Tab),
              [this] { m_mdi->activateNextSubWindow(); });
    windowKey("PreviousWindowKey", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
              [this] { m_mdi->activatePreviousSubWindow(); });
    findChild<QAction*>("PreviousWindowKey")
        ->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
                        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab)});
    addAction(m_undoAction);
    addAction(m_redoAction);
}

void TfrmMain::UpdateMenus()
{
    // Undo and redo act on the active document window's history.
    TfrmChild* child = ActiveChild();
    m_undoGroup->setActiveStack(child ? child->Doc().UndoStack() : nullptr);
    m_importCsvAction->setEnabled(child != nullptr);
    // The active document window's Command menu stands between File and Window.
    QAction* wanted = child ? child->Command1->menuAction() : nullptr;
    if (m_commandMenuAction == wanted)
        return;
    if (m_commandMenuAction)
        menuBar()->removeAction(m_commandMenuAction);
    m_commandMenuAction = wanted;
    if (wanted)
        menuBar()->insertAction(m_windowMenu->menuAction(), wanted);
}

void TfrmMain::UpdateWindowMenu()
{
    m_windowMenu->clear();
    auto add = [this](const char* name, const char* caption, void (TfrmMain::*handler)()) {
        QAction* action = m_windowMenu->addAction(QString::fromUtf8(caption));
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, handler);
    };
    add("Cascade1", "เรียง&ซ้อน", &TfrmMain::spbCascadeClick);
    add("Tie1", "เรียงแ&ถว", &TfrmMain::spbTileClick);
    const QList<QMdiSubWindow*> windows = m_mdi->subWindowList(QMdiArea::CreationOrder);
    if (!windows.isEmpty())
        m_windowMenu->addSeparator();
    int number = 0;
    for (QMdiSubWindow* window : windows) {
        ++number;
        QAction* action =
            m_windowMenu->addAction(QString("&%1 %2").arg(number).arg(window->widget()->windowTitle()));
        action->setObjectName("WindowListItem");
        action->setCheckable(true);
        action->setChecked(window == m_mdi->activeSubWindow());
        connect(action, &QAction::triggered, this, [this, window] { m_mdi->setActiveSubWindow(window); });
    }
}

void TfrmMain::spbExitClick()
{
    close();
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    // Every document window is asked in turn; the first refusal keeps the program running.
    const QList<TfrmChild*> children = Children();
    for (TfrmChild* child : children) {
        if (!child->FormCloseQuery()) {
            event->ignore();
            return;
        }
    }
    for (TfrmChild* child : children)
        child->CloseWithoutQuestion();
    event->accept();
}

void TfrmMain::spbCascadeClick()
{
    // Qt's own cascade shrinks the windows to a corner of their contents.
    CascadeWindows(*m_mdi, QSize(624, 380));
}

void TfrmMain::spbTileClick()
{
    // Horizontal tiling: one window above another, each as wide as the area.
    const QList<QMdiSubWindow*> windows = m_mdi->subWindowList(QMdiArea::CreationOrder);
    QList<QMdiSubWindow*> shown;
    for (QMdiSubWindow* w : windows)
        if (!w->isMinimized())
            shown.append(w);
    if (shown.isEmpty())
        return;
    const QRect area = m_mdi->viewport()->rect();
    const int height = area.height() / static_cast<int>(shown.size());
    int y = 0;
    for (int i = 0; i < shown.size(); ++i) {
        QMdiSubWindow* w = shown[i];
        w->showNormal();
        const int h = i + 1 == shown.size() ? area.height() - y : height;
        w->setGeometry(0, y, area.width(), h);
        y += h;
    }
}

} // namespace vrk
