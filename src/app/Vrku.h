#pragma once

#include "platform/UiServices.h"
#include "print/Layout.h"

#include <QMainWindow>

#include <array>

class QLabel;
class QMdiArea;
class QMenu;
class QAction;
class QToolButton;
class QPrinter;

namespace vrk {

class TfrmChild;

// The main frame: tool bar, menus, status bar and the multiple-document area.
// Every command of the program starts at one of its handlers; each subsystem's
// commands are defined in that subsystem's folder.
class TfrmMain final : public QMainWindow {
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
    // Opens the document at path in a new window, as Open does after its dialog.
    void OpenDocument(const QString& path);

    // Status bar panels 0..4.
    QString PanelText(int panel) const;
    void SetPanelText(int panel, const QString& text);

    // The report font (the main window's own font, with its colour).
    ReportFont CurrentReportFont() const;
    void SetReportFont(const ReportFont& font);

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
    void PrintReport();

    QToolButton* ToolButton(const QString& name) const; // "spbNew" ...
    QAction* MenuAction(const QString& name) const;     // "New1" ...
    QMenu* WindowMenu() const { return m_windowMenu; }

  public slots:
    void spbNewClick();
    void spbOpenClick();
    void spbSaveClick();
    void Saveas1Click();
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
    void Content1Click();
    void About1Click();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildToolBar();
    void BuildMenus();
    void BuildStatusBar();
    void UpdateMenus();
    void UpdateWindowMenu();
    void ShowReportFontInStatusBar();

    QMdiArea* m_mdi = nullptr;
    QMenu* m_fileMenu = nullptr;
    QMenu* m_windowMenu = nullptr;
    QMenu* m_helpMenu = nullptr;
    QAction* m_commandMenuAction = nullptr;
    std::array<QLabel*, 5> m_panels{};
    QColor m_reportColor = Qt::black;
    std::unique_ptr<QPrinter> m_printer;
    ReportFont m_printFont; // the report font on the printer, set by CalcLayout
};

extern TfrmMain* frmMain;

// The message shown when a save is refused for lack of disk space.
QString SaveRefusedMessage();
// The message for a file that is no document of the program.
QString NotADocumentMessage(const QString& path);

// Creates the main window and the dialogs that live for the whole run, as the
// program entry does; tests call it too. DestroyApplicationWindows undoes it.
void CreateApplicationWindows();
void DestroyApplicationWindows();

} // namespace vrk
