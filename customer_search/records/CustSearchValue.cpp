#include "CustSearchValue.h"

#include "SqlValue.h"

namespace CustSearchRecords {

QString LikeLiteral(const QString& typed)
{
    QString out;
    out.reserve(typed.size());
    for (const QChar c : typed) {
        if (c == u'%' || c == u'_' || c == u'[') out += u'[' + QString(c) + u']';
        else out += c;
    }
    return out;
}

QString LikeValue(const QString& typed, LikeMatch match)
{
    const QString literal = LikeLiteral(typed);
    return Ado::Sql::Text(match == LikeMatch::Prefix ? literal + u'%' : u'%' + literal + u'%');
}

} // namespace CustSearchRecords
