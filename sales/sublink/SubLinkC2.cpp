#include "SubLinkC2.h"

#include "Clock.h"
#include "ComError.h"
#include "Currency.h"
#include "CreateNamed.h"
#include "ErrorReport.h"
#include "NumericText.h"
#include "Settings.h"
#include "SlipKeyField.h"
#include "SqlValue.h"
#include "Stock.h"
#include "SysCommon.h"
#include "TableCatalogue.h"

namespace SubLinkLib {
namespace {

using Ado::Sql::Null;
using Ado::Sql::Text;
using Common::Currency;

const QString kMake = QStringLiteral("SubLinkC2.ZaikoTrnMake");
const QString kInsert = QStringLiteral("SubLinkC2.PrfSinkiTrnInsert");
const QString kUpd = QStringLiteral("SubLinkC2.ZaikoUpd");

QString TextOrNull(const QString& s) { return s.isEmpty() ? Null() : Text(s); }
QString NumberOr0(const QString& s) { return Common::IsNumeric(s) ? Ado::Sql::Number(s) : QStringLiteral("0"); }
QString FieldOr0(const Ado::Field& f) { return f.IsNull() ? QStringLiteral("0") : Ado::Sql::Number(f.Text()); }

// The terminal code as the journal numbers carry it ("12" -> "012").
QString TerminalCode()
{
    const QString t = Platform::Settings::Get(QStringLiteral("Mizar\\COMMON"), QStringLiteral("TERMCD")).trimmed();
    bool ok = false;
    const int n = t.toInt(&ok);
    return ok && n >= 0 ? QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')) : t;
}

// Goods data of one line, from the shop's goods or from the goods master.
struct GoodsItems {
    const Outside::MasterGoodsExt* ext = nullptr;
    const Outside::MasterLibC1* master = nullptr;
    QString operator()(const char* extName, const char* masterName) const
    {
        return ext ? ext->Value(QLatin1String(extName)) : master->Value(QLatin1String(masterName));
    }
};

} // namespace

SubLinkC2::SubLinkC2()
{
    Outside::RegisterStockComponents();
    m_numbers = Outside::CreateNamed<Outside::StockTrnHelper>(Outside::kStockTrnHelper);
    m_shopGoods = Outside::CreateNamed<Outside::MasterGoodsExt>(Outside::kMasterGoodsExt);
    m_update = Outside::CreateNamed<Outside::StockUpdate>(Outside::kStockUpdate);
    m_items = Outside::CreateNamed<Outside::MasterLibStockDef>(Outside::kMasterLibStockDef);
    m_goods = Outside::CreateNamed<Outside::MasterLibC1>(Outside::kMasterLibC1);
    m_msg = std::make_unique<SysCommon::SysCommonC1>();
    m_date = std::make_unique<SysCommon::SysCommonC3>();
    m_parms = Outside::CreateNamed<SysCommon::SysCommonC2>(QStringLiteral("SysCommon.SysCommonC2"));
    // An unreadable parameter leaves the mode empty: no companion rows.
    m_parms->GetSysParm(4120);
    m_consignment = m_parms->NAIYO();
}

// The components go in the order they were made, numbering first and the
// parameter reader last, rather than the reverse a plain member teardown
// would give. None of them holds another; those given the slip save's
// connection only use it, and it stays open for the save that lent it.
SubLinkC2::~SubLinkC2()
{
    m_numbers.reset();
    m_shopGoods.reset();
    m_update.reset();
    m_items.reset();
    m_goods.reset();
    m_msg.reset();
    m_date.reset();
    m_parms.reset();
}

void SubLinkC2::setConnect_obj(Ado::Connection* cn)
{
    m_cn = cn;
    m_numbers->setConnection(cn);
    m_items->setConnection(cn);
    m_goods->setConnection(cn);
}

qint16 SubLinkC2::ZaikoUpd(const QString& storeCd, const QString& storeSubCd, const QString& inqNo,
                           const QString& gyoumuCd, qint16 torikesi)
{
    const qint16 r = ZaikoTrnMake(storeCd, storeSubCd, inqNo, gyoumuCd, torikesi);
    if (r != 0)
        return r;
    try {
        m_update->setConnection(m_cn);
        if (m_update->Run() != 0) {
            m_msg->MSGDSP(QStringLiteral("51019"), 0, kUpd);
            return -1;
        }
        return 0;
    } catch (...) {
        m_msg->setErrObject(Runtime::CaughtError(kUpd));
        m_msg->DBERRDSP(QStringLiteral("51019"), m_cn ? m_cn->errors() : Ado::Errors(), 0, kUpd);
        return -1;
    }
}

qint16 SubLinkC2::ZaikoTrnMake(const QString& storeCd, const QString& storeSubCd, const QString& inqNo,
                               const QString& gyoumuCd, qint16 torikesi)
{
    if (gyoumuCd != QLatin1String("01") && gyoumuCd != QLatin1String("03") && gyoumuCd != QLatin1String("05"))
        return 0;
    const QString toriCd = gyoumuCd == QLatin1String("05") ? QStringLiteral("02") : QStringLiteral("11");
    try {
        if (!m_cn)
            throw Platform::ComError(Platform::errObjectRequired, Platform::ObjectRequiredText(), kMake);
        m_date->funcKihyobi();
        m_businessDate = m_date->KIHYOBI();
        const QString slip = QStringLiteral(" STORE_CD=") + Text(storeCd) + QStringLiteral(" and STORESUB_CD=") +
                             Text(storeSubCd) + QStringLiteral(" and INQ_NO=") + Text(inqNo);

        if (torikesi == 1) {
            // In the order the rows were written: each reversal takes the
            // next number, and a server engine gives rows in no set order.
            Ado::Recordset rows;
            rows.Open(QStringLiteral("SELECT * FROM IZTRN where") + slip + QStringLiteral(" and TORI_CD=") + Text(toriCd) +
                          QStringLiteral(" and JYOTAI_KBN='0' ORDER BY ZTRN_NO"),
                      *m_cn, Ado::adOpenStatic);
            if (rows.Eof())
                return 1;
            // The companion rows in force before this reversal; each is taken
            // back once, with the row it was written beside.
            QList<Companion> companions;
            Ado::Recordset c = m_cn->Query(QStringLiteral("SELECT ZTRN_NO, TORI_CD, GOODS_CD, TORI_QTY FROM IZTRN where") +
                                           slip + QStringLiteral(" and (TORI_CD='18' OR TORI_CD='01') and JYOTAI_KBN='0'") +
                                           QStringLiteral(" ORDER BY ZTRN_NO"));
            for (; !c.Eof(); c.MoveNext())
                companions.append({c.Fields(0).Text(), c.Fields(1).Text(), c.Fields(2).Text(),
                                   c.Fields(3).Value().toLongLong()});
            c.Close();
            for (; !rows.Eof(); rows.MoveNext())
                prs_TrnReverse(rows, companions);
            return 0;
        }

        Ado::Recordset header;
        header.Open(QStringLiteral("SELECT * FROM RTRANH where TH_SHOP_CD=") + Text(storeCd) +
                        QStringLiteral(" and TH_SHOPSUB_CD=") + Text(storeSubCd) + QStringLiteral(" and TH_INQ_NO=") +
                        Text(inqNo) + QStringLiteral(" and TH_GYOUMU_CD=") + Text(gyoumuCd),
                    *m_cn, Ado::adOpenStatic);
        if (header.Eof())
            return 1;
        // In line order: each journal row takes the next number, and a
        // server engine gives rows in no set order (once it keeps
        // statistics, a small table's rewritten line may come last).
        Ado::Recordset lines;
        lines.Open(QStringLiteral("SELECT * FROM RTRANM where TM_SHOP_CD=") + Text(storeCd) +
                       QStringLiteral(" and TM_SHOPSUB_CD=") + Text(storeSubCd) + QStringLiteral(" and TM_UNIQ_KEY=") +
                       Ado::Sql::Key(detail::SlipKeyOfField(header.Fields(QStringLiteral("TH_UNIQ_KEY")))) +
                       QStringLiteral(" and TM_TORI_CD1 IN ('01','06') ORDER BY TM_LINE_NO"),
                   *m_cn, Ado::adOpenStatic);
        for (; !lines.Eof(); lines.MoveNext()) {
            const QString item = lines.Fields(QStringLiteral("TM_BUNRUI_CD")).Text();
            if (m_items->GetItemStock(item) < 0) {
                // A read that failed is reported with the error that ended
                // it (a lost connection, a missing table), not as a wrong
                // item; the slip is not saved with its stock unknown.
                m_msg->setErrObject(m_items->LastError().value_or(Platform::ComError(0, QString())));
                m_msg->DBERRDSP(QStringLiteral("51018"), m_items->LastErrors(), 0, kMake);
                return -1;
            }
            if (m_items->STOCK_FLG() == QLatin1String("0"))
                continue;
            // A line without goods (a processing line that takes its lens's
            // item) moves no stock.
            const Ado::Field goods = lines.Fields(QStringLiteral("TM_GOODS_CD"));
            if (!goods.IsNull() && goods.Text().trimmed().isEmpty())
                continue;
            const qint16 r = PrfSinkiTrnInsert(toriCd, header, lines);
            if (r == -1)
                return -1;
            if (r == 1) {
                // A stock-managed line without known goods would leave the
                // stock wrong: the slip is not saved.
                m_msg->MSGDSP(QStringLiteral("51016"), 0, kInsert);
                return -1;
            }
        }
        return 0;
    } catch (...) {
        // Any failure, a value that cannot be converted included.
        m_msg->setErrObject(Runtime::CaughtError(kMake));
        m_msg->DBERRDSP(QStringLiteral("51018"), m_cn ? m_cn->errors() : Ado::Errors(), 0, kMake);
        return -1;
    }
}

QString SubLinkC2::newNumber()
{
    m_numbers->setKind(QStringLiteral("1"));
    m_numbers->setTermCd(TerminalCode());
    m_numbers->setBusiness(5);
    m_numbers->Prepare();
    m_numbers->Draw();
    const QString number = m_numbers->TRN_NO();
    // A row without its number is not written. The numbering raised no
    // error: the box that stops the link names none.
    if (number.isEmpty())
        throw Platform::ComError(0, QString(), kMake);
    return number;
}

namespace {

// The journal's columns a row is written with: all of the table's but the
// stock update's own mark of the rows it has applied, which a new row
// leaves Null.
const QStringList& JournalColumns()
{
    static const QStringList columns = [] {
        QStringList all = ShopSchema::Columns(QStringLiteral("IZTRN"));
        all.removeAll(QStringLiteral("ZAIKO_UPD_FLG"));
        return all;
    }();
    return columns;
}

} // namespace

void SubLinkC2::insertRow(QHash<QString, QString>& values)
{
    // The statement's head (its column list) is the same for every row.
    static const QString head =
        QStringLiteral("INSERT INTO IZTRN (") + JournalColumns().join(QLatin1Char(',')) + QStringLiteral(")VALUES(");
    // Each stamp reads the clock for itself, as the row is written.
    values[QStringLiteral("SAKUSEI_DT")] = Ado::Sql::Stamp(Common::Clock::Now());
    values[QStringLiteral("KOUSHIN_DT")] = Ado::Sql::Stamp(Common::Clock::Now());
    const QStringList& columns = JournalColumns();
    const QString null = Null();
    QString sql = head;
    sql.reserve(head.size() + 16 * columns.size());
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (i > 0)
            sql += QLatin1Char(',');
        const auto v = values.constFind(columns.at(i));
        sql += v == values.cend() ? null : *v;
    }
    sql += QLatin1Char(')');
    if (m_trace)
        m_trace(sql);
    m_cn->Execute(sql);
}

