#pragma once
// The switches of the customer registration screens, read once when the
// registration class starts (system parameters of the shop database, the
// order-import switch of the outside CORV program) and not read again
// while the screens are open.

#include <QString>

namespace SysCommon { class SysCommonC2; }

namespace CustEntryLib {

class CustEntryC3 {
public:
    // Reads the shop database's parameters; serverName is the connection's
    // server (the head-office picture path is made with it).
    explicit CustEntryC3(const QString& serverName = {});
    // The same through a given parameter reader (tests, tools).
    CustEntryC3(SysCommon::SysCommonC2& parms, const QString& serverName);

    bool AddIn() const { return m_addIn; }
    void setAddIn(bool on) { m_addIn = on; }
    // True when NewestFreeNo names a free item.
    bool NewestSave() const { return m_newestFreeNo >= 1 && m_newestFreeNo <= 16; }
    qint32 NewestFreeNo() const { return m_newestFreeNo; }
    bool UseRecept() const { return m_useRecept; }
    bool SyokanBlink() const { return m_syokanBlink; }
    QString HonbuJpegPath() const { return m_honbuJpegPath; }
    qint32 HonSitenKBN() const { return m_honSitenKbn; }
    bool TorikomiOrder() const { return m_torikomiOrder; }
    bool RenkeiOrder() const { return m_renkeiOrder; }
    bool RenkeiRetail() const { return m_renkeiRetail; }
    bool RenkeiLyra() const { return m_renkeiLyra; }
    bool UseLyra() const { return m_useLyra; }
    bool ManageFamily() const { return true; }
    // 1 numbered by the system, 2 typed by hand, 3 made from birthday and sex.
    qint32 ManageCustNo() const { return m_manageCustNo; }
    bool WebOrder() const { return m_webOrder; }
    bool Genbutsu() const { return m_genbutsu; }
    bool Syoukai() const { return m_syoukai; }
    bool Hochoki() const { return m_hochoki; }
    QString HochoBunrui() const { return m_hochoBunrui; }

private:
    void GetSYSPARM(SysCommon::SysCommonC2& parms, const QString& serverName);
    void readSysParm(SysCommon::SysCommonC2& parms, const QString& serverName);
    qint32 prf_GetCstmLink();
    void prs_GetGTPARM();

    bool m_addIn = false;
    qint32 m_newestFreeNo = 0;
    bool m_useRecept = true;
    bool m_syokanBlink = true;
    QString m_honbuJpegPath;
    qint32 m_honSitenKbn = 1;
    bool m_torikomiOrder = false, m_renkeiOrder = false, m_renkeiRetail = false;
    bool m_renkeiLyra = false, m_useLyra = false;
    qint32 m_manageCustNo = 1;
    bool m_webOrder = false, m_genbutsu = false, m_syoukai = false, m_hochoki = false;
    QString m_hochoBunrui;
};

} // namespace CustEntryLib
