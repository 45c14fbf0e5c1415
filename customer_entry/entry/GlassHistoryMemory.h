#pragma once
// What the eyeglass history remembers across its openings (each opening
// makes a new screen). The registration owns it and hands it to the
// eyeglass history when that is made; no other screen sees it.

#include <QString>

namespace CustEntryLib {

struct GlassHistoryMemory {
    // (Whether it was opened once for this customer, so that the starting
    // slip's goods pictures are fetched at its first opening only, is the
    // screens' shared flag pubo_GlassPicDone.)
    // The customer's outside-link key, set aside when a goods picture is
    // chosen for an examination; it comes back when the last imported
    // picture of the history goes. Cleared for every customer the
    // registration opens.
    QString savedLyraKey;
    // The last examination was deleted: a first examination made again
    // does not take the customer form's picture. Cleared when a picture is
    // chosen for an examination.
    bool facePicReset = false;
};

} // namespace CustEntryLib
