#pragma once

namespace vrk {

// Keeps a recovery file for every changed document window in the user's state
// folder: written as soon as the event that changed it is done (once for
// all the changes it made) and when the session is ended by SIGTERM or SIGHUP, removed once the document is
// saved or its window closed. At the start, offers to recover what a killed session left.
void StartRecovery();
// The normal end: the files of documents saved or deliberately not saved go.
void StopRecovery();

} // namespace vrk
