#pragma once
// Writes one customer base row in CBASE from column/value pairs set one by
// one, and runs the statement at once on a connection the caller hands over
// before every call. Values are SQL literals as the caller writes them: a
// quoted text with its quotes doubled, a number, or Null; anything else, and
// any column that CBASE does not have, is refused.
//
// Calling order: subParaClear; CliantNo, ExMode, FldCount; subParaRedim;
// per pair FldIndex, propFields, propValue; ObjConnect; funcExeSqlCbase.
// Family count: CliantNo, propUDCnt, ObjConnect, funcFamilyCntUD.

#include <QString>
#include <QStringList>
#include <QVariant>

namespace Ado { class Connection; }

namespace CustUpdateLib {

class CustUpdateC1 {
public:
    void setCliantNo(double value);
    void setExMode(long value);           // 1 insert, 2 update, 3 delete
    void setFldCount(long value);
    void setFldIndex(long value);         // from 1
    // Raise Platform::ComError 9 (subscript out of range) when the index
    // is outside 1 to FldCount.
    void setPropFields(const QString& value);
    void setPropValue(const QString& value);
    bool funcExeSqlCbase();
    void subParaRedim();
    void subParaClear();
    void setPropUDCnt(long value);
    bool funcFamilyCntUD();
    // The connection for the next call (not owned); each call lets go of it,
    // and a call that failed (after message 11015) closes it first.
    void setObjConnect(Ado::Connection* connection);

private:
    double m_key = 0;
    long m_mode = 0;
    long m_count = 0;
    long m_index = 0;
    QStringList m_fields;
    QStringList m_values;
    long m_udCnt = 0;
};

// Text helpers shared by the writers.
namespace CustUpdateH1 {
// Every single quote doubled.
QString funcSqlQuote(const QString& text);
// "" for Null or a value that cannot be converted, else its text.
QString funcNullToStr(const QVariant& value);
// The statement of a mode for a key and pairs, after checking them; raises
// Platform::ComError (errInvalidArgument) for a refused column or literal.
QString funcCreateSql(double key, long mode, const QStringList& fields, const QStringList& values);
} // namespace CustUpdateH1

} // namespace CustUpdateLib
