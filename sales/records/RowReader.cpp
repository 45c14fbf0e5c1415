/*
 * Walks a recordset forward; since it opens on its first row, the first next() tests without
 * moving.
 */
#include "RowReader.h"

namespace SlipRecords {

RowReader::RowReader(Ado::Recordset rows) : m_rows(std::move(rows)) {}

bool RowReader::next()
{
    if (m_started)
        m_rows.MoveNext();
    m_started = true;
    return !m_rows.Eof();
}

void RowReader::close()
{
    if (m_rows.State() == Ado::adStateOpen)
        m_rows.Close();
}

} // namespace SlipRecords