qint16 SubLinkC2::PrfSinkiTrnInsert(const QString& toriCd, Ado::Recordset& header, Ado::Recordset& line)
{
    const QString shop = header.Fields(QStringLiteral("TH_SHOP_CD")).Text();
    const QString shopSub = header.Fields(QStringLiteral("TH_SHOPSUB_CD")).Text();
    const Ado::Field goodsField = line.Fields(QStringLiteral("TM_GOODS_CD"));
    if (goodsField.IsNull())
        throw Platform::ComError(94, Platform::InvalidUseOfNullText(), kInsert);
    QString goodsCd = goodsField.Text();

    m_shopGoods->setConnection(m_cn);
    const qint16 found = m_shopGoods->GetGoods(shop, shopSub, goodsCd);
    if (found == -1) {
        m_msg->MSGDSP(QStringLiteral("51016"), 0, kInsert);
        return -1;
    }
    GoodsItems items;
    if (found == 1) {
        if (m_goods->GetMGOODS(goodsCd) != 0)
            return 1;
        items.master = m_goods.get();
    } else {
        items.ext = m_shopGoods.get();
    }

    QHash<QString, QString> v;
    v[QStringLiteral("ZTRN_NO")] = Text(newNumber());
    v[QStringLiteral("STORE_CD")] = Text(shop);
    v[QStringLiteral("STORESUB_CD")] = Text(shopSub);
    v[QStringLiteral("TORI_CD")] = Text(toriCd);
    v[QStringLiteral("GOODS_CD")] = Text(goodsCd);
    v[QStringLiteral("DENPYO_DT")] = Ado::Sql::Date(m_businessDate);
    v[QStringLiteral("DAI_BUNRUI_CD")] = TextOrNull(items("DAI_BUNRUI_CD", "DAI_BUNRUI_CD"));
    v[QStringLiteral("CHU_BUNRUI_CD")] = TextOrNull(items("CHU_BUNRUI_CD", "CHU_BUNRUI_CD"));
    v[QStringLiteral("SYO_BUNRUI_CD")] = TextOrNull(items("SYO_BUNRUI_CD", "SYO_BUNRUI_CD"));
    v[QStringLiteral("BUYER_CD")] = TextOrNull(items("BUYER_CD", "SIIRE_CD"));
    v[QStringLiteral("GOODS_NM")] = Text(items("GOODS_NM", "GOODS_NM"));
    v[QStringLiteral("SPEC_NM")] = Text(items("SPEC_NM", "SIYO_NM"));
    v[QStringLiteral("SYOUSAI_NM")] = Text(items("SYOUSAI_NM", "SYOUSAI_NM"));
    v[QStringLiteral("TORI_QTY")] = FieldOr0(line.Fields(QStringLiteral("TM_QTY")));
    v[QStringLiteral("SIIRE_PRC")] = NumberOr0(items("SIIRE_PRC", "SIIRE_PRC"));
    v[QStringLiteral("HYOUJYUN_PRC")] = NumberOr0(items("HYOUJYUN_PRC", "HYOJYUN_PRC"));
    v[QStringLiteral("KOURI_PRC")] = NumberOr0(items("KOURI_PRC", "KOURI_PRC"));
    v[QStringLiteral("OROSI_PRC")] = NumberOr0(items("OROSI_PRC", "OROSI_PRC"));
    v[QStringLiteral("TORI_AMT")] = FieldOr0(line.Fields(QStringLiteral("TM_SELL_MNY")));
    v[QStringLiteral("BRAND_CD")] = TextOrNull(items("BRAND_CD", "BRAND_CD"));
    v[QStringLiteral("MAKER_CD")] = TextOrNull(items("MAKER_CD", "MAKER_CD"));
    v[QStringLiteral("NEFUDA_FLG")] = Text(QStringLiteral("1"));
    v[QStringLiteral("INQ_NO")] = Text(header.Fields(QStringLiteral("TH_INQ_NO")).Text());
    v[QStringLiteral("JYUTAKU_FLG")] = items.ext ? TextOrNull(items.ext->JYUTAKU_FLG()) : Text(QStringLiteral("0"));
    v[QStringLiteral("SOSIN_FLG")] = Text(QStringLiteral("0"));
    v[QStringLiteral("DAILY_FLG")] = Text(QStringLiteral("0"));
    v[QStringLiteral("JYOTAI_KBN")] = Text(QStringLiteral("0"));
    insertRow(v);

    if (!items.ext || items.ext->JYUTAKU_FLG() != QLatin1String("1") || toriCd != QLatin1String("11") ||
        consignmentMode() != QLatin1String("2"))
        return 0;

    // Consignment goods sold while the shop has no free stock of its own:
    // the consignment stock is taken in (18) and bought (01).
    Ado::Recordset stock = m_cn->Query(QStringLiteral("SELECT * FROM IZAIKO where STORE_CD=") + Text(shop) +
                                       QStringLiteral(" and STORESUB_CD=") + Text(shopSub) +
                                       QStringLiteral(" and GOODS_CD=") + Text(goodsCd));
    if (!stock.Eof()) {
        const qint64 free = stock.Fields(QStringLiteral("ZAIKO_QTY")).Value().toLongLong() -
                            stock.Fields(QStringLiteral("JYUTAKU_QTY")).Value().toLongLong();
        if (free > 0)
            return 0;
    }
    stock.Close();

    v[QStringLiteral("ZTRN_NO")] = Text(newNumber());
    v[QStringLiteral("TORI_CD")] = Text(QStringLiteral("18"));
    v[QStringLiteral("TORI_AMT")] = QStringLiteral("0");
    v[QStringLiteral("JYUTAKU_FLG")] = Text(QStringLiteral("1"));
    insertRow(v);

    const QString price = items.ext->SIIRE_PRC();
    const Currency purchase = Common::IsNumeric(price) ? Currency::CCur(price) : Currency();
    const qint64 qty = line.Fields(QStringLiteral("TM_QTY")).Value().toLongLong();
    v[QStringLiteral("ZTRN_NO")] = Text(newNumber());
    v[QStringLiteral("TORI_CD")] = Text(QStringLiteral("01"));
    v[QStringLiteral("TORI_AMT")] = Ado::Sql::Number((purchase * qty).ToString());
    v[QStringLiteral("JYUTAKU_FLG")] = Text(QStringLiteral("0"));
    insertRow(v);
    return 0;
}

