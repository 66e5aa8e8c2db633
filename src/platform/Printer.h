#pragma once

#include <QtGlobal>

#include <memory>

class QPainter;
class QPrinter;

namespace vrk {

// No printer is installed: Qt then falls back to PDF output without a file
// name. Layout still works (the sheet is the PDF printer's); a job needs a
// file name first.
bool NoPrinterInstalled(const QPrinter& printer);
// The run's printer: the system's default one, or, when none is installed,
// the PDF printer on A4 (not the locale's paper).
std::unique_ptr<QPrinter> MakeRunPrinter();

// The printer object: the run's QPrinter as the report uses it. Metrics are
// in printer pixels, read as the printer stands (CalcLayout turns it to
// landscape first); without an installed printer they are those of the PDF
// printer's sheet. A job runs from BeginDoc to EndDoc or Abort; the drawing
// surface exists only during the job.
class TPrinter final {
    Q_DISABLE_COPY_MOVE(TPrinter)

  public:
    explicit TPrinter(QPrinter& printer);
    ~TPrinter(); // aborts a job left running

    void SetLandscape();

    int PhysicalWidth() const; // the whole sheet
    int PhysicalHeight() const;
    int PageWidth() const; // the printable area
    int PageHeight() const;
    int PhysicalOffsetX() const; // sheet edge to printable area
    int PhysicalOffsetY() const;
    int DpiX() const;
    int DpiY() const;

    // Starts the job with the origin at the printable area's corner; false
    // when it cannot start (nothing is left running then).
    bool BeginDoc();
    bool Printing() const { return m_painter != nullptr; }
    // The job's drawing surface; only while Printing().
    QPainter& Canvas();
    // Starts the next sheet; false on failure.
    bool NewPage();
    // Finishes the job and hands it to the printer; false on failure.
    bool EndDoc();
    // Ends a job that failed, running or not, and discards what it
    // produced: the printer's own abort where it has one; a PDF file is removed.
    void Abort();

  private:
    QPrinter& m_printer;
    std::unique_ptr<QPainter> m_painter;
};

} // namespace vrk
