#pragma once
// What the eyeglass history remembers across its openings (each opening
// makes a new screen). The registration owns it and hands it to the
// eyeglass history when that is made; no other screen sees it.

#include <QString>

namespace CustEntryLib {

struct GlassHistoryMemory {
    // The eyeglass history has been opened since the customer was opened:
    // the goods pictures of the starting slip are fetched only at its first
    // opening. Cleared for every customer the registration opens.
    bool opened = false;
    // The customer's outside-link key, set aside when a goods picture is
    // chosen for an examination; it comes back when the last imported
    // picture of the history goes. Cleared with the flag above.
    QString savedLyraKey;
    // The last examination was deleted: a first examination made again
    // does not take the customer form's picture. Cleared when a picture is
    // chosen for an examination.
    bool facePicReset = false;
};

} // namespace CustEntryLib
