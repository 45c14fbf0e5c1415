/*
 * Holds the hearing-aid history in memory and fills it either from a caller's values or from
 * database rows. A record in CustStoreC14 owns a CustStoreC16 of audiogram lines, and setters hand
 * their change flag to Mark, so building an object through its setters can leave it looking
 * edited. Both Add methods and SetDatas therefore lower the flag after the last setter and before
 * the object joins its collection. Errors inside these three run through Guarded and come back as
 * a null pointer or -1.
 */
#include "CustStoreHocho.h"

#include "HistoryOps.h"
#include "StoreRows.h"
#include "StoreValues.h"

using namespace CustStoreLib::Val;

namespace CustStoreLib {

// ---- CustStoreC17 ----------------------------------------------------

QString CustStoreC17::KIND() const { return Numeric(m_kind); }
// The kind is stored without going near m_changed, so a new kind alone does not make the line read
// as changed.
void CustStoreC17::setKIND(const QString& v) { m_kind = Trimmed(v); }

namespace {
// Turns the 1-based point of the callers into an array position and raises the subscript error
// outside the range: 1 gives 0, 11 gives 10, while 0 and 12 raise.
int Point(int index)
{
    if (index < 1 || index > CustStoreC17::Points)
        RaiseSubscript();
    return index - 1;
}
} // namespace

// Filtering happens on reading, not in the store: a held "0" stays held but reads as empty. A
// number that passes comes back as the held text itself, not as the converted value.
QString CustStoreC17::Read(const Levels& levels, int indexRL, int index)
{
    const QString& held = levels[Eye(indexRL)][Point(index)];
    if (IsNum(held))
        return Int(held) != 0 ? held : QString();
    return held == QLatin1String("*") ? held : QString();
}

// Reduces the input to a trimmed number, "*" or empty text before storing it. Thus " * " is kept
// as "*", while "abc" becomes empty and so wipes an earlier level.
void CustStoreC17::Write(Levels& levels, int indexRL, int index, const QString& v)
{
    QString level;
    if (IsNum(v))
        level = Trim(v);
    else if (Trim(v) == QLatin1String("*"))
        level = QStringLiteral("*");
    // The ear and point are resolved before Mark is entered, so a wrong index raises with neither
    // the level nor the flag touched.
    Mark(levels[Eye(indexRL)][Point(index)], level, m_changed);
}

QString CustStoreC17::KIDO(int indexRL, int index) const { return Read(m_kido, indexRL, index); }
void CustStoreC17::setKIDO(int indexRL, int index, const QString& v) { Write(m_kido, indexRL, index, v); }
QString CustStoreC17::KODO(int indexRL, int index) const { return Read(m_kodo, indexRL, index); }
void CustStoreC17::setKODO(int indexRL, int index, const QString& v) { Write(m_kodo, indexRL, index, v); }

// ---- CustStoreC16 ----------------------------------------------------

std::shared_ptr<CustStoreC17> CustStoreC16::Add(const QString& KensaKind, const QStringList& KidoR,
    const QStringList& KidoL, const QStringList& KodoR, const QStringList& KodoL, const QString& sKey)
{
    std::shared_ptr<CustStoreC17> added;
    Guarded("CustStoreC16:ADD Method", [&] {
        auto line = std::make_shared<CustStoreC17>();
        line->setKIND(KensaKind);
        // Points count from 1 and the list from 0. The length is tested first because
        // QStringList::at requires a valid position; a short list becomes a raised error that
        // Guarded can report. Values beyond the eleventh are ignored.
        auto at = [](const QStringList& list, int point) {
            if (point > list.size())
                RaiseSubscript();
            return list.at(point - 1);
        };
        // A list that runs out halfway leaves only this local line partly filled, and it is
        // dropped without reaching the collection.
        for (int i = 1; i <= CustStoreC17::Points; ++i) {
            line->setKIDO(emRight, i, at(KidoR, i));
            line->setKIDO(emLeft, i, at(KidoL, i));
            line->setKODO(emRight, i, at(KodoR, i));
            line->setKODO(emLeft, i, at(KodoL, i));
        }
        line->setChangeDataFLG(false);
        Append(line, sKey);
        // Set after Append has succeeded, so a refused key leaves the result null.
        added = line;
    });
    return added;
}

// ---- CustStoreC15 ----------------------------------------------------

CustStoreC15::CustStoreC15() : m_lines(std::make_shared<CustStoreC16>()) {}

// Asking can itself raise m_changed, which is why the method is not const. Lowering the record's
// flag while a line still reads changed lasts only until the next call.
bool CustStoreC15::ChangeDataFLG() { return LatchLines(m_changed, m_lines); }
QString CustStoreC15::EXAM_DT() const { return DateOrEmpty(m_examDt); }
void CustStoreC15::setEXAM_DT(const QString& v) { SetDate(m_examDt, v, m_changed); }
void CustStoreC15::setDENPYO_NO(const QString& v) { Mark(m_denpyo, v, m_changed); }
QString CustStoreC15::USE_PUR() const { return Numeric(m_usePur); }
void CustStoreC15::setUSE_PUR(const QString& v) { Mark(m_usePur, Pattern(v, "0"), m_changed); }
QString CustStoreC15::WEAR_EAR() const { return Numeric(m_wearEar); }
void CustStoreC15::setWEAR_EAR(const QString& v) { Mark(m_wearEar, Pattern(v, "0"), m_changed); }
// Codes pass through a zero pattern before Mark, seven places for sales and clerk, four for
// introducer and doctor, three for TORI_TENPO_CD, so Mark gets the patterned text and not the
// caller's.
void CustStoreC15::setSALES_CD(const QString& v) { Mark(m_sales, Pattern(v, "0000000"), m_changed); }
void CustStoreC15::setINTRODUCER_CD(const QString& v) { Mark(m_introducer, Pattern(v, "0000"), m_changed); }
void CustStoreC15::setCLERK_CD(const QString& v) { Mark(m_clerk, Pattern(v, "0000000"), m_changed); }
void CustStoreC15::setTORI_TENPO_CD(const QString& v) { Mark(m_toriTenpo, Pattern(v, "000"), m_changed); }
void CustStoreC15::setDOCTOR_CD(const QString& v) { Mark(m_doctor, Pattern(v, "0000"), m_changed); }
void CustStoreC15::setSERIAL_NO_R(const QString& v) { Mark(m_serialR, v, m_changed); }
void CustStoreC15::setSERIAL_NO_L(const QString& v) { Mark(m_serialL, v, m_changed); }
void CustStoreC15::setKARTE_NO(const QString& v) { Mark(m_karte, v, m_changed); }
QString CustStoreC15::HOSHO_KIGEN() const { return DateOrEmpty(m_hoshoKigen); }
void CustStoreC15::setHOSHO_KIGEN(const QString& v) { SetDate(m_hoshoKigen, v, m_changed); }
void CustStoreC15::setREMARKS1(const QString& v) { Mark(m_remarks[0], v, m_changed); }
void CustStoreC15::setREMARKS2(const QString& v) { Mark(m_remarks[1], v, m_changed); }
void CustStoreC15::setREMARKS3(const QString& v) { Mark(m_remarks[2], v, m_changed); }

// ---- CustStoreC14 ----------------------------------------------------

qint32 CustStoreC14::DenpyoNoCount() const { return HistoryOps::DenpyoNoCount(*this); }
qint32 CustStoreC14::NewHistoryNo() const { return HistoryOps::NewHistoryNo(*this); }
qint32 CustStoreC14::SearchDenpyoNo(const QString& stDenpyoNo) const { return HistoryOps::SearchDenpyoNo(*this, stDenpyoNo); }

// Nearly all parameters are texts, so two swapped arguments still compile. Note that DOCTOR_CD
// comes before INTRODUCER_CD and CLERK_CD here, unlike the order of the setter calls below.
std::shared_ptr<CustStoreC15> CustStoreC14::Add(const QString& STORE_CD, const QString& UNIQUE_KEY,
    qint32 HISTORY_NO, const QString& EXAM_DT, const QString& DENPYO_NO, qint32 UsePur, qint32 WEAR_EAR,
    const QString& SALES_CD, const QString& DOCTOR_CD, const QString& INTRODUCER_CD, const QString& CLERK_CD,
    const QString& TORI_TENPO_CD, const QString& SERIAL_NO_R, const QString& SERIAL_NO_L,
    const QString& KARTE_NO, const QString& HOSHO_KIGEN, const QString& REMARKS1, const QString& REMARKS2,
    const QString& REMARKS3, const QString& sKey)
{
    std::shared_ptr<CustStoreC15> added;
    Guarded("CustStoreC14:ADD Method", [&] {
        auto r = std::make_shared<CustStoreC15>();
        r->setSTORE_CD(STORE_CD);
        r->setUNIQUE_KEY(UNIQUE_KEY);
        r->setHISTORY_NO(QString::number(HISTORY_NO));
        r->setEXAM_DT(EXAM_DT);
        r->setDENPYO_NO(DENPYO_NO);
        r->setINTRODUCER_CD(INTRODUCER_CD);
        r->setSALES_CD(SALES_CD);
        r->setCLERK_CD(CLERK_CD);
        // The default 0 means not given: the setter is skipped and the field stays empty instead
        // of holding "0".
        if (UsePur > 0)
            r->setUSE_PUR(QString::number(UsePur));
        if (WEAR_EAR > 0)
            r->setWEAR_EAR(QString::number(WEAR_EAR));
        r->setDOCTOR_CD(DOCTOR_CD);
        r->setTORI_TENPO_CD(TORI_TENPO_CD);
        r->setSERIAL_NO_R(SERIAL_NO_R);
        r->setSERIAL_NO_L(SERIAL_NO_L);
        r->setKARTE_NO(KARTE_NO);
        r->setHOSHO_KIGEN(HOSHO_KIGEN);
        r->setREMARKS1(REMARKS1);
        r->setREMARKS2(REMARKS2);
        r->setREMARKS3(REMARKS3);
        r->setChangeDataFLG(false);
        Append(r, sKey);
        added = r;
    });
    return added;
}

qint32 CustStoreC14::SetDatas(const Rows::Table& base, const Rows::Table* detail)
{
    // Runs before the guarded part, so the old history is gone even when the load then fails.
    // Records appended before a failing row stay in the collection although the result is -1.
    Clear();
    const bool done = Guarded("CustStoreC14:SetDatas Method", [&] {
        const int rows = Rows::Count(base);
        for (int b = 1; b <= rows; ++b) {
            HistoryOps::RowReader in(Rows::At(base, b));
            auto r = std::make_shared<CustStoreC15>();
            // The conditional readers skip the setter when the column does not qualify, which
            // leaves that field as a new record has it.
            in.ifNumeric("HOC_STORE_NO", [&](const QString& t) { r->setSTORE_CD(t); });
            r->setUNIQUE_KEY(in.text("HOC_UNIQUE_KEY"));
            r->setHISTORY_NO(in.text("HOC_HISTORY_NO"));
            in.ifDate("HOC_EXAM_DT", [&](const QString& t) { r->setEXAM_DT(t); });
            in.ifNumeric("HOC_INQ_NO", [&](const QString& t) { r->setDENPYO_NO(t); });
            in.ifNumeric("HOC_INT_CD", [&](const QString& t) { r->setINTRODUCER_CD(t); });
            in.ifNumeric("HOC_SALES_CD", [&](const QString& t) { r->setSALES_CD(t); });
            in.ifNumeric("HOC_CLERK_CD", [&](const QString& t) { r->setCLERK_CD(t); });
            in.ifNumeric("HOC_DOCTOR_CD", [&](const QString& t) { r->setDOCTOR_CD(t); });
            in.ifNumeric("HOC_USE_PUR", [&](const QString& t) { r->setUSE_PUR(t); });
            in.ifNumeric("HOC_WEAR_EAR", [&](const QString& t) { r->setWEAR_EAR(t); });
            in.ifNumeric("HOC_ATUKAI_NO", [&](const QString& t) { r->setTORI_TENPO_CD(t); });
            in.ifNotNull("HOC_SERIAL_NO_R", [&](const QString& t) { r->setSERIAL_NO_R(t); });
            in.ifNotNull("HOC_SERIAL_NO_L", [&](const QString& t) { r->setSERIAL_NO_L(t); });
            in.ifNotNull("HOC_KARTE_NO", [&](const QString& t) { r->setKARTE_NO(t); });
            in.ifDate("HOC_GUARANTEE_PERIOD", [&](const QString& t) { r->setHOSHO_KIGEN(t); });
            in.ifNotNull("HOC_REMARKS1", [&](const QString& t) { r->setREMARKS1(t); });
            in.ifNotNull("HOC_REMARKS2", [&](const QString& t) { r->setREMARKS2(t); });
            in.ifNotNull("HOC_REMARKS3", [&](const QString& t) { r->setREMARKS3(t); });
            r->setChangeDataFLG(false);
            // Separates loaded records from those made by Add, which leaves this flag false.
            r->setDbDataFlag(true);

            if (detail) {
                const int lines = Rows::Count(*detail);
                // Every record walks the whole detail table, so 3 records and 8 detail rows mean
                // 24 comparisons; the rows need no particular order.
                for (int d = 1; d <= lines; ++d) {
                    HistoryOps::RowReader l(Rows::At(*detail, d));
                    const QString* no = l.textOrNull("HOCD_HISTORY_NO");
                    // Texts are compared, not numbers: "1" does not match "01". A row with a null
                    // history number belongs to no record.
                    if (!no || *no != r->HISTORY_NO())
                        continue;
                    static const auto names = [](const char* pattern) {
                        return Rows::Family("CHOCHODTL", pattern, CustStoreC17::Points);
                    };
                    // The column names do not depend on the row, so they are built once, at the
                    // first matching detail row, and reused by later calls.
                    static const std::vector<QByteArray> kidoR = names("HOCD_KIDOR_#"),
                                                         kidoL = names("HOCD_KIDOL_#"),
                                                         kodoR = names("HOCD_KODOR_#"),
                                                         kodoL = names("HOCD_KODOL_#");
                    auto levels = [&](const std::vector<QByteArray>& columns) {
                        QStringList list;
                        list.reserve(qsizetype(columns.size()));
                        // A null level is added as empty text rather than skipped, since a skipped
                        // one would shift the later points and make the list too short for
                        // CustStoreC16::Add.
                        for (const QByteArray& column : columns)
                            list << l.orEmpty(column.constData());
                        return list;
                    };
                    // Add reports its own failure and the result is not looked at, so a refused
                    // line is missing from the record while the load goes on and can still return
                    // 0.
                    r->AUDIOGRAM()->Add(l.orEmpty("HOCD_KIND1"), levels(kidoR), levels(kidoL), levels(kodoR),
                                        levels(kodoL));
                }
            }
            Append(r);
        }
    });
    return done ? 0 : -1;
}

} // namespace CustStoreLib
