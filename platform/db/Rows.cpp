/*
 * Ends a read once; closing again, or a default Rows, does nothing.
 */
#include "Rows.h"

namespace Records {

void Rows::Close()
{
    if (!m_open)
        return;
    m_open = false;
    if (m_rows.State() == Ado::adStateOpen)
        m_rows.Close();
}

} // namespace Records
