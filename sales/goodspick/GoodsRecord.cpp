/*
 * Holds the goods record that a thread's readers and dialogs share, with its reset between choices
 * and the joining of display names.
 */
#include "GoodsRecord.h"

#include <QVariant>

namespace GoodsPickLib {

void GoodsRecord::Clear()
{
    RL_KBN = 0;
    TAX_FREE.clear();
    Bc_kbn.clear();
    ADD_1.clear();
    ADD_2.clear();
    // KAKOU_CODE keeps its old entries, so readers must go by KAKOU_COUNT, not by a filled code.
    for (int i = 0; i < kKakouMax; ++i) {
        KAKOU[i].clear();
        K_SIIRE_PRC[i] = Currency();
        K_KOURI_PRC[i] = Currency();
    }
    KAKOU_MODE = QStringLiteral("0");
    SELECT_RESULT = emSelected;
    KAKOU_COUNT = 0;
}

GoodsRecord& Record()
{
    // Built on the thread's first call and destroyed when the thread ends; references must not
    // outlive it.
    thread_local GoodsRecord record;
    return record;
}

QString DisplayName(const QVariant& name, const QVariant& specName, const QVariant& detail)
{
    QString s = name.isNull() ? QString() : name.toString();
    // The name itself is not trimmed; a Null name with spec "1.60" gives " 1.60".
    if (!specName.isNull())
        s += QLatin1Char(' ') + specName.toString().trimmed();
    if (!detail.isNull())
        s += QLatin1Char(' ') + detail.toString().trimmed();
    return s;
}

} // namespace GoodsPickLib
