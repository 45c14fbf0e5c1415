/*
 * Escapes the typed text before adding wildcards, so the added ones stay active: 50% becomes
 * '50[%]%' for Prefix.
 */
#include "CustSearchValue.h"

#include "SqlValue.h"

namespace CustSearchRecords {

QString LikeValue(const QString& typed, LikeMatch match)
{
    const QString literal = Ado::Sql::LikeLiteral(typed);
    return Ado::Sql::Text(match == LikeMatch::Prefix ? literal + u'%' : u'%' + literal + u'%');
}

} // namespace CustSearchRecords
