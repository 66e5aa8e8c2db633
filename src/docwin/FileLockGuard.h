#pragma once

#include "model/DocumentLock.h"

#include <QString>

#include <memory>
#include <optional>

class QWidget;

namespace vrk {

// What opening a file with respect to its lock comes to.
struct OpenLock {
    std::unique_ptr<DocumentLock> Lock; // none on read-only media, or when opened read-only
    bool ReadOnly = false;
};

// Takes the lock of a file about to open; when a live copy of the program
// holds it, says in Thai who has it open since when and asks: read-only (the
// default), open anyway, or not at all (nothing).
std::optional<OpenLock> LockForOpening(const QString& path);

// Hands the lock to the window that shows the file: it goes when the window
// goes. A read-only window refuses saves into its file.
void AttachLock(QWidget& window, OpenLock lock);
bool IsReadOnly(const QWidget& window);

// Whether a save of the window's document (now in currentFile) into path may
// go ahead; tells the user why not: the window is read-only on that file, or
// another live copy has that file open.
bool MaySaveInto(QWidget& window, const QString& currentFile, const QString& path);
// After a save into another file the window holds that file's lock and may write.
void LockAfterSaveAs(QWidget& window, const QString& previousFile, const QString& path);

} // namespace vrk
