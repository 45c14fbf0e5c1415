#include "SaleTranCollection.h"

namespace SaleTranLib::detail {

void RaiseBadIndex(const QString& what)
{
    throw Platform::ComError(9, QStringLiteral("インデックスが有効範囲にありません。(%1)").arg(what),
                             QStringLiteral("SaleTranLib"));
}

void RaiseDuplicateKey(const QString& key)
{
    throw Platform::ComError(457, QStringLiteral("このキーは既にこのコレクションの要素に割り当てられています。(%1)").arg(key),
                             QStringLiteral("SaleTranLib"));
}

} // namespace SaleTranLib::detail
