#pragma once

#include "model/EntryFilter.h"

#include <QString>

#include <optional>

namespace vrk {

class ListFilter;

// What a report or export of a document window holds: every entry, or only
// those its filter shows.
struct EntryChoice {
    std::optional<EntryPositions> Only; // none: the whole document
};

// Without a filter on, the whole document and no question. With one, asks the
// user (caption: the command) whether the command takes only the filtered
// entries; nothing when the user cancels.
std::optional<EntryChoice> ChooseFilteredEntries(const ListFilter& filter, const QString& caption);

} // namespace vrk
