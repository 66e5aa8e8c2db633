#pragma once

#include <QString>

namespace vrk {

// Tells the user of each older copy of the document found beside it (kept by a
// write that was cut short, not put back because the file changed since) and
// offers to keep it as a file of its own; otherwise it is removed, or left for
// the next open when the question is cancelled.
void OfferKeptCopies(const QString& document);

} // namespace vrk
