/*
 * Reads one goods by its code into the shared record, without a dialog. The goods held for the
 * terminal are asked first, and the goods master only when they do not have the code. Both paths
 * fill the same set of fields, after which the tax and Bc_kbn values of the goods' item are added
 * over a separate connection. Failure and an unknown code are told apart in SELECT_RESULT, and
 * only a failure is shown to the user. GOODS_READ clears the record before each read, and
 * ReadGoods relies on that for the fields it does not set.
 */
#include "GoodsRead.h"

#include "ComError.h"
#include "Conversions.h"
#include "CreateNamed.h"
#include "MasterLib.h"
#include "NumericText.h"
#include "Settings.h"
#include "ShopDatabase.h"
#include "SqlValue.h"
#include "Stock.h"
#include "SysCommon.h"
#include "MasterRecords.h"

namespace GoodsPickLib {
namespace {

// Member texts of the goods readers. An empty member is a Null column and
// counts as 0; any other text that is not a number raises.
Currency ToMoney(const QString& s) { return s.trimmed().isEmpty() ? Currency() : Currency::CCur(s); }
// Blanks alone count as empty and give 0; any other text goes to the conversion unchecked.
qint16 ToInt16(const QString& s) { return s.trimmed().isEmpty() ? qint16(0) : Common::CInt(s); }
qint32 ToInt32(const QString& s) { return s.trimmed().isEmpty() ? 0 : Common::CLng(s); }
// Numeric text or 0.
Currency MoneyOr0(const QString& s) { return Common::IsNumeric(s) ? Currency::CCur(s) : Currency(); }
// The lenient counterpart of ToInt16: "12A" gives 0 here, while ToInt16 passes it on to CInt.
qint16 Int16Or0(const QString& s) { return Common::IsNumeric(s) ? Common::CInt(s) : qint16(0); }
qint32 Int32Or0(const QString& s) { return Common::IsNumeric(s) ? Common::CLng(s) : 0; }
// Empty text gives an invalid QDateTime. Text that cannot be parsed raises a type mismatch, in
// line with the strict number conversions above.
QDateTime ToDate(const QString& s)
{
    if (s.trimmed().isEmpty())
        return {};
    const auto d = Common::ParseStampText(s);
    if (!d)
        throw Platform::ComError(Platform::errTypeMismatch, QStringLiteral("型が一致しません。"), QStringLiteral("GoodsPickC1"));
    return *d;
}

// The read-by-code display name: every part trimmed, the blanks standing
// even for an empty part.
QString JoinedName(const QString& name, const QString& specName, const QString& detail)
{
    // The two blanks are fixed: "A", an empty part and "B" give "A" and "B" with two blanks
    // between them, and the result is never trimmed as a whole.
    return name.trimmed() + QLatin1Char(' ') + specName.trimmed() + QLatin1Char(' ') + detail.trimmed();
}

// Looks up the item's two flags on a connection of its own. Both outputs are assigned only after
// both columns proved not Null; with an unknown item or an error they keep the values they came in
// with. Errors end here: they are reported and not passed on.
void GetItemIf(const QString& itemCd, QString& taxFree, QString& bcKbn)
{
    // Declared outside the try block so that the handler can still ask it for its errors. It is
    // null when opening the connection itself failed, and an empty error list is used then.
    std::unique_ptr<Ado::Connection> cn;
    try {
        cn = Outside::OpenConnection(Outside::ShopConnectionString());
        MasterRecords::Rows rs = MasterRecords::GoodsItem(*cn, itemCd);
        if (rs.Eof())
            return;
        // A Null in either column is raised as error 94 and caught just below, so it is reported
        // in the same way as a database error.
        if (rs.IsNull(QStringLiteral("TAX_FREE_FLG")) || rs.IsNull(QStringLiteral("Bc_kbn")))
            throw Platform::ComError(94, Platform::InvalidUseOfNullText(), QStringLiteral("GoodsPickC1.GetItemIf"));
        taxFree = rs.Text(QStringLiteral("TAX_FREE_FLG"));
        bcKbn = rs.Text(QStringLiteral("Bc_kbn"));
    } catch (const Platform::ComError& e) {
        SysCommon::SysCommonC1 msg;
        msg.setErrObject(e);
        msg.DBERRDSP(QStringLiteral("11002"), cn ? cn->errors() : Ado::Errors(), 0, QStringLiteral("GoodsPickC1.GetItemIf"));
    }
}

} // namespace

// Fills the record and tells which source had the goods, or None with the reason in SELECT_RESULT.
// The masterReader argument is set when the goods comes from the master, is reset when the master
// fails or does not know the code, and is left alone when the shop's goods answer.
GoodsSource ReadGoods(const QString& goodsCd, std::shared_ptr<Outside::MasterLibC1>& masterReader)
{
    GoodsRecord& r = Record();
    // A read that failed (the database out of reach) is no unknown code:
    // the clerk reads its cause, and the goods stay to be read again.
    const auto failed = [&r](const std::optional<Platform::ComError>& cause, const Ado::Errors& errors,
                             const QString& code) {
        SysCommon::SysCommonC1 sys;
        // The cause can be missing; the message is then shown with the error list alone.
        if (cause)
            sys.setErrObject(*cause);
        sys.DBERRDSP(code, errors, 16, QStringLiteral("GoodsPick.GoodsPickC1 prfn_GOODS_CD"));
        r.SELECT_RESULT = emFailed;
        return GoodsSource::None;
    };
    auto ext = Outside::CreateNamed<Outside::MasterGoodsExt>(Outside::kMasterGoodsExt);
    if (ext->DBConnect() != 0)
        return failed(ext->LastError(), ext->LastErrors(), QStringLiteral("11004"));
    GoodsSource source = GoodsSource::Shop;
    const QString term = Platform::Settings::Get(QStringLiteral("Mizar\\COMMON"), QStringLiteral("TERMCD"));
    // The result has three outcomes: -1 is a failed read, 0 means the goods was found, and any
    // other value sends the search on to the master.
    const qint16 held = ext->GetGoods(term, QStringLiteral("00"), goodsCd);
    if (held == -1)
        return failed(ext->LastError(), ext->LastErrors(), QStringLiteral("11001"));
    if (held == 0) {
        r.ITEM_CODE = ext->DAI_BUNRUI_CD();
        r.SIIRE_CD = ext->BUYER_CD();
        r.GOODS_NM = JoinedName(ext->GOODS_NM(), ext->SPEC_NM(), ext->SYOUSAI_NM());
        r.SIYO_NM = ext->SPEC_NM();
        r.MAKER_GOODS_NM.clear();
        r.GOODS_CD = ext->GOODS_CD();
        // The purchase price is converted strictly, so a text that is not a number raises to the
        // caller. The other three prices count such a text as 0.
        r.SIIRE_PRC = ToMoney(ext->SIIRE_PRC());
        r.HYOJYUN_PRC = MoneyOr0(ext->HYOUJYUN_PRC());
        r.KOURI_PRC = MoneyOr0(ext->KOURI_PRC());
        r.OROSI_PRC = MoneyOr0(ext->OROSI_PRC());
        // This source has no add-on prices, flags or spare fields in use here, so they are set to
        // zero or empty. With the flags at "0", the checks for "1" that lead to add-on 2 and to
        // special processing do not hold.
        r.S_ADD1_PRC = r.S_ADD2_PRC = r.H_ADD1_PRC = r.H_ADD2_PRC = Currency();
        r.K_ADD1_PRC = r.K_ADD2_PRC = r.O_ADD1_PRC = r.O_ADD2_PRC = Currency();
        r.FUKA1_FLG = r.FUKA2_FLG = r.TOKUCHU_FLG = QStringLiteral("0");
        r.MATERIAL_CD = r.FOCUS_CD = r.KENSAKU_GRP = 0;
        r.SUM1_CD = Int16Or0(ext->CHU_BUNRUI_CD());
        r.SUM2_CD = Int16Or0(ext->SYO_BUNRUI_CD());
        r.YOBI_NUM.fill(Currency());
        r.YOBI_STR.fill(QString());
        r.UPDATE_DT = ext->UPDATE_DT();
        r.SYOUSAI_NM = ext->SYOUSAI_NM();
        r.BRAND_CD = Int32Or0(ext->BRAND_CD());
        r.MAKER_CD = Int32Or0(ext->MAKER_CD());
        r.STATUS_CD = QStringLiteral("0");
    } else {
        auto master = Outside::CreateNamed<Outside::MasterLibC1>(Outside::kMasterLibC1);
        // The caller shares this object and can read further members from it after the call.
        masterReader = master;
        // GetMGOODS is given a copy, so the caller's code cannot be changed by the call.
        QString code = goodsCd;
        const int found = master->GetMGOODS(code);
        if (found == -1) {
            // Only the caller's pointer is dropped; the local one keeps the object alive for the
            // error texts read on the next line.
            masterReader.reset();
            return failed(master->LastError(), master->LastErrors(), QStringLiteral("11001"));
        }
        if (found != 0) {
            // An unknown code shows no message; the result value alone reports it.
            r.SELECT_RESULT = emNotFound;
            masterReader.reset();
            return GoodsSource::None;
        }
        r.ITEM_CODE = master->DAI_BUNRUI_CD();
        r.SIIRE_CD = master->SIIRE_CD();
        r.SIYO_NM = master->SIYO_NM();
        r.MAKER_GOODS_NM = master->MAKER_GOODS_NM();
        r.GOODS_CD = master->GOODS_CD();
        r.SYOUSAI_NM = master->SYOUSAI_NM();
        r.GOODS_NM = JoinedName(master->GOODS_NM(), master->SIYO_NM(), master->SYOUSAI_NM());
        // Numbers from the master are converted strictly: an empty text gives 0, but other text
        // that is not a number raises instead of being counted as 0.
        r.SIIRE_PRC = ToMoney(master->SIIRE_PRC());
        r.S_ADD1_PRC = ToMoney(master->S_ADD1_PRC());
        r.S_ADD2_PRC = ToMoney(master->S_ADD2_PRC());
        r.HYOJYUN_PRC = ToMoney(master->HYOJYUN_PRC());
        r.H_ADD1_PRC = ToMoney(master->H_ADD1_PRC());
        r.H_ADD2_PRC = ToMoney(master->H_ADD2_PRC());
        r.KOURI_PRC = ToMoney(master->KOURI_PRC());
        r.K_ADD1_PRC = ToMoney(master->K_ADD1_PRC());
        r.K_ADD2_PRC = ToMoney(master->K_ADD2_PRC());
        r.OROSI_PRC = ToMoney(master->OROSI_PRC());
        r.O_ADD1_PRC = ToMoney(master->O_ADD1_PRC());
        r.O_ADD2_PRC = ToMoney(master->O_ADD2_PRC());
        r.FUKA1_FLG = master->FUKA1_FLG();
        r.FUKA2_FLG = master->FUKA2_FLG();
        r.TOKUCHU_FLG = master->TOKUCHU_FLG();
        r.MATERIAL_CD = ToInt16(master->MATERIAL_CD());
        r.FOCUS_CD = ToInt16(master->FOCUS_CD());
        r.KENSAKU_GRP = ToInt16(master->KENSAKU_GRP());
        r.SUM1_CD = ToInt16(master->CHU_BUNRUI_CD());
        r.SUM2_CD = ToInt16(master->SYO_BUNRUI_CD());
        r.YOBI_NUM = {ToMoney(master->YOBI_NUM1()), ToMoney(master->YOBI_NUM2()), ToMoney(master->YOBI_NUM3()),
                      ToMoney(master->YOBI_NUM4()), ToMoney(master->YOBI_NUM5())};
        r.YOBI_STR = {master->YOBI_STR1(), master->YOBI_STR2(), master->YOBI_STR3(), master->YOBI_STR4(),
                      master->YOBI_STR5()};
        r.UPDATE_DT = ToDate(master->UPDATE_DT());
        r.BRAND_CD = ToInt32(master->BRAND_CD());
        r.MAKER_CD = ToInt32(master->MAKER_CD());
        r.STATUS_CD = master->STATUS_CD();
        source = GoodsSource::Master;
    }

    r.RL_KBN = 1;
    // Needs ITEM_CODE in the record, so it comes after both branches. If it fails, the goods still
    // counts as read and the source is returned.
    GetItemIf(r.ITEM_CODE, r.TAX_FREE, r.Bc_kbn);
    return source;
}

// Registering in the constructor has it done before GOODS_READ can be called on the object.
GoodsReader::GoodsReader() { Outside::RegisterStockComponents(); }

// Clears the record first, so nothing of the previous goods is left whatever the outcome. An empty
// code is answered as not found without touching the database. When the goods is found, the value
// returned is the one Clear() left in SELECT_RESULT, as ReadGoods sets it only on failure or an
// unknown code.
qint32 GoodsReader::GOODS_READ(const QString& goodsCd)
{
    Record().Clear();
    if (goodsCd.isEmpty()) {
        Record().SELECT_RESULT = emNotFound;
    } else {
        // The source and the master object are not needed here; the object is released at the end
        // of this block.
        std::shared_ptr<Outside::MasterLibC1> master;
        ReadGoods(goodsCd, master);
    }
    return Record().SELECT_RESULT;
}

} // namespace GoodsPickLib
