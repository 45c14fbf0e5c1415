#pragma once
// The next reception number ("Cuprite.CupriteC1"): GetINQ(1) reads the
// number the shop's next visit will be given, without taking it, into
// INQ_CODE. The caller names the shop and the connection to read on before
// it asks. The reception library registers the stand-in that reads its own
// visit counter.

#include <QString>

namespace Ado { class Connection; }

namespace Outside {

inline const QString kCupriteC1 = QStringLiteral("Cuprite.CupriteC1");

class CupriteC1 {
public:
    virtual ~CupriteC1() = default;
    QString Tenpo;                     // the shop
    Ado::Connection* DBCon = nullptr;  // the connection to read on
    // Kind 1: the next reception number into INQ_CODE; 0 read, any other
    // value not read (INQ_CODE then empty).
    virtual qint32 GetINQ(qint16 kind) = 0;
    QString INQ_CODE;
};

} // namespace Outside
