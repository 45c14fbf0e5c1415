/*
 * Forwards the byte-counted text work to the common code page helpers and holds one pick state per
 * thread.
 */
#include "CustLookupH01.h"

#include "Sjis.h"

namespace CustLookupLib::CustLookupH01 {

QByteArray puf_AnsiStrConv(const QString& text)
{
    return Common::ToSjis(text);
}

QString puf_AnsiStrConv(const QByteArray& bytes)
{
    return Common::FromSjis(bytes);
}

QString puf_AnsiLeftB(const QString& text, int n)
{
    return Common::LeftB(text, n);
}

QString puf_AnsiMidB(const QString& text, int start, int length)
{
    return Common::MidB(text, start, length);
}

QString puf_AnsiPad(const QString& text, int width)
{
    return Common::PadRightB(text, width);
}

PickState& pickState()
{
    // Made on the thread's first call, with result 1; the reference must not outlive the thread.
    thread_local PickState state;
    return state;
}

} // namespace CustLookupLib::CustLookupH01