void SubLinkC2::prs_TrnReverse(Ado::Recordset& rows, QList<Companion>& companions)
{
    const auto f = [&](const char* name) { return rows.Fields(QLatin1String(name)); };
    const auto quoted = [&](const char* name) { return Text(f(name).Text()); };
    const auto quotedOrNull = [&](const char* name) { return f(name).IsNull() ? Null() : Text(f(name).Text()); };
    const auto numberOrNull = [&](const char* name) { return f(name).IsNull() ? Null() : Ado::Sql::Value(f(name).Value()); };
    const auto numberOr0 = [&](const char* name) {
        return f(name).IsNull() ? QStringLiteral("0") : Ado::Sql::Value(f(name).Value());
    };
    const auto negated = [&](const char* name) {
        return f(name).IsNull() ? QStringLiteral("0") : Ado::Sql::Number((-Currency::CCur(f(name).Text())).ToString());
    };

    QHash<QString, QString> v;
    v[QStringLiteral("ZTRN_NO")] = Text(newNumber());
    v[QStringLiteral("STORE_CD")] = quoted("STORE_CD");
    v[QStringLiteral("STORESUB_CD")] = quoted("STORESUB_CD");
    v[QStringLiteral("TORI_CD")] = quoted("TORI_CD");
    v[QStringLiteral("GOODS_CD")] = quotedOrNull("GOODS_CD");
    v[QStringLiteral("DENPYO_DT")] = Ado::Sql::Date(m_businessDate);
    for (const char* c : {"SAKI_TENPO_CD", "DAI_BUNRUI_CD", "CHU_BUNRUI_CD", "SYO_BUNRUI_CD", "BUYER_CD", "BRAND_CD",
                          "MAKER_CD", "SIIRE_NO", "NOUHIN_NO", "SYUKKA_NO", "NEFUDA_FLG", "INQ_NO", "JYUTAKU_FLG",
                          "FREE_STR1", "FREE_STR2", "BIKO", "KBN1", "KBN2", "KBN3", "KBN4", "KBN5", "USER_STR1",
                          "USER_STR2", "USER_STR3", "USER_STR4", "USER_STR5"})
        v[QLatin1String(c)] = quotedOrNull(c);
    for (const char* c : {"GOODS_NM", "SPEC_NM", "SYOUSAI_NM"})
        v[QLatin1String(c)] = quoted(c);
    for (const char* c : {"SIIRE_PRC", "HYOUJYUN_PRC", "KOURI_PRC", "OROSI_PRC"})
        v[QLatin1String(c)] = numberOr0(c);
    for (const char* c : {"FREE_NUM1", "FREE_NUM2", "FREE_NUM3", "FREE_NUM4", "USER_NUM1", "USER_NUM2", "USER_NUM3",
                          "USER_NUM4", "USER_NUM5"})
        v[QLatin1String(c)] = numberOrNull(c);
    v[QStringLiteral("TORI_QTY")] = negated("TORI_QTY");
    v[QStringLiteral("TORI_AMT")] = negated("TORI_AMT");
    v[QStringLiteral("SOSIN_FLG")] = Text(QStringLiteral("0"));
    v[QStringLiteral("DAILY_FLG")] = Text(QStringLiteral("0"));
    v[QStringLiteral("JYOTAI_KBN")] = Text(QStringLiteral("0"));
    insertRow(v);

    if (f("TORI_CD").Text() != QLatin1String("11") || f("JYUTAKU_FLG").IsNull() ||
        f("JYUTAKU_FLG").Text() != QLatin1String("1") || consignmentMode() != QLatin1String("2"))
        return;

    // The companions written beside this row: same goods and quantity, one
    // of each code, not yet taken back by another row of this reversal.
    const QString goods = f("GOODS_CD").Text();
    const qint64 qty = f("TORI_QTY").Value().toLongLong();
    for (const char* code : {"18", "01"}) {
        const auto it = std::find_if(companions.begin(), companions.end(), [&](const Companion& c) {
            return c.toriCd == QLatin1String(code) && c.goodsCd == goods && c.qty == qty;
        });
        if (it == companions.end())
            continue;
        companions.erase(it);
        v[QStringLiteral("ZTRN_NO")] = Text(newNumber());
        v[QStringLiteral("TORI_CD")] = Text(QLatin1String(code));
        if (QLatin1String(code) == QLatin1String("18")) {
            v[QStringLiteral("TORI_AMT")] = QStringLiteral("0");
            v[QStringLiteral("JYUTAKU_FLG")] = Text(QStringLiteral("1"));
        } else {
            const Currency price = f("SIIRE_PRC").IsNull() ? Currency() : Currency::CCur(f("SIIRE_PRC").Text());
            const qint32 amount = (price * (-qty)).ToLong();
            v[QStringLiteral("TORI_AMT")] = Ado::Sql::Integer(amount);
            v[QStringLiteral("JYUTAKU_FLG")] = Text(QStringLiteral("0"));
        }
        insertRow(v);
    }
}

} // namespace SubLinkLib
