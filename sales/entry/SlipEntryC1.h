#pragma once
// One kept page of a slip: the values of the screen the save needs and the
// page's own slip objects (the same objects, not copies). The main slip
// number and the end flag belong to the whole slip: every page record
// reads and writes those of the program's shared state.

#include "SlipEntryH1.h"

#include "SlipControlHost.h"

#include <QDateTime>

namespace SlipEntryApp {

class SlipEntryC1 {
public:
    explicit SlipEntryC1(SlipEntryH1& shared) : m_shared(&shared) {}

    // Kept formatted "00" ("1" -> "01").
    QString Gyoumu() const { return m_gyoumu; }
    void setGyoumu(const QString& v);
    qint16 SyoriKBN() const { return qint16(m_syori.toInt()); }
    void setSyoriKBN(qint16 v) { m_syori = QString::number(v); }
    qint16 InqNoAutoSaiban() const { return qint16(m_auto.toInt()); }
    void setInqNoAutoSaiban(qint16 v) { m_auto = QString::number(v); }

    QString Recept, SinkiSairai, InqNo, AiteShopCD, KanaName, KanjiName, HomeTelNo, RenrakuTelNo, Sex, GaitoNasi,
        TaoreFlg;
    qint16 Age = 0;
    QDateTime SlipDate;
    Common::Currency TaoreTax, TaoreNotTax;
    double CubsUniqKey = 0;
    SlipControlsApi::TranHPtr TranH;
    SlipControlsApi::TranMPtr TranM;
    SlipControlsApi::NyukinPtr Nyukin;
    // Set once the page is saved: a registration started again after an
    // interruption saves only the pages not marked.
    bool Saved = false;

    QString Main_inqno() const { return m_shared->pust_MainInqno; }
    void setMain_inqno(const QString& v) { m_shared->pust_MainInqno = v; }
    bool EndFlg() const { return m_shared->pub_EndFlg; }
    void setEndFlg(bool v) { m_shared->pub_EndFlg = v; }

private:
    SlipEntryH1* m_shared;
    QString m_gyoumu;
    QString m_syori = QStringLiteral("0");
    QString m_auto = QStringLiteral("0");
};

} // namespace SlipEntryApp
