#pragma once

#include "model/Book.h"

#include <QWidget>

class QAction;
class QMenu;
class QUndoCommand;
class QUndoStack;
class QTabWidget;

namespace vrk {

class TDrawGrid;
class TTotalsStrip;

// What a document window needs of the frame that holds it.
class DocumentHost {
  public:
    virtual ~DocumentHost() = default;
    // Status bar panels 0..4.
    virtual void SetPanelText(int panel, const QString& text) = 0;
    // How many document windows the frame holds.
    virtual int DocumentWindowCount() const = 0;
};

// How a list of the document changed, for the grid rules that follow.
enum class ListChange {
    Added,    // at the end; it becomes visible
    Inserted, // before the current entry, which the new one becomes
    Replaced, // the current entry
    Deleted,  // the current entry; the one after it (or before, at the end) becomes current
};

// One open document: its receipts and payments in two self-drawn grids on two
// tabs, with the current entry of each list in its grid's Tag.
class TfrmChild final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmChild)

  public:
    explicit TfrmChild(DocumentHost* host, QWidget* parent = nullptr);
    ~TfrmChild() override;

    TVrkObj Doc;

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
    // "Tag / count" of a list, and writing it into its status panel (1 or 3).
    QString PositionText(TEntryKind kind) const;
    void WritePositionText(TEntryKind kind) const;

    // Reads the file into the document and shows it (the first entry of each
    // list current). Throws IoError; the document is then as it was.
    void LoadDocument(const QString& path);
    // Shows the document as loaded: grids sized to the lists, the first
    // entry of each list current, the status panels written.
    void ShowDocument();
    // The grid rules after a list of the document changed.
    void ListChanged(TEntryKind kind, ListChange change);
    // Shows the list on its tab with entry current (clamped to the list) in
    // view: the state an undo or redo goes back to.
    void ShowListAt(TEntryKind kind, int current);

    // The changes a user makes, each entered in the window's undo history:
    // the document changes, the grid rules follow. Insert, Replace and Delete
    // work at the list's current entry. A change the document refuses (a full
    // list) throws, and nothing is changed or recorded.
    void AddEntry(TEntryKind kind, const TEntryRec& entry);
    void InsertEntry(TEntryKind kind, const TEntryRec& entry);
    void ReplaceEntry(TEntryKind kind, const TEntryRec& entry);
    void DeleteEntry(TEntryKind kind);
    // The page-header texts and page-number choice of header; confirming
    // counts as a change even when nothing differs.
    void ChangePageHeader(const TFileHeader& header);
    // The undo history: the document is unmodified exactly at its clean state
    // (as loaded or last saved).
    QUndoStack* UndoStack() const { return m_undo; }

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

  protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void SetColumnWidths(TDrawGrid* grid);
    void DrawCell(TEntryKind kind, QPainter& painter, int col, int row, const QRect& rect);
    void DrawCellText(TEntryKind kind, QPainter& painter, int col, int row, QRect rect);
    // A cell's text as drawn, titles and entry numbers included.
    QString CellText(TEntryKind kind, int col, int row) const;
    bool SelectCell(TEntryKind kind, int col, int row);
    void PageCtrlChange();
    void ScrollLastRowIntoView(TDrawGrid& grid);
    bool SaveInto(const QString& path);
    void Record(QUndoCommand* change);
    // The frame's caption: the window's title, with "*" while the document is changed.
    void ShowCaption();

    QUndoStack* m_undo = nullptr;

    DocumentHost* m_host;

    bool m_closeWithoutQuestion = false;
};

} // namespace vrk
