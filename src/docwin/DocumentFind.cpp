// Find, the filter bar and the check of the book in a document window.
#include "docwin/DocumentWindow.h"

#include "docwin/BookCheckWindow.h"
#include "docwin/FilterBar.h"
#include "docwin/FindDialog.h"
#include "docwin/ListFilter.h"
#include "docwin/TotalsStrip.h"
#include "platform/DrawGrid.h"
#include "platform/UiServices.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>

namespace vrk {

void TfrmChild::AddFindCommands()
{
    Command1->addSeparator();
    auto add = [this](const char* name, const char* caption, const QKeySequence& key, auto handler) {
        QAction* action = Command1->addAction(QString::fromUtf8(caption));
        action->setObjectName(name);
        action->setShortcut(key);
        // The keys act in the window that has the keyboard.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
        connect(action, &QAction::triggered, this, handler);
    };
    add("findAction", "ค้นหา…", QKeySequence(Qt::CTRL | Qt::Key_F), [this] { ShowFind(); });
    add("findNextAction", "ค้นหาต่อไป", QKeySequence(Qt::Key_F3), [this] { FindNext(true); });
    add("findPreviousAction", "ค้นหาย้อนกลับ", QKeySequence(Qt::SHIFT | Qt::Key_F3),
        [this] { FindNext(false); });
    add("filterAction", "กรองรายการ", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F),
        [this] { ToggleFilterBar(); });
    add("checkBookAction", "ตรวจสอบสมุด", QKeySequence(), [this] { ShowBookCheck(); });
}

void TfrmChild::ShowFind()
{
    FindDialog dialog(this);
    if (m_find)
        dialog.rdbBothLists->setChecked(m_find->BothLists);
    if (dialog.exec() != QDialog::Accepted)
        return;
    SetFind(dialog.Criteria(), dialog.rdbBothLists->isChecked());
    FindNext(true);
}

void TfrmChild::SetFind(const EntryCriteria& criteria, bool bothLists)
{
    m_find = FindRequest{criteria, bothLists};
}

bool TfrmChild::FindNext(bool forward)
{
    if (!m_find) {
        ShowFind();
        return false;
    }
    const EntryMatcher matcher(m_find->Criteria);
    const TVrkObj& book = m_doc->Book();
    const TaxDetails& tax = m_doc->Tax();
    const TEntryKind start = ActiveKind();
    const TEntryKind other = start == ekRcp ? ekPmt : ekRcp;
    // The rows shown after the current one, then the other list (when asked),
    // then from the other end of this list round to the current row itself.
    auto search = [&](TEntryKind kind, int from, int to) -> int {
        const int step = forward ? 1 : -1;
        for (int row = from; forward ? row <= to : row >= to; row += step)
            if (const int n = Filter->EntryAt(kind, row).N();
                matcher.Matches(*book.Entry(kind, n), tax.At(kind, n)))
                return row;
        return 0;
    };
    const int rows = Filter->RowCount(start);
    const int here = Filter->RowOf(start, Current(start));
    struct Leg {
        TEntryKind Kind;
        int From, To;
    };
    std::vector<Leg> legs;
    legs.push_back(forward ? Leg{start, here + 1, rows} : Leg{start, here == 0 ? rows : here - 1, 1});
    if (m_find->BothLists) {
        const int otherRows = Filter->RowCount(other);
        legs.push_back(forward ? Leg{other, 1, otherRows} : Leg{other, otherRows, 1});
    }
    if (here != 0)
        legs.push_back(forward ? Leg{start, 1, here} : Leg{start, rows, here});
    for (const Leg& leg : legs)
        if (const int row = search(leg.Kind, leg.From, leg.To)) {
            ShowEntry(leg.Kind, Filter->EntryAt(leg.Kind, row));
            return true;
        }
    Ui().PlainMessage(QStringLiteral("ไม่พบ"));
    return false;
}

void TfrmChild::ShowEntry(TEntryKind kind, EntryPosition entry)
{
    if (Filter->RowOf(kind, entry) == 0 && Filter->IsOn())
        filterBar->Close(); // the filter hides it
    PageCtrl->setCurrentWidget(kind == ekRcp ? tabRcp : tabPmt);
    TDrawGrid& grid = *Grid(kind);
    SetCurrent(kind, entry);
    grid.SetCursor(grid.Col(), Filter->RowOf(kind, entry));
    grid.Repaint();
    WritePositionText(kind);
}

void TfrmChild::ToggleFilterBar()
{
    if (filterBar->isVisible() && filterBar->isAncestorOf(QApplication::focusWidget()))
        filterBar->Close();
    else
        filterBar->Open();
}

void TfrmChild::ShowFiltered(TEntryKind kind)
{
    TDrawGrid& grid = *Grid(kind);
    grid.SetRowCount(Filter->RowCount(kind) + 2);
    const EntryPosition current = Filter->NearestShown(kind, Current(kind));
    SetCurrent(kind, current);
    if (!current.IsNone())
        grid.SetCursor(grid.Col(), Filter->RowOf(kind, current));
    grid.Repaint();
    WritePositionText(kind);
}

void TfrmChild::ShowBookCheck()
{
    if (m_checkWindow) {
        m_checkWindow->Check();
    } else {
        m_checkWindow = new BookCheckWindow(*this);
        m_checkWindow->show();
    }
    m_checkWindow->raise();
    m_checkWindow->activateWindow();
}

} // namespace vrk
