/*
 * Fills the thread's shared goods record, either by reading a given code or by letting the clerk
 * choose in the F1 dialog, and returns the result code kept in that record. The property getters
 * read the same record, so they describe the last call on the thread, and the next GOODS_SELECT or
 * GOODS_READ clears it first. ShowModal and the per-thread dialog accessors are also used by the
 * F1 dialog to open the processing dialogs.
 */
#include "GoodsPickC1.h"

#include "ComError.h"
#include "Conversions.h"
#include "Factory.h"
#include "GoodsPickF1.h"
#include "GoodsPickF2.h"
#include "GoodsPickF3.h"
#include "NumericText.h"
#include "Settings.h"
#include "ShopDatabase.h"
#include "Stock.h"
#include "SysCommon.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>

namespace GoodsPickLib {
namespace {

void CheckIndex(qint32 i)
{
    if (i < 1 || i > GoodsRecord::kKakouMax)
        throw Platform::ComError(9, QStringLiteral("インデックスが有効範囲にありません。"), QStringLiteral("GoodsPickC1"));
}

DialogScript& Script()
{
    thread_local DialogScript script;
    return script;
}

} // namespace

void SetDialogScript(DialogScript script) { Script() = std::move(script); }

int ShowModal(QDialog* dialog)
{
    // exec blocks until the dialog closes, so the script is queued with a zero timer and fires
    // inside the modal loop. The timer holds its own copy, which a later SetDialogScript does not
    // change.
    if (Script()) {
        QPointer<QDialog> d(dialog);
        DialogScript script = Script();
        QTimer::singleShot(0, dialog, [d, script] {
            if (d && d->isVisible())
                script(d);
        });
    }
    return dialog->exec();
}

GoodsPickF1& F1()
{
    thread_local std::unique_ptr<GoodsPickF1> f;
    if (!f)
        f = std::make_unique<GoodsPickF1>();
    return *f;
}
GoodsPickF2& F2()
{
    thread_local std::unique_ptr<GoodsPickF2> f;
    if (!f)
        f = std::make_unique<GoodsPickF2>();
    return *f;
}
GoodsPickF3& F3()
{
    thread_local std::unique_ptr<GoodsPickF3> f;
    if (!f)
        f = std::make_unique<GoodsPickF3>();
    return *f;
}

GoodsPickC1::GoodsPickC1() { Outside::RegisterStockComponents(); }
GoodsPickC1::~GoodsPickC1() = default;

// Callers count from 1 and the array from 0: KAKOU(1) reads place 0. The check must come first,
// since index 0 would read place -1.
QString GoodsPickC1::KAKOU(qint32 i) const { CheckIndex(i); return Record().KAKOU[i - 1]; }
QString GoodsPickC1::KAKOU_CODE(qint32 i) const { CheckIndex(i); return Record().KAKOU_CODE[i - 1]; }
Currency GoodsPickC1::K_SIIRE_PRC(qint32 i) const { CheckIndex(i); return Record().K_SIIRE_PRC[i - 1]; }
Currency GoodsPickC1::K_KOURI_PRC(qint32 i) const { CheckIndex(i); return Record().K_KOURI_PRC[i - 1]; }
qint32 GoodsPickC1::STATUS_CD() const { return Common::CLng(Record().STATUS_CD); }

qint32 GoodsPickC1::GOODS_SELECT(const QString& goodsCd)
{
    GoodsRecord& r = Record();
    r.Clear();
    if (!goodsCd.isEmpty()) {
        prfn_GOODS_CD(goodsCd, true);
    } else {
        ShowModal(&F1());
    }
    return Record().SELECT_RESULT;
}

qint32 GoodsPickC1::GOODS_READ(const QString& goodsCd)
{
    Record().Clear();
    if (goodsCd.isEmpty())
        Record().SELECT_RESULT = emNotFound;
    else
        prfn_GOODS_CD(goodsCd, false);
    return Record().SELECT_RESULT;
}

qint32 GoodsPickC1::prfn_GOODS_CD(const QString& goodsCd, bool dialogs)
{
    if (ReadGoods(goodsCd, puob_MasterLibC1) == GoodsSource::Master) {
        GoodsRecord& r = Record();
        const bool add1 = r.FUKA1_FLG == QLatin1String("1");
        const bool add2 = r.FUKA2_FLG == QLatin1String("1");
        // Add-on 1 goes first: with both flags "1" the mode is "1". This path returns with the
        // master reader still held for the dialog; without a dialog it is released below.
        if (dialogs && (add1 || add2)) {
            r.KAKOU_MODE = add1 ? QStringLiteral("1") : QStringLiteral("2");
            ShowModal(&F2());
            return Record().SELECT_RESULT;
        }
        puob_MasterLibC1.reset();
    }
    return Record().SELECT_RESULT;
}

} // namespace GoodsPickLib
