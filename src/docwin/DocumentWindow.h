#pragma once

#include "docwin/Document.h"
#include "docwin/EntryPosition.h"

#include "model/EntryFilter.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QAction;
class QMenu;
class QTabWidget;

namespace vrk {

class TDrawGrid;
class TTotalsStrip;
class ListFilter;
class FilterBar;
class BookCheckWindow;

// What a document window needs of the frame that holds it.
class DocumentHost {
  public:
    virtual ~DocumentHost() = default;
    // Status bar panels 0..4.
    virtual void SetPanelText(int panel, const QString& text) = 0;
    // How many document windows the frame holds.
    virtual int DocumentWindowCount() const = 0;
};

// The window of one open document: its receipts and payments in two
// self-drawn grids on two tabs, with the current entry of each list in its
// grid's Tag. It follows what the document says changed.
class TfrmChild final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmChild)

  public:
    explicit TfrmChild(DocumentHost* host, QWidget* parent = nullptr);
    ~TfrmChild() override;

    // The document the window shows; it goes with the window.
    Document& Doc() const { return *m_doc; }

    QTabWidget* PageCtrl = nullptr;
    QWidget* tabRcp = nullptr;
    QWidget* tabPmt = nullptr;
    TDrawGrid* dgdRcp = nullptr;
    TDrawGrid* dgdPmt = nullptr;
    TTotalsStrip* Totals = nullptr; // the totals of the list shown
    QMenu* Command1 = nullptr;
    // The Command menu's items, by name ("Add1", "Insert1", "Edit1", "Delete1", "Option1").
    QAction* CommandAction(const char* name) const;

    // The list the active tab shows.
    TEntryKind ActiveKind() const;
    TDrawGrid* Grid(TEntryKind kind) const;
    // The current entry of a list (none when it is empty).
    EntryPosition Current(TEntryKind kind) const;
    void SetCurrent(TEntryKind kind, EntryPosition current);
    // "Tag / count" of a list, and writing it into its status panel (1 or 3).
    QString PositionText(TEntryKind kind) const;
    void WritePositionText(TEntryKind kind) const;

    // Reads the file into the document, which the window then shows. Throws
    // IoError; the document is then as it was.
    void LoadDocument(const QString& path);
    // Shows the document as loaded: grids sized to the lists, the first
    // entry of each list current, the status panels written.
    void ShowDocument();

    // Saves into path and names the window after it; false, after telling the
    // user, when the volume lacks the space. Throws IoError.
    bool SaveTo(const QString& path);
    // Saves into the document's own file, asking for a name first when it has
    // none; false when the user cancels or the save is refused. Throws IoError.
    bool Save();

    // Runs the close question; true when the window may close.
    bool FormCloseQuery();
    // Closes without asking (a document that failed to load).
    void CloseWithoutQuestion();

    void FormActivate();

    // Find, filter and the check of the book (Command menu: "findAction",
    // "findNextAction", "findPreviousAction", "filterAction", "checkBookAction").
    ListFilter* Filter = nullptr;   // which entries the grids show
    FilterBar* filterBar = nullptr; // above the grids, shown by Ctrl+Shift+F
    // Asks what to find, then finds it from the current entry on.
    void ShowFind();
    // The next (or previous) entry that matches what was asked last, made
    // current; "ไม่พบ" when there is none. False when nothing was found.
    bool FindNext(bool forward);
    // What Find looks for, and whether in both lists.
    void SetFind(const EntryCriteria& criteria, bool bothLists);
    void ToggleFilterBar();
    // Shows the entry as current on its tab (clearing a filter that hides it).
    void ShowEntry(TEntryKind kind, EntryPosition entry);
    void ShowBookCheck();

  protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void SetColumnWidths(TDrawGrid* grid);
    void DrawCell(TEntryKind kind, QPainter& painter, int col, int row, const QRect& rect);
    void DrawCellText(TEntryKind kind, QPainter& painter, int col, int entry, QRect rect);
    // A cell's text as drawn, titles and entry numbers included (row: the
    // grid's row, which a filter maps to its entry).
    QString CellText(TEntryKind kind, int col, int row) const;
    bool SelectCell(TEntryKind kind, int col, int row);
    void PageCtrlChange();
    void ScrollLastRowIntoView(TDrawGrid& grid);
    bool SaveInto(const QString& path);
    // The grid rules after a list of the document changed at n: the list is
    // shown, an inserted or replaced entry becomes current, a deleted current
    // entry gives way to the one after it (or before, at the end).
    void ListChanged(TEntryKind kind, ListChange change, int n);
    // The frame's caption: the window's title, with "*" while the document is changed.
    void ShowCaption();
    // The grid of a list after the filter's criteria changed: its rows, and
    // the current entry kept when shown (else the nearest shown).
    void ShowFiltered(TEntryKind kind);
    void AddFindCommands();

    struct FindRequest {
        EntryCriteria Criteria;
        bool BothLists = false;
    };
    std::optional<FindRequest> m_find;
    QPointer<BookCheckWindow> m_checkWindow;

    Document* m_doc = nullptr;

    DocumentHost* m_host;

    bool m_closeWithoutQuestion = false;
};

} // namespace vrk
