/*
 * Loads one saved slip from the database into the member d, which the header's getters then hand
 * out. The constructor opens a connection from the settings, and GetCmIF works on it: slip header
 * first, then the customer row, then the lines in line order, passing every line by its detail
 * code to the lens, frame or other-goods reader. The header must come first, since it supplies the
 * slip key for the lines and m_historyKind, which those readers copy and test. m_entries numbers
 * the other-goods entries across the whole slip. A Null or overflowing amount raises inside the
 * readers and ends in GetCmIF as -1.
 */
#include "SubLinkC1.h"

#include "ComError.h"
#include "Conversions.h"
#include "CreateNamed.h"
#include "ErrorReport.h"
#include "GoodsRead.h"
#include "MasterLib.h"
#include "NumericText.h"
#include "Settings.h"
#include "Sjis.h"
#include "SlipKeyField.h"
#include "SqlValue.h"
#include "Stock.h"
#include "SysCommon.h"
#include "Trim.h"

namespace SubLinkLib {

template <class T>
const T& KeyedList<T>::Item(int position) const
{
    // Positions run from 1 to Count(), so 0 raises as well. QList::at does not raise on a bad
    // index itself, so the check has to come first.
    if (position < 1 || position > Count())
        throw Platform::ComError(Platform::errInvalidArgument, Platform::InvalidArgumentText());
    return m_items.at(position - 1);
}

template <class T>
const T& KeyedList<T>::Item(const QString& key) const
{
    // Both lists grow together in Add, so the index of a key is also the index of its value. The
    // match is exact, case included.
    const int i = static_cast<int>(m_keys.indexOf(key));
    if (i < 0)
        throw Platform::ComError(Platform::errInvalidArgument, Platform::InvalidArgumentText());
    return m_items.at(i);
}

template <class T>
void KeyedList<T>::Add(const T& item, const QString& key)
{
    // Checked before either append, so a refused key leaves values and keys at the same length.
    if (m_keys.contains(key))
        throw Platform::ComError(457, Platform::DuplicateKeyText());
    m_items.append(item);
    m_keys.append(key);
}

// The bodies of Item and Add stand in this source file, so other sources can link them just for
// the types named here. A list of a further type needs its own line.
template class KeyedList<QString>;
template class KeyedList<Currency>;
template class KeyedList<double>;

namespace {

const QString kGetCmIF = QStringLiteral("SubLinkC1.GetCmIF");

// 94 is the error number for a Null used as a value. The helpers below run on behalf of GetCmIF,
// so the error carries that name and its catch turns it into -1.
[[noreturn]] void RaiseNull() { throw Platform::ComError(94, Platform::InvalidUseOfNullText(), kGetCmIF); }
[[noreturn]] void RaiseOverflow() { throw Platform::ComError(6, QStringLiteral("オーバーフローしました。"), kGetCmIF); }

// Empty text passes; Null alone raises.
QString NotNull(const Ado::Field& f)
{
    if (f.IsNull())
        RaiseNull();
    return f.Text();
}
Currency Money(const Ado::Field& f)
{
    if (f.IsNull())
        RaiseNull();
    return Currency::CCur(f.Text());
}
// A name as the customer side shows it: its first 24 Shift-JIS bytes.
QString Cut24(const QString& s) { return Common::LeftB(s, 24); }

// A code of the goods master reader: empty (no such goods, or Null) is 0;
// other text that is not a whole number of 16 bits raises.
qint16 Code16(const QString& s) { return s.trimmed().isEmpty() ? qint16(0) : Common::CInt(s); }

// The amounts of a lens or other-goods line: unit price U before discount
// (a whole number) and discount D, with U x quantity - D = the line's
// amount (the remainder of the division, as a 16-bit whole number rounded
// half to even, goes onto the discount). A line of quantity 0 keeps its
// amount as its unit price and its discount as it stands.
struct Amounts {
    double unit;
    Currency discount, qty;
};
Amounts LineAmounts(Ado::Recordset& line)
{
    const Currency sell = Money(line.Fields(QStringLiteral("TM_SELL_MNY")));
    const Currency disc = Money(line.Fields(QStringLiteral("TM_SDSC1_MNY"))) + Money(line.Fields(QStringLiteral("TM_IDSC_MNY")));
    const Ado::Field q = line.Fields(QStringLiteral("TM_QTY"));
    if (q.IsNull())
        RaiseNull();
    // Worked example: sell 990, discounts 15, quantity 2. The gross is 1005, the unit price 1005 /
    // 2 = 502 and the product 1004. The remainder is 990 - (1004 - 15) = 1, so the discount
    // becomes 14, and 502 x 2 - 14 gives 990 again.
    const qint64 qty = q.Value().toLongLong();
    const Currency g = sell + disc;
    // Must stay ahead of the division, which has no result for a quantity of 0.
    if (qty == 0)
        return {g.ToDouble(), disc, Currency()};
    // Truncated toward zero on the exact amount.
    const qint64 u = g.Raw() / (qty * Currency::Scale);
    // The product has to fit 32 bits, although it is computed in 64 so that the test itself sees
    // the true value.
    const qint64 p = u * qty;
    if (p < std::numeric_limits<qint32>::min() || p > std::numeric_limits<qint32>::max())
        RaiseOverflow();
    const qint16 r = Common::CInt((sell - (Currency::FromInteger(p) - disc)).ToDouble());
    return {double(u), disc - Currency::FromInteger(r), Currency::FromInteger(qty)};
}

} // namespace

SubLinkC1::SubLinkC1()
{
    // Made before the connection is tried, because the failure branch below shows its message
    // through it.
    m_msg = std::make_unique<SysCommon::SysCommonC1>();
    prf_Clear();
    const QString area = Platform::Settings::Get(QStringLiteral("Mizar\\COMMON"), QStringLiteral("AREA"));
    // An area other than 1 or 2 yields no key. The constructor then returns without a message and
    // m_status keeps its initial -1, as it does when the connection text is empty.
    const QString key = area == QLatin1String("1") ? QStringLiteral("DBPARMC")
                        : area == QLatin1String("2") ? QStringLiteral("DBPARMS")
                                                     : QString();
    if (key.isEmpty())
        return;
    const QString cs = Platform::Settings::Get(QStringLiteral("Mizar\\COMMON"), key);
    if (cs.isEmpty())
        return;
    try {
        auto cn = std::make_unique<Ado::Connection>();
        cn->ConnectionTimeout = 60;
        // In ADO a command timeout of 0 means waiting without limit; the limit of 60 seconds
        // applies to connecting.
        cn->CommandTimeout = 0;
        cn->Open(cs);
        // The member takes the connection after Open has succeeded, so a non-null m_cn means it
        // was opened. GetCmIF relies on that test.
        m_cn = std::move(cn);
        m_status = 0;
    } catch (const Platform::ComError&) {
        m_msg->MSGDSP(QStringLiteral("11002"), 0, QStringLiteral("SubLinkC1.Class_Initialize"));
        m_status = -1;
    }
}

// Defined here because the header merely declares SysCommonC1, and unique_ptr needs the full type
// to delete it.
SubLinkC1::~SubLinkC1() = default;

void SubLinkC1::prf_Clear()
{
    // New lists are made instead of emptying the old ones, so a caller still holding a list from
    // an earlier slip keeps its contents. Data() leaves the other-goods lists null, hence the
    // assignments below; the lenses create their own processing lists.
    d = Data();
    d.etcItem = std::make_shared<KeyedList<QString>>();
    d.etcKbn = std::make_shared<KeyedList<QString>>();
    d.etcGoodsCd = std::make_shared<KeyedList<QString>>();
    d.etcGoodsNm = std::make_shared<KeyedList<QString>>();
    d.etcMeisai = std::make_shared<KeyedList<QString>>();
    d.etcRl = std::make_shared<KeyedList<QString>>();
    d.etcKouri = std::make_shared<KeyedList<double>>();
    d.etcNebiki = std::make_shared<KeyedList<Currency>>();
    d.etcQty = std::make_shared<KeyedList<Currency>>();
    m_entries = 0;
}

qint16 SubLinkC1::GetCmIF(const QString& storeCd, const QString& storeSubCd, const QString& inqNo)
{
    // Cleared before anything can fail, so the previous slip's values do not survive a failed
    // call. A read that breaks off later leaves what it had filled so far; the data is complete
    // only on 0.
    prf_Clear();
    if (!m_cn)
        return -1;
    try {
        const QString where = QStringLiteral(" WHERE TH_SHOP_CD=") + Ado::Sql::Text(storeCd) +
                              QStringLiteral("  AND TH_SHOPSUB_CD=") + Ado::Sql::Text(storeSubCd) +
                              QStringLiteral(" AND TH_INQ_NO=") + Ado::Sql::Text(inqNo);
        // The inner join drops a slip whose goods category has no row in GGDSKBN, so such a slip
        // counts as not found.
        const QString select = QStringLiteral(
            "SELECT *, GGDSKBN.CUST_KBN FROM RTRANH INNER JOIN GGDSKBN ON RTRANH.TH_GOODS_KBN = GGDSKBN.GDS_KBN");
        Ado::Recordset header;
        header.Open(select + where + QStringLiteral(" AND TH_GYOUMU_CD IN ('01','03')"), *m_cn, Ado::adOpenStatic);
        // A 01 row would already have ended the search above, so this second query in effect looks
        // for 02. A slip having both 02 and 03 is therefore read from its 03 row.
        if (header.Eof()) {
            header.Close();
            header.Open(select + where + QStringLiteral(" AND TH_GYOUMU_CD IN ('01','02')"), *m_cn, Ado::adOpenStatic);
            if (header.Eof())
                return 1;
        }
        Ado::Recordset inq;
        inq.Open(QStringLiteral("select * FROM RINQ where IQ_SHOP_CD=") + Ado::Sql::Text(storeCd) +
                     QStringLiteral(" and IQ_SHOPSUB_CD=") + Ado::Sql::Text(storeSubCd) +
                     QStringLiteral(" and IQ_INQ_NO=") + Ado::Sql::Text(inqNo),
                 *m_cn, Ado::adOpenStatic);
        // Leaves with -1 and no message, unlike the errors caught below.
        if (inq.Eof())
            return -1;

        const auto h = [&](const char* c) { return header.Fields(QLatin1String(c)).Text(); };
        const auto q = [&](const char* c) { return inq.Fields(QLatin1String(c)).Text(); };
        const QVariant slipDate = header.Fields(QStringLiteral("TH_SLIP_DATE")).Value();
        d.salesDate = slipDate.isNull() ? QString() : slipDate.toDateTime().toString(QStringLiteral("yyyy/MM/dd"));
        d.hanbai = h("TH_HANBAI_KBN");
        d.kanji = q("IQ_KANJI_NAME");
        d.kana = q("IQ_KANA_NAME");
        d.homeTel = q("IQ_HOME_TELNO");
        d.renrakuTel = q("IQ_RENRAKU_TELNO");
        d.sex = q("IQ_SEX");
        d.age = q("IQ_AGE");
        d.tanto[0] = h("TH_TANTOU_CD");
        d.tanto[1] = h("TH_SALESMAN_1");
        d.tanto[2] = h("TH_SALESMAN_2");
        const QString kind = h("CUST_KBN");
        // Set before the line loop, as the readers depend on it. Text that is not numeric becomes
        // empty, which also switches off the reading of processing lines.
        m_historyKind = Common::IsNumeric(kind) ? kind : QString();
        d.free1 = h("TH_FREE1_STR");

        Ado::Recordset lines;
        // Lines with code 04 are left out because prf_LensRead fetches them behind their lens;
        // letting them through would enter them twice. The line order decides the numbering of the
        // entries.
        lines.Open(QStringLiteral("select * FROM RTRANM where TM_SHOP_CD=") + Ado::Sql::Text(storeCd) +
                       QStringLiteral(" and TM_SHOPSUB_CD=") + Ado::Sql::Text(storeSubCd) +
                       QStringLiteral(" and TM_UNIQ_KEY=") + Ado::Sql::Key(detail::SlipKeyOfField(header.Fields(QStringLiteral("TH_UNIQ_KEY")))) +
                       QStringLiteral(" and SUBSTRING(TM_MEISAI_CD,1,1)='0' and TM_MEISAI_CD<>'04' ORDER BY TM_LINE_NO"),
                   *m_cn, Ado::adOpenStatic);
        m_entries = 0;
        for (; !lines.Eof(); lines.MoveNext()) {
            const QString meisai = lines.Fields(QStringLiteral("TM_MEISAI_CD")).Text();
            // Sides 0 and 1 both fill the right lens. Side 0 also sets rlKubun to 1, and by itself
            // leaves the left lens empty.
            if (meisai == QLatin1String("01") || meisai == QLatin1String("06")) {
                d.rlKubun = QStringLiteral("1");
                prf_LensRead(lines, 0);
            } else if (meisai == QLatin1String("02") || meisai == QLatin1String("07")) {
                prf_LensRead(lines, 1);
            } else if (meisai == QLatin1String("03") || meisai == QLatin1String("08")) {
                prf_LensRead(lines, 2);
            } else if (meisai == QLatin1String("05")) {
                prf_FrameRead(lines);
            } else {
                // Takes the codes the query lets through but no branch above names, marked 0 as
                // belonging to neither lens.
                prf_EtcRead(lines, QStringLiteral("0"));
            }
        }
        return 0;
    } catch (...) {
        // Any failure of the read, a value that does not convert included.
        Runtime::ReportDbError(QStringLiteral("51204"), kGetCmIF, m_cn->errors(), Runtime::CaughtError(kGetCmIF), 0,
                               m_msg.get());
        return -1;
    }
}

void SubLinkC1::prf_LensRead(Ado::Recordset& line, int side)
{
    // A second line for the same side overwrites these fields, while its processing names are
    // added to those already there.
    Lens& lens = d.lens[side == 2 ? 1 : 0];
    const auto f = [&](const char* c) { return line.Fields(QLatin1String(c)); };
    lens.item = NotNull(f("TM_BUNRUI_CD"));
    lens.kbn = m_historyKind;
    lens.goodsCd = NotNull(f("TM_GOODS_CD"));
    lens.goodsNm = Cut24(NotNull(f("TM_GOODS_NAME")));

    const bool processing = m_historyKind == QLatin1String("1");
    Ado::Recordset next;
    if (processing)
        next.Open(QStringLiteral("select * from RTRANM where TM_SHOP_CD=") + Ado::Sql::Text(f("TM_SHOP_CD").Text()) +
                      QStringLiteral(" and TM_SHOPSUB_CD=") + Ado::Sql::Text(f("TM_SHOPSUB_CD").Text()) +
                      QStringLiteral(" and TM_UNIQ_KEY=") + Ado::Sql::Key(detail::SlipKeyOfField(f("TM_UNIQ_KEY"))) +
                      QStringLiteral(" and TM_LINE_NO>") + Ado::Sql::Key(f("TM_LINE_NO").Text()) +
                      QStringLiteral(" order by TM_LINE_NO ASC"),
                  *m_cn, Ado::adOpenStatic);

    auto goods = Outside::CreateNamed<Outside::MasterLibC1>(Outside::kMasterLibC1);
    QString code = lens.goodsCd;
    goods->GetMGOODS(code);

    // A second lens line of the same side goes on numbering the side's
    // processing names after the first one's.
    for (; processing && !next.Eof(); next.MoveNext()) {
        if (next.Fields(QStringLiteral("TM_MEISAI_CD")).Text() != QLatin1String("04"))
            break;
        // The key is the count before adding plus one. Starting again at 1 for a second lens line
        // would raise the duplicate key error and fail the whole read.
        lens.kakou->Add(Common::Trim(NotNull(next.Fields(QStringLiteral("TM_GOODS_NAME")))),
                        QString::number(lens.kakou->Count() + 1));
        // A processing line thus appears twice: by name under its lens, and with its amounts among
        // the other goods, marked 1 for right or 2 for left.
        prf_EtcRead(next, side == 2 ? QStringLiteral("2") : QStringLiteral("1"));
    }

    const QString tint = f("TM_SENSYOKU_KBN").Text();
    lens.sensyoku = Common::IsNumeric(tint) ? Common::CInt(tint) : qint16(0);
    lens.material = Code16(goods->MATERIAL_CD());
    lens.focus = Code16(goods->FOCUS_CD());
    const Amounts a = LineAmounts(line);
    lens.kouri = Currency::FromDouble(a.unit);
    lens.qty = a.qty;
    lens.nebiki = a.discount;
}

void SubLinkC1::prf_FrameRead(Ado::Recordset& line)
{
    const auto f = [&](const char* c) { return line.Fields(QLatin1String(c)); };
    d.frmItem = NotNull(f("TM_BUNRUI_CD"));
    d.frmKbn = m_historyKind;
    d.frmGoodsCd = NotNull(f("TM_GOODS_CD"));
    d.frmGoodsNm = Cut24(NotNull(f("TM_GOODS_NAME")));
    const Currency sell = Money(f("TM_SELL_MNY"));
    const Currency disc = Money(f("TM_SDSC1_MNY")) + Money(f("TM_IDSC_MNY"));
    if (f("TM_QTY").IsNull())
        RaiseNull();
    // Unlike the lens price, this is the amount of the whole line before discount, not divided by
    // the quantity: sell 18000 plus discount 2000 at quantity 2 gives 20000.
    d.frmKouri = sell + disc;
    d.frmQty = Currency::FromInteger(f("TM_QTY").Value().toLongLong());
    d.frmNebiki = disc;
}

void SubLinkC1::prf_EtcRead(Ado::Recordset& line, const QString& rlKubun)
{
    // Tested before the increment, since the 16-bit counter cannot go past 32767.
    if (m_entries == std::numeric_limits<qint16>::max())
        RaiseOverflow();
    // The same number is the key in all nine lists, so entry 3 of one list belongs with entry 3 of
    // the others. An entry must be added to every list.
    const QString n = QString::number(++m_entries);
    const auto f = [&](const char* c) { return line.Fields(QLatin1String(c)); };
    const QString goodsCd = NotNull(f("TM_GOODS_CD"));
    const QString goodsNm = NotNull(f("TM_GOODS_NAME"));
    QString item;
    if (!goodsCd.isEmpty()) {
        // The goods' values only: a summary never opens a goods dialog.
        GoodsPickLib::GoodsReader goods;
        // The item code stays empty when the line has no goods code or the goods cannot be read;
        // the entry is still added.
        if (goods.GOODS_READ(goodsCd) == 0)
            item = goods.ITEM_CODE();
    }
    // Computed before the first Add, so a Null or overflowing amount raises while the lists are
    // still of equal length.
    const Amounts a = LineAmounts(line);
    d.etcItem->Add(item, n);
    d.etcKbn->Add(Common::Trim(m_historyKind), n);
    d.etcGoodsCd->Add(Common::Trim(goodsCd), n);
    // Cut first and trimmed afterwards, so blanks count towards the 24 bytes.
    d.etcGoodsNm->Add(Common::Trim(Cut24(goodsNm)), n);
    d.etcMeisai->Add(Common::Trim(f("TM_MEISAI_CD").Text()), n);
    d.etcKouri->Add(a.unit, n);
    d.etcQty->Add(a.qty, n);
    d.etcNebiki->Add(a.discount, n);
    d.etcRl->Add(rlKubun, n);
}

} // namespace SubLinkLib
