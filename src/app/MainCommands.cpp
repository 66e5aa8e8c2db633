// The main window's commands: each handler routes to the command of its
// subsystem, and the report's layout is kept here for Print and Preview.
#include "app/DocumentCommands.h"
#include "app/MainWindow.h"
#include "docwin/DocumentWindow.h"
#include "docwin/FilteredEntries.h"
#include "docwin/ListFilter.h"
#include "entry/CsvImportCommand.h"
#include "entry/EntryCommands.h"
#include "entry/PartyCommands.h"
#include "entry/TaxCommands.h"
#include "help/HelpCommands.h"
#include "platform/Guard.h"
#include "print/ReportCommands.h"
#include "print/ReportJob.h"
#include "print/TaxReportCommands.h"
#include "print/VatSummaryWindow.h"

namespace vrk {

void TfrmMain::spbNewClick()
{
    NewDocument(*this);
}
void TfrmMain::spbOpenClick()
{
    OpenDocument(*this);
}
void TfrmMain::spbSaveClick()
{
    SaveDocument(ActiveChild());
}
void TfrmMain::Saveas1Click()
{
    SaveDocumentAs(ActiveChild(), this);
}

void TfrmMain::ExportCsv1Click()
{
    ExportDocumentCsv(ActiveChild(), this);
}

void TfrmMain::ImportCsv1Click()
{
    ImportCsvCommand(ActiveChild(), this);
}

void TfrmMain::ExportPartiesClick()
{
    ExportPartiesCommand(this);
}
void TfrmMain::ImportPartiesClick()
{
    ImportPartiesCommand(this);
}

void TfrmMain::spbPrintClick()
{
    MakeDialogs();
    Guarded([this] {
        RunReport(QStringLiteral("พิมพ์"),
                  [this](TfrmChild& child) { ConfirmAndPrint(*this, ReportBook(child)); });
    });
}

void TfrmMain::spbPreviewClick()
{
    MakeDialogs(); // the preview's Print asks through the print dialog
    Guarded([this] {
        RunReport(QStringLiteral("ดูก่อนพิมพ์"),
                  [this](TfrmChild& child) { PreviewReport(*this, ReportBook(child)); });
    });
}

void TfrmMain::spbPrintSetupClick()
{
    Guarded([this] {
        if (SetUpPrinter(Printer(), this) && ActiveChild())
            CalcLayout();
    });
}

void TfrmMain::spbOptionClick()
{
    MakeDialogs();
    Guarded([this] { EditPageHeader(ActiveChild() ? &ActiveChild()->Doc() : nullptr); });
}
void TfrmMain::spbFontClick()
{
    Guarded([this] { ChooseReportFont(*this, this); });
}

void TfrmMain::spbAddClick()
{
    MakeDialogs();
    RunEntryCommand(ActiveChild(), EntryCommand::Add);
}
void TfrmMain::spbInsertClick()
{
    MakeDialogs();
    RunEntryCommand(ActiveChild(), EntryCommand::Insert);
}
void TfrmMain::spbEditClick()
{
    MakeDialogs();
    RunEntryCommand(ActiveChild(), EntryCommand::Edit);
}
void TfrmMain::spbDeleteClick()
{
    MakeDialogs();
    RunEntryCommand(ActiveChild(), EntryCommand::Delete);
}

void TfrmMain::VatSummaryClick()
{
    Guarded([this] {
        ShowVatSummary(ActiveChild() ? &ActiveChild()->Doc() : nullptr, Printer(), CurrentReportFont(), this);
    });
}

void TfrmMain::SalesTaxReportClick()
{
    Guarded([this] {
        ShowTaxPaper(ActiveChild() ? &ActiveChild()->Doc() : nullptr, TaxPaper::SalesReport, Printer(),
                     CurrentReportFont(), this);
    });
}
void TfrmMain::PurchaseTaxReportClick()
{
    Guarded([this] {
        ShowTaxPaper(ActiveChild() ? &ActiveChild()->Doc() : nullptr, TaxPaper::PurchaseReport, Printer(),
                     CurrentReportFont(), this);
    });
}
void TfrmMain::Pp30Click()
{
    Guarded([this] {
        ShowTaxPaper(ActiveChild() ? &ActiveChild()->Doc() : nullptr, TaxPaper::Pp30, Printer(),
                     CurrentReportFont(), this);
    });
}

void TfrmMain::TaxDetailsClick()
{
    Guarded([this] { RunTaxDetailsCommand(ActiveChild()); });
}
void TfrmMain::ShopClick()
{
    Guarded([this] { RunShopCommand(ActiveChild()); });
}
void TfrmMain::OrphanDetailsClick()
{
    Guarded([this] { RunOrphanDetailsCommand(ActiveChild()); });
}

void TfrmMain::Content1Click()
{
    ShowUsageGuide(this);
}
void TfrmMain::About1Click()
{
    ShowAbout(this);
}

void TfrmMain::RunReport(const QString& caption, const std::function<void(TfrmChild&)>& run)
{
    TfrmChild* active = ActiveChild();
    if (!active) {
        Ui().Beep();
        return;
    }
    const std::optional<EntryChoice> entries = ChooseFilteredEntries(*active->Filter, caption);
    if (!entries)
        return;
    // The filtered entries are a book of their own for as long as the command
    // runs (the preview and its print and font buttons included).
    struct Reset {
        std::optional<TVrkObj>& Book;
        ~Reset() { Book.reset(); }
    } reset{m_reportBook};
    if (entries->Only)
        m_reportBook = BookOfEntries(active->Doc().Book(), *entries->Only);
    if (TfrmChild* child = ChildForReport())
        run(*child);
}

const TVrkObj& TfrmMain::ReportBook(TfrmChild& child) const
{
    return m_reportBook ? *m_reportBook : child.Doc().Book();
}

void TfrmMain::CalcLayout()
{
    if (TfrmChild* child = ActiveChild()) {
        const ReportJob job =
            PrepareReport(Printer(), ReportBook(*child), CurrentReportFont(), logicalDpiY());
        Layout = job.Layout;
        m_printFont = job.PrinterFont;
    }
}

bool TfrmMain::LayoutUsable()
{
    if (Layout.LinesPerPage >= 1)
        return true;
    Ui().PlainMessage(kFontTooLargeMessage);
    return false;
}

TfrmChild* TfrmMain::ChildForReport()
{
    TfrmChild* child = ActiveChild();
    if (!child) {
        Ui().Beep();
        return nullptr;
    }
    CalcLayout();
    return LayoutUsable() ? child : nullptr;
}

void TfrmMain::PrintReport()
{
    if (TfrmChild* child = ActiveChild())
        PrintReportOf(Printer(), child->Doc(), ReportBook(*child), ReportJob{Layout, m_printFont}, this);
}

bool TfrmMain::TryReportFont(const ReportFont& font)
{
    const ReportFont previous = CurrentReportFont();
    SetReportFont(font);
    CalcLayout();
    if (LayoutUsable())
        return true;
    SetReportFont(previous);
    CalcLayout();
    return false;
}

} // namespace vrk
