// Arbitrary bytes as a document file: recognising it must never crash, and a
// recognised document must read back unchanged after a save.
#include "FuzzFile.h"
#include "model/Book.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool SameEntries(const vrk::TVrkObj& a, const vrk::TVrkObj& b, vrk::TEntryKind kind)
{
    const int count = kind == vrk::ekRcp ? a.CountRcp() : a.CountPmt();
    for (int n = 1; n <= count; ++n)
        if (std::memcmp(a.Entry(kind, n), b.Entry(kind, n), sizeof(vrk::TEntryRec)) != 0)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input = vrk::fuzz::Folder() + "/input.vx";
    const std::string copy = vrk::fuzz::Folder() + "/copy.vx";
    vrk::fuzz::WriteFile(input, data, size);
    if (!vrk::IsDocumentFile(input))
        return 0;

    vrk::TVrkObj first;
    first.LoadFromFile(input);
    if (!first.SaveToFile(copy))
        std::abort(); // the temporary folder has room for a 10 MB file
    vrk::TVrkObj second;
    second.LoadFromFile(copy);

    if (std::memcmp(&first.Header(), &second.Header(), sizeof(vrk::TFileHeader)) != 0 ||
        first.CountRcp() != second.CountRcp() || first.CountPmt() != second.CountPmt() ||
        !SameEntries(first, second, vrk::ekRcp) || !SameEntries(first, second, vrk::ekPmt) ||
        first.GetHeaderLeft() != second.GetHeaderLeft())
        std::abort();
    return 0;
}
