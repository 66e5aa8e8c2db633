#pragma once

#include <cstdint>
#include <string>

namespace vrk {

// How a save reaches the disk, decided before anything is written.
struct SavePlan {
    std::string Target; // the regular file written: links followed as the kernel allows
    bool Exists = false;
    // Write into the file itself (after keeping a copy) instead of renaming a new
    // file over it: the rename would lose a second link, an owner or group we
    // cannot give back, or the folder takes no new files.
    bool InPlace = false;
    // Whether the folder takes the kept copy of the old file; if not, the copy
    // goes to the user's own folder for kept copies.
    bool CopyBeside = false;
    // Another user's file outside a shared group folder: replaced by a file of
    // ours (with its mode), never written into.
    bool ReplaceAsOurs = false;
    std::int64_t OldSize = 0;
};

// Throws IoError (naming shownPath) when the save must be refused: a read-only
// file, a link or file of another user in a shared sticky folder, another
// user's file that could only be written into, a dangling link, a link loop,
// something other than a regular file.
SavePlan PlanSave(const std::string& path, const std::string& shownPath);
// Bytes the save takes from the volume: the whole new file beside the old one
// for a rename, the kept copy and the growth for a write in place.
std::int64_t BytesNeeded(const SavePlan& plan, std::int64_t newSize);
// Writes bytes as the plan says through a SafeWrite; on an IoError the target
// is whole as before and nothing of ours is left beside it.
void WriteDocumentFile(const SavePlan& plan, const std::string& shownPath, const std::string& bytes);
// Removes what a write killed half-way left in the file's folder (our new
// files not yet renamed, of any target) and judges the file's kept copies,
// beside it or in the user's folder for them (see KeptCopyRecord.h): put back
// only over the torn result of their own write. Best effort, never throws.
void RemoveLeftovers(const std::string& target);

} // namespace vrk
