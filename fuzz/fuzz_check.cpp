// Arbitrary bytes as a document file: checking a recognised document must
// never crash, every finding must name entries of its list, and each must
// read as a line of text.
#include "FuzzFile.h"
#include "model/Book.h"
#include "model/BookCheck.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input = vrk::fuzz::Folder() + "/input.vx";
    vrk::fuzz::WriteFile(input, data, size);
    if (!vrk::IsDocumentFile(input))
        return 0;

    vrk::TVrkObj doc;
    doc.LoadFromFile(input);
    for (const vrk::Finding& f : vrk::CheckBook(doc)) {
        const int count = f.List == vrk::ekRcp ? doc.CountRcp() : doc.CountPmt();
        if (f.Position == 0 || f.Position > count || f.Other > count)
            std::abort();
        if (vrk::FindingText(doc, f).empty())
            std::abort();
    }
    return 0;
}
