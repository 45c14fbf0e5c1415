/*
 * Turns the fields of a slip record into SQL on ROTHERH and ROTHERM and runs it on the connection
 * given, which must be set first. The header fields and m_lines are the state shared: OtherSelect
 * fills m_lines from the database, while the writing operations walk the lines the caller has
 * filled after setLineSu. An operation starts by clearing m_reported; an exception in its database
 * work ends in fail, which shows it and gives -1. Update and delete leave undoing half-done work
 * to the caller's transaction.
 */
#include "PettyCashC1.h"

#include "Ado.h"
#include "Clock.h"
#include "Conversions.h"
#include "ErrorReport.h"
#include "SqlValue.h"

namespace PettyCashApp {

namespace {

using namespace Ado;

// Shop code, slip key and line number together pick one line. They come from the line and not from
// the header fields, so one list may hold lines of several slips.
QString lineWhere(const PettyLine& l)
{
    return QStringLiteral(" WHERE OM_SHOP_CD = ") + Sql::Text(l.OM_SHOP_CD) +
           QStringLiteral(" AND OM_UNIQ_KEY = ") + Sql::Integer(l.OM_UNIQ_KEY) +
           QStringLiteral(" AND OM_LINE_NO = ") + Sql::Integer(l.OM_LINE_NO);
}

QString money(Common::Currency c) { return Sql::Number(c.ToString()); }

} // namespace

void PettyCashC1::setLineSu(int n)
{
    // A negative count gives an empty list. The new lines hold default values, key 0 and line
    // number 0 among them, so the caller must fill them before a write.
    m_lines = QList<PettyLine>(qMax(0, n));
}

// Called from catch blocks, while the error to be shown is still the current one.
int PettyCashC1::fail(const QString& code)
{
    // The box carries the error caught: a database error, or the runtime's
    // own (the line count's overflow), under the program's source.
    Runtime::ReportDbError(code, kSource, m_cn->errors(), Runtime::CaughtError(kSource));
    m_reported = true;
    return -1;
}

int PettyCashC1::OtherSelect()
{
    m_reported = false;
    try {
        // The day as a range of stamps, so that a stored time of day does
        // not hide a slip.
        const QString sql =
            QStringLiteral("SELECT m.OM_UNIQ_KEY, m.OM_LINE_NO, m.OM_YOUTO_CD, m.OM_TEKIYOU, m.OM_IO_MNY"
                           " FROM ROTHERH h, ROTHERM m"
                           " WHERE h.OH_SHOP_CD = ") + Sql::Text(OH_SHOP_CD) +
            QStringLiteral(" AND h.OH_GYOUMU_CD = ") + Sql::Text(OH_GYOUMU_CD) +
            QStringLiteral(" AND h.OH_TANTOU_CD = ") + Sql::Text(OH_TANTOU_CD) +
            QStringLiteral(" AND h.OH_SLIP_DATE >= ") + Sql::Date(OH_SLIP_DATE) +
            QStringLiteral(" AND h.OH_SLIP_DATE < ") + Sql::Date(OH_SLIP_DATE.addDays(1)) +
            QStringLiteral(" AND m.OM_SHOP_CD = h.OH_SHOP_CD AND m.OM_UNIQ_KEY = h.OH_UNIQ_KEY"
                           " ORDER BY m.OM_UNIQ_KEY, m.OM_LINE_NO");
        Recordset rs = m_cn->Query(sql);
        // Collected apart and handed over at the end, so a read that fails half way leaves m_lines
        // as it was.
        QList<PettyLine> lines;
        for (; !rs.Eof(); rs.MoveNext()) {
            // The shop code is not read back: a caller that passes these lines on to an update or
            // delete must set OM_SHOP_CD itself.
            PettyLine l;
            l.OM_UNIQ_KEY = rs.Value(QStringLiteral("OM_UNIQ_KEY")).toLongLong();
            l.OM_LINE_NO = qint16(rs.Value(QStringLiteral("OM_LINE_NO")).toInt());
            l.OM_YOUTO_CD = rs.Fields(QStringLiteral("OM_YOUTO_CD")).Text();
            l.OM_TEKIYOU = rs.Fields(QStringLiteral("OM_TEKIYOU")).Text();
            // An amount that cannot be parsed becomes the default amount and does not fail the
            // read.
            l.OM_IO_MNY = Common::Currency::Parse(rs.Fields(QStringLiteral("OM_IO_MNY")).Text())
                              .value_or(Common::Currency());
            lines.append(l);
            // The count is a 16-bit number.
            if (lines.size() > 32767)
                Common::RaiseOverflow();
        }
        m_lines = lines;
        return 0;
    } catch (...) {
        // A read that failed says so: the write message would mislead.
        return fail(QStringLiteral("11001"));
    }
}

int PettyCashC1::OtherInsert()
{
    m_reported = false;
    // Whoever began the transaction ends it. Inside a caller's transaction a failure here rolls
    // nothing back; the caller must do so on -1.
    const bool own = !m_cn->InTransaction();
    try {
        if (own)
            m_cn->BeginTrans();
        // One stamp serves the header and its lines, so the whole slip carries the same creation
        // time.
        const QString now = Sql::Stamp(Common::Clock::Now());
        const long exists = m_cn->Query(QStringLiteral("SELECT COUNT(*) AS N FROM ROTHERH WHERE OH_SHOP_CD = ") +
                                        Sql::Text(OH_SHOP_CD) + QStringLiteral(" AND OH_UNIQ_KEY = ") +
                                        Sql::Integer(OH_UNIQ_KEY))
                                .Value(QStringLiteral("N"))
                                .toLongLong();
        if (exists > 0) {
            // The slip is there already. No error was raised: the box
            // names no cause.
            if (own)
                m_cn->RollbackTrans();
            Runtime::ReportDbError(QStringLiteral("11015"), kSource, m_cn->errors(), Platform::ComError(0, QString()));
            m_reported = true;
            return -1;
        }
        m_cn->Execute(QStringLiteral("INSERT INTO ROTHERH (OH_SHOP_CD, OH_SHOPSUB_CD, OH_UNIQ_KEY, OH_SLIP_DATE,"
                                     " OH_GYOUMU_CD, OH_TANTOU_CD, OH_WK_SHOP_CD, OH_WK_SHOPSUB_CD, OH_MENTE_FLG,"
                                     " OH_MENTE_DATE, OH_SAKUSEI_DATE) VALUES (") +
                      Sql::Text(OH_SHOP_CD) + QStringLiteral(", '00', ") + Sql::Integer(OH_UNIQ_KEY) + ", " +
                      Sql::Date(OH_SLIP_DATE) + ", " + Sql::Text(OH_GYOUMU_CD) + ", " + Sql::Text(OH_TANTOU_CD) +
                      ", " + Sql::Text(OH_WK_SHOP_CD) + QStringLiteral(", '00', ") + Sql::Text(OH_MENTE_FLG) +
                      ", " + Sql::Null() + ", " + now + ")");
        // The lines go in with their own shop code and key; nothing copies them from the header,
        // so the caller must have set both alike.
        for (const PettyLine& l : std::as_const(m_lines)) {
            m_cn->Execute(QStringLiteral("INSERT INTO ROTHERM (OM_SHOP_CD, OM_SHOPSUB_CD, OM_UNIQ_KEY, OM_LINE_NO,"
                                         " OM_YOUTO_CD, OM_IO_MNY, OM_TEKIYOU, OM_MENTE_FLG, OM_MENTE_DATE,"
                                         " OM_SAKUSEI_DATE) VALUES (") +
                          Sql::Text(l.OM_SHOP_CD) + QStringLiteral(", '00', ") + Sql::Integer(l.OM_UNIQ_KEY) +
                          ", " + Sql::Integer(l.OM_LINE_NO) + ", " + Sql::Text(l.OM_YOUTO_CD) + ", " +
                          money(l.OM_IO_MNY) + ", " + Sql::Text(l.OM_TEKIYOU) + ", " + Sql::Text(l.OM_MENTE_FLG) +
                          ", " + Sql::Null() + ", " + now + ")");
        }
        if (own)
            m_cn->CommitTrans();
        return 0;
    } catch (...) {
        // The transaction may not have begun, or may be over, so it is asked for again. An error
        // of the rollback is swallowed, and fail then reports the one that brought us here.
        if (own && m_cn->InTransaction()) {
            try { m_cn->RollbackTrans(); } catch (...) {}
        }
        return fail();
    }
}

int PettyCashC1::OtherUpdate()
{
    m_reported = false;
    try {
        for (const PettyLine& l : std::as_const(m_lines)) {
            const long n = m_cn->Execute(QStringLiteral("UPDATE ROTHERM SET OM_YOUTO_CD = ") + Sql::Text(l.OM_YOUTO_CD) +
                                         QStringLiteral(", OM_TEKIYOU = ") + Sql::Text(l.OM_TEKIYOU) +
                                         QStringLiteral(", OM_IO_MNY = ") + money(l.OM_IO_MNY) + lineWhere(l));
            // No row matched. The lines before this one are already updated, and m_reported stays
            // false so that the caller knows no box was shown.
            if (n == 0)
                return -1;
        }
        return 0;
    } catch (...) {
        return fail();
    }
}

int PettyCashC1::OtherDelete()
{
    m_reported = false;
    try {
        for (const PettyLine& l : std::as_const(m_lines)) {
            if (m_cn->Execute(QStringLiteral("DELETE FROM ROTHERM") + lineWhere(l)) == 0)
                return -1;
            const QString slip = QStringLiteral(" = ") + Sql::Text(l.OM_SHOP_CD);
            const QString key = QStringLiteral(" = ") + Sql::Integer(l.OM_UNIQ_KEY);
            // Counted after each removal: for a slip of two lines the first pass finds 1 left and
            // keeps the header, the second finds 0 and removes it.
            const qlonglong left = m_cn->Query(QStringLiteral("SELECT COUNT(*) AS N FROM ROTHERM WHERE OM_SHOP_CD") +
                                               slip + QStringLiteral(" AND OM_UNIQ_KEY") + key)
                                       .Value(QStringLiteral("N"))
                                       .toLongLong();
            // A header that is already gone counts as a failure too, again without a message.
            if (left == 0 &&
                m_cn->Execute(QStringLiteral("DELETE FROM ROTHERH WHERE OH_SHOP_CD") + slip +
                              QStringLiteral(" AND OH_UNIQ_KEY") + key) == 0)
                return -1;
        }
        return 0;
    } catch (...) {
        return fail();
    }
}

} // namespace PettyCashApp
