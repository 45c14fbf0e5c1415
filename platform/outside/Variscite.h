#pragma once
// Stand-in for the stock side's goods reader: a goods the shop holds in
// stock (a row of IZAIKO with a quantity above 0), named and priced as the
// goods master gives it. One reader holds one current goods.

#include "MasterLib.h"

namespace Outside {

class VarisciteC1 : public MasterReader {
public:
    using MasterReader::MasterReader;
    // 0 when the goods is held in stock; 1 when not; -1 on failure.
    virtual int GetIZAIKO_GOODS(const QString& goodsCode);

    QString GOODS_NM() const { return Value(QStringLiteral("GOODS_NM")); }
    QString SPEC_NM() const { return Value(QStringLiteral("SPEC_NM")); }
    QString SYOUSAI_NM() const { return Value(QStringLiteral("SYOUSAI_NM")); }
    QString KOURI_PRC() const { return Value(QStringLiteral("KOURI_PRC")); }
};

} // namespace Outside
