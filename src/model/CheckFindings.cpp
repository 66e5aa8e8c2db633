#include "model/CheckFindings.h"

#include "model/CheckRecord.h"

#include <cstring>
#include <type_traits>

namespace vrk::bookcheck {

static_assert(sizeof(Finding) == sizeof(std::uint64_t) && std::is_trivially_copyable_v<Finding>);

std::size_t WriteFindingsFrom(TEntryKind list, std::size_t first, std::size_t count, const EntryFindings& in,
                              std::uint64_t* out)
{
    std::size_t n = 0;
    // Each possible finding is written and kept only when found, so that no
    // branch waits on what an entry holds.
    auto write = [&](const Finding& f, bool keep) {
        std::memcpy(&out[n], &f, sizeof f);
        n += keep;
    };
    for (std::size_t k = first; k < count; ++k) {
        const auto position = static_cast<std::uint16_t>(k + 1);
        const std::uint16_t earlier = in.Same[k];
        const std::uint32_t at = in.Numbering ? in.Numbering[k] : 0;
        const bool outside = in.Outside ? in.Outside[k] != 0 : in.Months.Outside(in.Dates[k]);
        const std::uint8_t vat = in.Vat[k];
        // Most entries of a list have no finding, or most have one.
        if ((earlier | at | static_cast<std::uint32_t>(outside) | vat) == 0)
            continue;
        write(Finding{FindingKind::SameBill, list, position, earlier}, earlier != 0);
        write(Finding{static_cast<FindingKind>(at >> 16), list, position,
                      static_cast<std::uint16_t>(at & 0xFFFFu)},
              at != 0);
        write(Finding{FindingKind::OutsideMonth, list, position}, outside);
        write(Finding{vat & kIncludedWithVat ? FindingKind::IncludedWithVat : FindingKind::VatNotRate, list,
                      position},
              vat != 0);
    }
    return n;
}

std::size_t WriteFindings(TEntryKind list, std::size_t count, const EntryFindings& in, std::uint64_t* out)
{
    std::size_t written = 0;
    if (WriteFindingsWide(list, count, in, out, written))
        return written;
    return WriteFindingsFrom(list, 0, count, in, out);
}

} // namespace vrk::bookcheck
