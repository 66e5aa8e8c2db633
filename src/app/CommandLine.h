#pragma once

namespace vrk {

// True when the program was started with an option (a word beginning with
// "-"): it then works without windows, see RunCommandLine.
bool IsCommandLineRun(int argc, char** argv);

// vrk --print-pdf IN.vx OUT.pdf [--font FACE] [--size PX], --help, --version.
// Prints the report of IN.vx as Print does on a PDF printer with A4
// landscape paper, without a window (on Qt's offscreen platform when there is
// no display). Exit 0 on success; 1 with the program's Thai message on
// standard error (and no OUT.pdf written) when IN.vx is not a document or
// OUT.pdf cannot be written; 2 with the usage text on a wrong command line.
//
// vrk --check IN.vx [MORE.vx ...] prints one Thai line a finding of the
// check of the book, "IN.vx: รายรับ ลำดับที่ 3: ..."; exit 0 when there is
// none, 1 when there are (or a file cannot be read, told on standard error).
//
// vrk --import-csv IN.csv OUT.vx [--into EXISTING.vx] [--list receipts|payments]
// reads the rows of a CSV file into a new document or a copy of EXISTING, see
// ImportCsvFromCommandLine.
int RunCommandLine(int argc, char** argv);

} // namespace vrk
