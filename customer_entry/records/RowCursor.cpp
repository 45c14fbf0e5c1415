/*
 * Closes a cursor's rows, with repeated calls doing nothing.
 */
#include "RowCursor.h"

namespace CustEntryRecords {

void RowCursor::Close()
{
    if (!m_open)
        return;
    // Cleared first, so a Close that throws is not tried again.
    m_open = false;
    m_rows.Close();
}

} // namespace CustEntryRecords
