/*
 * Reads line kinds through SlipRecords and keeps the last results in members that the getters hand
 * out. Codes take two forms: KindText gives the two-digit key the reads use, and KindNumber the
 * plain number that is compared and returned. GetAll runs in two steps, first the pattern value of
 * one kind, then the kinds sharing it. A database error is shown to the user where it is caught
 * and becomes -1.
 */
#include "SlipGoodsC1.h"

#include "ComError.h"
#include "ErrorReport.h"
#include "Format.h"
#include "NumericText.h"
#include "SlipRecords.h"
#include "SysCommon.h"

namespace SlipGoodsCtl {

namespace {

// True for text that fits a 64-bit integer once outer blanks are cut; empty text, "1.5" and an
// overflowing number give false.
bool isWhole(const QString& text)
{
    bool ok = false;
    text.trimmed().toLongLong(&ok);
    return ok;
}

} // namespace

QString KindText(const QString& code)
{
    if (!Common::IsNumeric(code))
        return code;
    return Common::Format(code, QStringLiteral("00"));
}

QString KindNumber(const QString& code)
{
    if (!isWhole(code))
        return code;
    return QString::number(code.trimmed().toLongLong());
}

qint32 SlipGoodsC1::PrfGet(const QString& MeisaiCD)
{
    if (!m_cn)
        return 0;
    try {
        // The name is assigned after the read returns, so a failed read leaves the previous m_name
        // in place.
        m_name = SlipRecords::ReadDetailName(*m_cn, KindText(MeisaiCD));
        return 0;
    } catch (const Platform::ComError& e) {
        SysCommon::SysCommonC1 msg;
        msg.setErrObject(Runtime::DbErrObject(e, m_cn->errors()));
        msg.DBERRDSP(QStringLiteral("11001"), m_cn->errors(), 0, QStringLiteral("SlipGoods.SlipGoodsC1.PrfGet"));
        return -1;
    }
}

qint32 SlipGoodsC1::PrfGetPatternNo(const QString& MeisaiCD, qint16 PatternNm)
{
    if (!m_cn)
        return 0;
    // Set before the read, so Code() gives the requested kind even when the read fails.
    m_code = KindNumber(MeisaiCD);
    try {
        m_pattern = SlipRecords::ReadDetailPattern(*m_cn, KindText(MeisaiCD), PatternNm);
        return 0;
    } catch (const Platform::ComError& e) {
        SysCommon::SysCommonC1 msg;
        msg.setErrObject(Runtime::DbErrObject(e, m_cn->errors()));
        msg.DBERRDSP(QStringLiteral("11001"), m_cn->errors(), 0,
                     QStringLiteral("SlipGoods.SlipGoodsC1.PrfGetPatternNo"));
        return -1;
    }
}

qint32 SlipGoodsC1::PrfGetAll(const QString& PatternValue, qint16 PatternNm)
{
    // Both lists are emptied first, so neither a missing connection nor an error leaves entries of
    // an earlier call.
    m_codes.clear();
    m_names.clear();
    if (!m_cn)
        return 0;
    try {
        SlipRecords::DetailKinds kinds = SlipRecords::ReadDetailKinds(*m_cn, PatternValue, PatternNm);
        m_codes = std::move(kinds.codes);
        m_names = std::move(kinds.names);
        return 0;
    } catch (const Platform::ComError& e) {
        SysCommon::SysCommonC1 msg;
        msg.setErrObject(Runtime::DbErrObject(e, m_cn->errors()));
        msg.DBERRDSP(QStringLiteral("11001"), m_cn->errors(), 0, QStringLiteral("SlipGoods.SlipGoodsC1.PrfGetAll"));
        return -1;
    }
}

qint32 SlipGoodsC1::GetName(const QString& MeisaiCD) { return PrfGet(MeisaiCD); }

qint32 SlipGoodsC1::GetAll(const QString& MeisaiCD, qint16 PatternNm)
{
    qint32 r = PrfGetPatternNo(MeisaiCD, PatternNm);
    if (r != 0) {
        m_count = 0;
        return r;
    }
    // Needs the m_pattern that PrfGetPatternNo has just stored, so the two calls cannot change
    // places.
    r = PrfGetAll(m_pattern, PatternNm);
    if (r != 0) {
        m_count = 0;
        return r;
    }
    m_count = qint32(m_codes.size());
    return 0;
}

// Maps a goods class to a kind, then reads its name; a class not listed keeps its own number. For
// classes 1 and 4 the side decides: "01" with side "2" gives "2", with side "5" it gives "1", and
// with an empty side the class stays "1".
void SlipGoodsC1::ConvertCode(const QString& BarCode, const QString& RLKbn)
{
    const QString b = KindNumber(BarCode);
    const QString s = KindNumber(RLKbn);
    const bool sNumeric = isWhole(RLKbn);
    QString code = b;
    if (b == u"0") {
        code = QStringLiteral("4");
    } else if (b == u"1" || b == u"4") {
        if (sNumeric) {
            const qint64 v = s.toLongLong();
            code = (v >= 1 && v <= 3) ? s : QStringLiteral("1");
        }
    } else if (b == u"10" || b == u"12" || b == u"13") {
        code = QStringLiteral("1");
    } else if (b == u"11" || b == u"15" || b == u"18") {
        code = QStringLiteral("5");
    } else if (b == u"16" || b == u"17" || b == u"19") {
        code = QStringLiteral("9");
    }
    m_code = code;
    PrfGet(m_code);
}

QString SlipGoodsC1::Code() const { return isWhole(m_code) ? KindNumber(m_code) : QString(); }

QString SlipGoodsC1::MeisaiCD(qint16 Index) const
{
    if (Index < 1 || Index > m_codes.size())
        return {};
    const QString c = m_codes.at(Index - 1);
    return isWhole(c) ? KindNumber(c) : QString();
}

QString SlipGoodsC1::MeisaiNM(qint16 Index) const
{
    // Unlike MeisaiCD, which answers an empty text here, a bad index throws.
    if (Index < 1 || Index > m_names.size())
        throw Platform::ComError(9, QStringLiteral("インデックスが有効範囲にありません。"),
                                 QStringLiteral("SlipGoods.SlipGoodsC1.MeisaiNM"));
    return m_names.at(Index - 1);
}

} // namespace SlipGoodsCtl
