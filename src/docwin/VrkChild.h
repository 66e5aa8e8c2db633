#pragma once

#include "model/VrkObj.h"

#include <QWidget>

class QMenu;
class QTabWidget;

namespace vrk {

class TDrawGrid;

// One open document: its receipts and payments in two self-drawn grids on two
// tabs, with the current entry of each list in its grid's Tag.
class TfrmChild final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmChild)

  public:
    explicit TfrmChild(QWidget* parent = nullptr);
    ~TfrmChild() override;

    TVrkObj Doc;

    QTabWidget* PageCtrl = nullptr;
    QWidget* tabRcp = nullptr;
    QWidget* tabPmt = nullptr;
    TDrawGrid* dgdRcp = nullptr;
    TDrawGrid* dgdPmt = nullptr;
    QMenu* Command1 = nullptr;

    // The list the active tab shows.
    TEntryKind ActiveKind() const;
    TDrawGrid* Grid(TEntryKind kind) const;
    // "Tag / count" of a list, and writing it into its status panel (1 or 3).
    QString PositionText(TEntryKind kind) const;
    void WritePositionText(TEntryKind kind) const;

    // Runs the close question; true when the window may close.
    bool FormCloseQuery();
    // Closes without asking (a document that failed to load).
    void CloseWithoutQuestion();

    void FormActivate();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void SetColumnWidths(TDrawGrid* grid);
    void DrawCell(TEntryKind kind, QPainter& painter, int col, int row, const QRect& rect);
    void DrawCellText(TEntryKind kind, QPainter& painter, int col, int row, QRect rect);
    bool SelectCell(TEntryKind kind, int col, int row);
    void PageCtrlChange();

    bool m_closeWithoutQuestion = false;
};

} // namespace vrk
