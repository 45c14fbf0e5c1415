// What the editors look up in the masters: the item lists that decide
// which categories a history accepts and which take a right/left choice,
// the category check, the goods name and price of a typed goods code, and
// the pick lists.
#include "CustSalesU1.h"

#include "Conversions.h"
#include "CreateNamed.h"
#include "ErrorReport.h"
#include "Format.h"
#include "InputFieldU2.h"
#include "MasterLib.h"
#include "MasterRecords.h"
#include "NumericText.h"
#include "OleColor.h"
#include "OwnConnection.h"
#include "Sjis.h"
#include "SysCommon.h"
#include "Trim.h"
#include "Variscite.h"
#include "SysParmError.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

namespace CustSalesCtl {

namespace {

const QString kSource = QStringLiteral("CustSalesU1");

} // namespace

void CustSalesU1::prs_GetITEM()
{
    // Only an area other than "1" and "2" ends here: with either of them
    // the connection string of the settings is opened, and a missing one
    // fails as the opening does.
    QString status;
    const QString cs = Runtime::ConnectionString(Runtime::AreaRule::Strict, &status);
    if (cs.isEmpty() && status == Runtime::kStatusNoArea)
        return;
    std::unique_ptr<Ado::Connection> cn = Runtime::NewConnection();
    const QString source = QStringLiteral("CustSalesU1.prs_GetITEM Function");
    try {
        cn->CommandTimeout = 0;
        if (cs.isEmpty())
            throw Platform::ComError(Platform::errDatabase, status, kSource);
        cn->Open(cs);
        auto codes = [](MasterRecords::Rows rs, QStringList& list) {
            for (; !rs.Eof(); rs.MoveNext()) {
                const QString code = rs.Text(0);
                if (Common::IsNumeric(code))
                    list << Common::Trim(code);
            }
        };
        codes(MasterRecords::ItemCodesByEye(*cn), prcl_RLItem);
        const bool hochoItem = prblHocho && Common::IsNumeric(prstHochoItem);
        if (hochoItem)
            prcl_RLItem << Common::Trim(prstHochoItem);
        codes(MasterRecords::GlassesItemCodes(*cn), prcl_GlassItem);
        codes(MasterRecords::ContactItemCodes(*cn), prcl_ContactItem);
        if (hochoItem)
            prcl_HochoItem << Common::Trim(prstHochoItem);

        // Parameter 2250 whose whole number is 1 hides the totals: their
        // text takes the background's colour. The whole number rounds half
        // to even as every whole-number conversion does, so "1.2" and "0.9"
        // hide as "1" does and "1.5" does not; a value too large for any
        // whole number is just another value.
        // Parameters that cannot be read are reported as any other error
        // here, with the errors of the connection they were read on, and
        // leave the totals' colours as they are.
        auto parms = Outside::CreateNamed<SysCommon::SysCommonC2>(QStringLiteral("SysCommon.SysCommonC2"));
        const int found = parms->GetSysParm(2250);
        if (found < 0) {
            Runtime::ReportDbError(11001, source, parms->LastErrors(), SysCommon::UnreadParameters(*parms), {}, prob_SysCommonC1.get());
            return;
        }
        bool hide = false;
        if (found == 0) {
            const std::optional<double> value = Common::NumericValue(parms->NAIYO());
            hide = value && Common::RoundHalfEven(*value) == 1.0;
        }
        const QColor colour = Platform::OleColor(hide ? Platform::vbWindowBackground : Platform::vbWindowText);
        for (QLabel* l : {lbl_Nebikigo, lbl_KingakuSum, lbl_NebikiSum}) {
            QPalette p = l->palette();
            p.setColor(QPalette::WindowText, colour);
            l->setPalette(p);
        }
    } catch (const Platform::ComError& e) {
        Runtime::ReportDbError(11001, source, cn->errors(), e, {}, prob_SysCommonC1.get());
    }
}

QVariant CustSalesU1::refusedBySaleKind(const QString& itemCd) const
{
    struct Check {
        const QStringList* list;
        const char* code;
    };
    const Check contact{&prcl_ContactItem, "20058"};
    const Check glass{&prcl_GlassItem, "20059"};
    const Check hocho{&prcl_HochoItem, "20089"};
    QList<Check> order;
    switch (m_saleKind) {
    case 1: order = {contact, hocho}; break;
    case 2: order = {glass, hocho}; break;
    case 3: order = {contact, glass, hocho}; break;
    case 4: order = {glass, contact}; break;
    default: break;
    }
    for (const Check& c : order)
        if (c.list->contains(itemCd))
            return QString::fromLatin1(c.code);
    return {};
}

// Enter on the category: a known category the sale kind accepts takes its
// master code and name and the focus moves on; any other stays selected
// for correction.
void CustSalesU1::kbnEnter()
{
    lbl_Goods_KBN->clear();
    const QString text = txt_Goods_KBN->text();
    if (!Common::IsNumeric(text)) {
        prs_SendTab();
        return;
    }
    txt_Goods_KBN->setText(Common::Format(text, QStringLiteral("000")));
    if (prob_MasterLibC5->GetMITEMCD(txt_Goods_KBN->text()) != 0) {
        prob_SysCommonC1->MSGDSP(21078, {}, kSource);
        txt_Goods_KBN->selectAll();
        return;
    }
    const QVariant refused = refusedBySaleKind(prob_MasterLibC5->ITEM_CD());
    if (refused.isValid()) {
        prob_SysCommonC1->MSGDSP(refused, {}, kSource);
        txt_Goods_KBN->selectAll();
        return;
    }
    txt_Goods_KBN->setText(prob_MasterLibC5->ITEM_CD());
    lbl_Goods_KBN->setText(prob_MasterLibC5->ITEM_NM());
    prs_SendTab();
}

QString CustSalesU1::goodsName(const QString& name, const QString& spec, const QString& detail) const
{
    QString built = name;
    if (!spec.isEmpty())
        built += QLatin1Char(' ') + spec;
    if (!detail.isEmpty())
        built += QLatin1Char(' ') + detail;
    return Common::LeftB(Common::RTrim(built), 24);
}

// Enter on the goods code: the name and retail price of the goods, from
// stock first for items without stock management, else from the goods
// master. A code found nowhere leaves both as they are.
void CustSalesU1::pus_GetGoodsName()
{
    try {
        QString code = txt_Goods_CD->text();
        if (!Common::IsNumeric(code) || !prob_MasterLibC1)
            return;
        if (prstGoodsZeroFill == QLatin1String("1")) {
            const int length = maxLengthOf(txt_Goods_CD) == 13 ? 13 : 12;
            while (Common::LenB(code) < length)
                code.prepend(QLatin1Char('0'));
            txt_Goods_CD->setText(code);
        }
        auto fromMaster = [&] {
            if (prob_MasterLibC1->GetMGOODS(code) != 0)
                return;
            txt_Goods_NM->setText(goodsName(prob_MasterLibC1->GOODS_NM(), prob_MasterLibC1->SIYO_NM(),
                                            prob_MasterLibC1->SYOUSAI_NM()));
            ocx_Tanka->setText(prob_MasterLibC1->KOURI_PRC());
        };
        if (prob_MasterLibC5->INV_MANAGE() == QLatin1String("0")) {
            if (prob_VarisciteC1->GetIZAIKO_GOODS(code) == 0) {
                txt_Goods_NM->setText(goodsName(prob_VarisciteC1->GOODS_NM(), prob_VarisciteC1->SPEC_NM(),
                                                prob_VarisciteC1->SYOUSAI_NM()));
                ocx_Tanka->setText(prob_VarisciteC1->KOURI_PRC());
            } else {
                fromMaster();
            }
        } else {
            fromMaster();
        }
    } catch (...) {
        reportError(QStringLiteral("CustSalesU1.pus_GetGoodsName"));
    }
}

qint32 CustSalesU1::SansyoList()
{
    prblSansyoNow = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{prblSansyoNow};
    qint32 result = 1;
    const Editor focused = editorOf(QApplication::focusWidget());
    auto selectFocused = [this, focused] {
        if (focused != eNone)
            prs_SelAll(focused);
    };
    try {
        if (focused == eKbn) {
            if (prob_MasterLibC5->GetMITEMCD_List() != 0) {
                selectFocused();
                return 1;
            }
            lbl_Goods_KBN->clear();
            const QVariant refused = refusedBySaleKind(prob_MasterLibC5->ITEM_CD());
            if (refused.isValid()) {
                prob_SysCommonC1->MSGDSP(refused, {}, kSource);
                selectFocused();
                return 1;
            }
            txt_Goods_KBN->setText(prob_MasterLibC5->ITEM_CD());
            lbl_Goods_KBN->setText(prob_MasterLibC5->ITEM_NM());
            prs_SendTab();
            result = 0;
        } else if (focused == eCd) {
            QString kbn = txt_Goods_KBN->text();
            if (!Common::IsNumeric(kbn)) {
                selectFocused();
                return 1;
            }
            // Items without stock management have no goods list.
            if (prob_MasterLibC5->GetMITEMCD(kbn) == 0 && prob_MasterLibC5->INV_MANAGE() == QLatin1String("0")) {
                selectFocused();
                return 1;
            }
            if (prob_MasterLibC1->GetMGOODS_List(kbn) != 0) {
                selectFocused();
                return 1;
            }
            txt_Goods_CD->setText(prob_MasterLibC1->GOODS_CD());
            txt_Goods_NM->setText(goodsName(prob_MasterLibC1->GOODS_NM(), prob_MasterLibC1->SIYO_NM(),
                                            prob_MasterLibC1->SYOUSAI_NM()));
            ocx_Tanka->setText(prob_MasterLibC1->KOURI_PRC());
            prs_SendTab();
            result = 0;
        } else {
            selectFocused();
        }
    } catch (...) {
        reportError(QStringLiteral("CustSalesU1.SansyoList"));
        selectFocused();
        result = 1;
    }
    return result;
}

} // namespace CustSalesCtl
