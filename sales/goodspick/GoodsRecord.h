#pragma once
// The goods record: the goods chosen by the last GoodsPickC1::GOODS_SELECT,
// with its prices, the eye side, the add-on details and the special
// processing entries. One record per thread, shared by every GoodsPickC1 of
// the thread and written by the library's dialogs.

#include "Currency.h"

#include <QDateTime>
#include <QString>

#include <array>

namespace GoodsPickLib {

using Common::Currency;

// Answers of GOODS_SELECT (SELECT_RESULT).
enum SelectResult { emSelected = 0, emNotFound = 1, emCancelled = 2, emFailed = -1 };

struct GoodsRecord {
    static constexpr int kKakouMax = 10;

    QString ITEM_CODE;
    QString SIIRE_CD;
    QString GOODS_NM;
    QString SIYO_NM;
    QString MAKER_GOODS_NM;
    QString GOODS_CD;
    Currency SIIRE_PRC, S_ADD1_PRC, S_ADD2_PRC;
    Currency HYOJYUN_PRC, H_ADD1_PRC, H_ADD2_PRC;
    Currency KOURI_PRC, K_ADD1_PRC, K_ADD2_PRC;
    Currency OROSI_PRC, O_ADD1_PRC, O_ADD2_PRC;
    QString FUKA1_FLG, FUKA2_FLG;
    QString TOKUCHU_FLG;
    qint16 MATERIAL_CD = 0, FOCUS_CD = 0;
    qint16 SUM1_CD = 0, SUM2_CD = 0;
    qint16 KENSAKU_GRP = 0;
    std::array<Currency, 5> YOBI_NUM{};
    std::array<QString, 5> YOBI_STR{};
    QDateTime UPDATE_DT;  // invalid = the zero date
    QString SYOUSAI_NM;
    qint32 BRAND_CD = 0, MAKER_CD = 0;
    QString STATUS_CD;
    qint16 RL_KBN = 0;  // 0 none, 1 both eyes, 2 right only, 3 left only
    QString TAX_FREE;
    QString Bc_kbn;
    QString ADD_1, ADD_2;
    std::array<QString, kKakouMax> KAKOU{};
    std::array<QString, kKakouMax> KAKOU_CODE{};
    std::array<Currency, kKakouMax> K_SIIRE_PRC{};
    std::array<Currency, kKakouMax> K_KOURI_PRC{};
    qint32 KAKOU_COUNT = 0;
    QString KAKOU_MODE;  // "0" cleared, "1" add-on 1, "2" add-on 2, "3" special processing
    qint32 SELECT_RESULT = emSelected;

    // The clear at the start of every GOODS_SELECT: the choice (eye side,
    // item flags, add-ons, processing entries but their codes, step and
    // result); the goods values stay until the next read.
    void Clear();
};

// The record of the calling thread.
GoodsRecord& Record();

// Name, spec name and detail joined by blanks, as the goods dialog shows them: a part that is Null is
// left out with its blank; an empty text keeps its blank.
QString DisplayName(const QVariant& name, const QVariant& specName, const QVariant& detail);

} // namespace GoodsPickLib
