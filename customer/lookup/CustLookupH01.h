#pragma once
// Byte-counted text helpers of the duplicate-name list (code page 932
// bytes), and the pick state that the list window fills, one per thread.

#include "Keys.h"

#include <QByteArray>
#include <QString>

namespace CustLookupLib::CustLookupH01 {

// The code page 932 bytes of a text, and the text of such bytes.
QByteArray puf_AnsiStrConv(const QString& text);
QString puf_AnsiStrConv(const QByteArray& bytes);
// The first n bytes; a double-byte character that does not fit is left out.
QString puf_AnsiLeftB(const QString& text, int n);
// The bytes from position start (from 1), length bytes or to the end when
// length is negative; a double-byte character cut by either end is left out.
QString puf_AnsiMidB(const QString& text, int start, int length = -1);
// The text padded with blanks and cut to exactly width bytes.
QString puf_AnsiPad(const QString& text, int width);

struct PickState {
    QString kanaMei;       // search kana name, as passed
    QString customMei;     // search kanji name, as passed
    QString customerNo;
    QString kana;
    QString sex;
    QString homeTel;
    QString storeNm;
    Common::CustomerKey uniqueKey;
    QString storeCd;
    int result = 1;
};

// The pick state of the calling thread.
PickState& pickState();

} // namespace CustLookupLib::CustLookupH01
