#pragma once

#include "docwin/DocumentMessages.h"
#include "docwin/DocumentWindow.h"
#include "model/Book.h"
#include "platform/UiServices.h"
#include "print/Layout.h"
#include "print/ReportHost.h"

#include <QMainWindow>

#include <array>
#include <functional>
#include <optional>

class QLabel;
class QMdiArea;
class QMenu;
class QAction;
class QToolButton;
class QUndoGroup;
class QPrinter;

namespace vrk {

// The main frame: tool bar, menus, status bar and the multiple-document area.
// Every command of the program starts at one of its handlers, which calls the
// command in its subsystem's folder. It is the host of the document windows
// (status bar) and of the report (printer, report font, layout).
class TfrmMain final : public QMainWindow, public DocumentHost, public ReportHost {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmMain)

  public:
    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    // The active document window, or nullptr.
    TfrmChild* ActiveChild() const;
    // The open document windows in the platform's order.
    QList<TfrmChild*> Children() const;
    QMdiArea* MdiArea() const { return m_mdi; }
    // Adds a new document window to the frame, shows and activates it.
    void AddChild(TfrmChild* child);

    // Status bar panels 0..4.
    QString PanelText(int panel) const;
    void SetPanelText(int panel, const QString& text) override;
    int DocumentWindowCount() const override;

    // The report font (the main window's own font, with its colour).
    ReportFont CurrentReportFont() const override;
    void SetReportFont(const ReportFont& font) override;
    bool TryReportFont(const ReportFont& font) override;
    const TReportLayout& CurrentLayout() const override { return Layout; }

    // The printer of the run, and the report layout computed by CalcLayout.
    QPrinter& Printer();
    TReportLayout Layout;
    void CalcLayout();
    // False, after telling the user, when the report font is too large for
    // any entry line on a page; Print and Preview call it after CalcLayout.
    // The active document window with a fresh, usable layout for its report;
    // nullptr (after a beep or a message) when there is none.
    TfrmChild* ChildForReport();
    bool LayoutUsable();
    void PrintReport() override;
    // What the report of the document window prints: its document, or the
    // entries its filter shows when the user chose those for this command.
    const TVrkObj& ReportBook(TfrmChild& child) const;

    QToolButton* ToolButton(const QString& name) const; // "spbNew" ...
    QAction* MenuAction(const QString& name) const;     // "New1" ...
    QMenu* WindowMenu() const { return m_windowMenu; }

  signals:
    // A document window was added to the frame.
    void ChildAdded(vrk::TfrmChild* child);

  public slots:
    void spbNewClick();
    void spbOpenClick();
    void spbSaveClick();
    void Saveas1Click();
    void ExportCsv1Click();
    void ImportCsv1Click();
    void spbPrintClick();
    void spbPreviewClick();
    void spbPrintSetupClick();
    void spbExitClick();
    void spbOptionClick();
    void spbFontClick();
    void spbCascadeClick();
    void spbTileClick();
    void spbAddClick();
    void spbInsertClick();
    void spbEditClick();
    void spbDeleteClick();
    void VatSummaryClick();
    void SalesTaxReportClick();
    void PurchaseTaxReportClick();
    void Pp30Click();
    void TaxDetailsClick();
    void ShopClick();
    void OrphanDetailsClick();
    void ExportPartiesClick();
    void ImportPartiesClick();
    void Content1Click();
    void About1Click();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildToolBar();
    void BuildMenus();
    void BuildStatusBar();
    void BuildKeys();
    void ConnectCommandMenu(TfrmChild* child);
    void UpdateMenus();
    void UpdateWindowMenu();
    void ShowReportFontInStatusBar();
    // Print and Preview: asks whether a filtered window's report holds only
    // the filtered entries, then runs the command on the window (a beep
    // without one, a message when the font is too large).
    void RunReport(const QString& caption, const std::function<void(TfrmChild&)>& run);

    QMdiArea* m_mdi = nullptr;
    QMenu* m_fileMenu = nullptr;
    QMenu* m_windowMenu = nullptr;
    QMenu* m_helpMenu = nullptr;
    QAction* m_commandMenuAction = nullptr;
    QAction* m_importCsvAction = nullptr; // needs a document
    QUndoGroup* m_undoGroup = nullptr;    // the active document window's history
    QAction* m_undoAction = nullptr;
    QAction* m_redoAction = nullptr;
    std::array<QLabel*, 5> m_panels{};
    QColor m_reportColor = Qt::black;
    std::unique_ptr<QPrinter> m_printer;
    ReportFont m_printFont;              // the report font on the printer, set by CalcLayout
    std::optional<TVrkObj> m_reportBook; // the filtered entries a report command prints
};

extern TfrmMain* frmMain;

// Creates the main window and the dialogs that live for the whole run; tests
// call it. DestroyApplicationWindows undoes it.
void CreateApplicationWindows();
void DestroyApplicationWindows();
// The program's start: the main window alone. Its dialogs come with the first
// command that needs one (MakeDialogs), so the window shows sooner.
void CreateMainWindow();
// Makes the dialogs not made yet; each lives from then on for the whole run.
void MakeDialogs();

} // namespace vrk
