#pragma once

#include "platform/Application.h"

#include <QPrinter>
#include <QString>

#include <cstdio>
#include <exception>
#include <new>
#include <optional>
#include <string>

namespace vrk {

class TVrkObj;

// What the command-line commands share: their messages on standard error,
// the reading of a document and the checks of an output file.

// A message on standard error, one line for each of its lines.
void PrintError(const QString& message);
// The path as the system names the file.
std::string Native(const QString& path);
bool IsPdfName(const QString& path);
bool IsCsvName(const QString& path);

// Reads the document at path into doc; the program's own answer for a file
// that cannot be: it does not exist or cannot be read (the system's reason),
// or it is no document.
std::optional<QString> LoadDocument(const QString& path, TVrkObj& doc);
// The system's reason, as the program says it, when the folder of out cannot
// take a new file (missing, not a folder, no permission).
std::optional<QString> OutFolderRefusal(const QString& out);

// Aims printer at a PDF file out, titled with the document's file name.
void AimAtPdfFile(QPrinter& printer, const QString& out, const QString& document);
// The error of a PDF that could not be written whole.
QString PdfNotWritten(const QString& out);

// No window is shown: without a display Qt's offscreen platform serves.
void UseOffscreenWithoutDisplay();

// Runs a command; what it throws is told on the error stream, exit code 1.
template <class Body> int Reported(Body&& body)
{
    try {
        return body();
    } catch (const std::bad_alloc&) {
        PrintError(kOutOfMemoryText);
    } catch (const std::exception& e) {
        PrintError(QString::fromUtf8(e.what()));
    }
    return 1;
}

} // namespace vrk
