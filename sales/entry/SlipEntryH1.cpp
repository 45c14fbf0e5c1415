#include "SlipEntryH1.h"

#include "SysCommon.h"
#include "SysValues.h"

namespace SlipEntryApp {

void SlipEntryH1::pus_GetSysValue(Outside::SysValues& values)
{
    values.LoadValues();
    pust_Recept = QString::number(values.ReceptKbn());
    pust_AzukariKbn = QString::number(values.AzukariKbn());
    pust_HanbaiKbn = QString::number(values.HanbaiKbnDef());
    pust_TantouKbn = QString::number(values.TantouKbn());
    pust_PrintKbn = QString::number(values.PrintKbn());
    pust_FrmToriCd = values.MakerToriFrmCd();
    puin_SmallGoods = values.SmallGoodsMode();
}

StartKinds ParseCommandLine(const QString& commandLine)
{
    return {commandLine.left(2), commandLine.right(1)};
}

namespace {

struct Business {
    const char* code;
    const char* name;
    const char* menu;
};
const Business kBusinesses[] = {
    {"01", "お買上", "お買上"}, {"02", "お承り", "お承り"}, {"03", "お渡し", "お渡し"},
    {"04", "入金", "入金入力"}, {"05", "お戻し", "お戻し"}, {"06", "承り取消", "承り取消"},
};

const Business* find(const QString& gyoumu)
{
    for (const Business& b : kBusinesses)
        if (gyoumu == QLatin1String(b.code))
            return &b;
    return nullptr;
}

} // namespace

QString GyoumuName(const QString& gyoumu)
{
    const Business* b = find(gyoumu);
    return b ? QString::fromUtf8(b->name) : QString();
}

QString GyoumuMenuName(const QString& gyoumu)
{
    const Business* b = find(gyoumu);
    return b ? QString::fromUtf8(b->menu) : QString();
}

QString SyoriSuffix(const QString& syori)
{
    if (syori == QLatin1String("1"))
        return QStringLiteral(" 訂正");
    if (syori == QLatin1String("2"))
        return QStringLiteral(" 削除");
    return {};
}

QString SlipCaption(const QString& gyoumu, const QString& syori)
{
    const QString name = GyoumuName(gyoumu);
    return name.isEmpty() ? QString() : name + SyoriSuffix(syori) + QStringLiteral("・伝票入力");
}

bool IsSavedKind(const QString& syori)
{
    return syori == QLatin1String("0") || syori == QLatin1String("1") || syori == QLatin1String("2");
}

void pus_MsgDsp(const QString& code)
{
    SysCommon::SysCommonC1 common;
    common.MSGDSP(code, 0, kTitle);
}

QString PrevInstanceMessage(const QString& gyoumu, const QString& syori, const QString& openCaption)
{
    const QString requested = SlipCaption(gyoumu, syori);
    // A business without a name searches for any slip form: found, and so
    // no message.
    if (requested.isEmpty() || openCaption.isEmpty() || openCaption == requested)
        return {};
    const QString menu = syori != QLatin1String("0") ? QStringLiteral("伝票訂正・削除") : GyoumuMenuName(gyoumu);
    QString openName;
    for (const char* suffix : {"0", "1", "2"}) {
        for (const Business& b : kBusinesses) {
            if (openCaption == SlipCaption(QLatin1String(b.code), QLatin1String(suffix))) {
                openName = QLatin1String(suffix) == QLatin1String("0") ? QString::fromUtf8(b.name)
                                                                        : QStringLiteral("伝票訂正・削除");
                break;
            }
        }
        if (!openName.isEmpty())
            break;
    }
    if (openName.isEmpty())
        return {};
    return openName + QStringLiteral(" の取引入力画面が開いています。\r\n\r\n") + openName +
           QStringLiteral(" の画面を終了してメニューより ") + menu + QStringLiteral(" を選択して下さい。");
}

} // namespace SlipEntryApp

#include "SlipEntryC1.h"

#include "BusinessKind.h"

namespace SlipEntryApp {

void SlipEntryC1::setGyoumu(const QString& v)
{
    m_gyoumu = Common::BusinessKind::fromDecimalText(v).text();
}

} // namespace SlipEntryApp
