#pragma once

#include "FileAccess.h"

#include <cstddef>
#include <string>
#include <sys/types.h>

// The pieces a safe write is made of, shared by the planning, the write and the
// clean-up of what a killed write left.
namespace vrk::save {

extern const char* const kSave;       // the action named in a failed save's message
extern const char* const kNewSuffix;  // a new file not yet renamed, or a partial kept copy
extern const char* const kCopySuffix; // a kept copy of a file being written in place
constexpr std::size_t kRandomHex = 12;

std::string Reason(int error);

struct FdGuard {
    int fd = -1;
    FdGuard() = default;
    explicit FdGuard(int f) : fd(f) {}
    FdGuard(const FdGuard&) = delete;
    FdGuard& operator=(const FdGuard&) = delete;
    ~FdGuard() { Close(); }
    void Close();
    int Release()
    {
        const int f = fd;
        fd = -1;
        return f;
    }
};

// Runs the test seam before a step; false with errno set when the step is to fail.
bool Go(FileStep step);

std::string FolderOf(const std::string& path);
std::string BaseOf(const std::string& path);
// "folder/name" without a doubled slash at the root.
std::string JoinPath(const std::string& folder, const std::string& name);
// A fresh hidden name in the folder for the file "base": ".<base>.<12 random hex>"
// followed by the suffix.
std::string RandomName(const std::string& folder, const std::string& base, const char* suffix);
// Whether a folder entry has the shape of one of our names; which suffix.
const char* LeftoverKind(const std::string& entry);
// The file a leftover name was made for (its base name), from the entry.
std::string LeftoverBase(const std::string& entry);

void SyncFolder(const std::string& folder);
bool WriteRaw(int fd, const void* data, std::size_t size);
// Reads up to size bytes at offset; the count read (short only at the end), -1 on error.
long ReadAt(int fd, void* data, std::size_t size, std::int64_t offset);
// Opens a file only when it is a regular file, never waiting on a device or pipe.
int OpenRegular(const std::string& path, int flags);
bool InOurGroups(gid_t gid);
// A folder where we may not create (and remove) a file of our own.
bool FolderRefusesNewFiles(const std::string& folder);
// Gives the new file the old one's owner, group, mode and extended attributes
// (ACLs among them); false when one of them cannot be given.
bool CopyIdentity(int fd, const std::string& target);
// Opens a new file in the folder: unnamed where the volume allows (nothing is
// left if the program dies while writing), else under a fresh random name made
// for base. Created with mode, which the umask then narrows.
int OpenNewFile(const std::string& folder, const std::string& base, mode_t mode, std::string& name);
// Creates the folder and its missing parents, the new ones private to the user.
void MakeFolders(const std::string& folder);
// Creates the folder (0700) where missing and throws IoError when it is not a
// folder of the user's, closed to others.
void MakePrivateFolder(const std::string& folder);

} // namespace vrk::save
