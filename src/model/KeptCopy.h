#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vrk {

// A copy of a file's older content that a write in place kept, and that was
// not put back because the file changed since (someone else wrote it, or it
// was saved again through another name): the older content is offered to the
// user, never written over the file.
struct KeptCopy {
    std::string Path;            // the copy itself
    std::string Target;          // the file it is a copy of
    std::int64_t Size = 0;       // bytes of the older content
    std::int64_t ModifiedNs = 0; // when the older content was last changed
};

// The user's folder for copies kept while a file whose folder takes no new
// files is written in place: private to the user.
std::string KeptCopiesFolder();
// The kept copies of target that are left after the leftovers of killed
// writes were judged (RemoveLeftovers); our own, and of no write still running.
std::vector<KeptCopy> KeptCopiesOf(const std::string& target);
// Writes the older content to path as a file of its own, then removes the copy.
// Throws IoError naming shownPath.
void SaveKeptCopyAs(const KeptCopy& copy, const std::string& path, const std::string& shownPath);
// Removes the copy (the user chose not to keep it).
void RemoveKeptCopy(const KeptCopy& copy);

} // namespace vrk
