#pragma once
// SlipGoodsC1: the line kinds of a slip (table RMEISAI) over a connection
// handed to it: the name of one kind, the kinds that share a kind's group in
// one pattern column (the lists offered for entry), and the kind a goods
// class and eye side give. Without a connection nothing is read and every
// read answers 0.

#include "Ado.h"

#include <QString>
#include <QStringList>

namespace SlipGoodsCtl {

class SlipGoodsC1 {
public:
    void setConnection(Ado::Connection* cn) { m_cn = cn; }

    // 0 read (Name set; empty when the kind has no row), -1 database error.
    qint32 GetName(const QString& MeisaiCD);
    // The kinds whose pattern column PatternNm holds the group of MeisaiCD,
    // in code order: 0 read, -1 error (Count 0).
    qint32 GetAll(const QString& MeisaiCD, qint16 PatternNm);
    // The kind of goods of class BarCode on eye side RLKbn (empty: none).
    void ConvertCode(const QString& BarCode, const QString& RLKbn = {});

    // The kind as a number text without leading zeros; "" when not numeric.
    QString Code() const;
    QString Name() const { return m_name; }
    // Entry Index (from 1) of the list as a number text; "" outside the list.
    QString MeisaiCD(qint16 Index) const;
    // Entry Index (from 1) of the names; an index outside the list raises
    // the collection's error 9.
    QString MeisaiNM(qint16 Index) const;
    qint32 Count() const { return m_count; }

private:
    qint32 PrfGet(const QString& MeisaiCD);
    qint32 PrfGetPatternNo(const QString& MeisaiCD, qint16 PatternNm);
    qint32 PrfGetAll(const QString& PatternValue, qint16 PatternNm);

    Ado::Connection* m_cn = nullptr;
    QString m_code;
    QString m_name;
    QString m_pattern;
    QStringList m_codes;
    QStringList m_names;
    qint32 m_count = 0;
};

// Two digits of a kind given as a number text ("5" -> "05"); a text that is
// not a number stays as it is.
QString KindText(const QString& code);
// A kind as a number text without leading zeros ("05" -> "5"); a text that
// is not a number stays as it is.
QString KindNumber(const QString& code);

} // namespace SlipGoodsCtl
