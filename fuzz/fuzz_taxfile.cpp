// Arbitrary bytes as a tax side file: reading it must never crash, and what
// it gave must be written and read back unchanged, with no problem left.
#include "model/TaxFile.h"

#include <cstdlib>
#include <string_view>

namespace {

const vrk::TVrkObj& Book()
{
    static const vrk::TVrkObj book = [] {
        vrk::TVrkObj b;
        const vrk::Currency a = vrk::Currency::FromUnits(100);
        b.AddRcp(vrk::MakeEntry(1, 12, 2569, "A", "x", a, vrk::Currency(), a, vrk::Currency(), true));
        b.AddRcp(vrk::MakeEntry(1, 12, 2569, "A", "x", a, vrk::Currency(), a, vrk::Currency(), true));
        b.AddPmt(vrk::MakeEntry(2, 12, 2569, "P", "y", a, vrk::Currency(), a, vrk::Currency(), true));
        return b;
    }();
    return book;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string digest = "d";
    const vrk::TaxFileRead first = vrk::ReadTaxFileText(text, Book(), digest);
    const vrk::TaxFileRead second =
        vrk::ReadTaxFileText(vrk::TaxFileText(Book(), first.Tax, digest), Book(), digest);
    if (!second.Problems.empty() || !(second.Tax == first.Tax))
        std::abort();
    return 0;
}
