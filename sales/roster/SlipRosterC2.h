#pragma once
// SlipRosterC2: the roster search. The search screen sets the criteria and
// calls Show, which fills this terminal's rows of the work table and, when
// customers match, opens the match list without waiting for it:
// pulg_RetValue 0 the list is open (ShowEnd follows when it closes, with 0
// a customer picked, 2 ended, -1 the head-office copy failed), -1 nothing
// listed (21034 shown, no ShowEnd).
//
// The customers come from this terminal's database (one store, or all
// stores when no store is given), at a terminal of area 2 (head office's
// database) from every store but the own for an other-store search, and at
// a store terminal (area 1) from head office over the dial-up line.

#include "MousePointer.h"
#include "RosterSearch.h"

#include <QObject>

#include <memory>
#include <optional>

namespace SlipRosterLib {

class SlipRosterF2;

class SlipRosterC2 : public QObject {
    Q_OBJECT
public:
    SlipRosterC2();
    ~SlipRosterC2() override;

    void setInqNo(const QString& v) { m_c.InqNo = v; }
    void setBirthMD(const QString& v) { m_c.BirthMD = v; }
    void setBirthDT(const QString& v) { m_c.BirthDT = v; }
    void setKanaMei(const QString& v) { m_c.KanaMei = v; }
    void setCstmMei(const QString& v) { m_c.CstmMei = v; }
    void setTelKey(const QString& v) { m_c.TelKey = v; }
    void setCstmNo(const QString& v) { m_c.CstmNo = v; }
    void setTenpo(const QString& v) { m_c.Tenpo = v; }
    void setTaTenpo(const QString& v) { m_c.TaTenpo = v; }
    void setTaTenSrc(bool v) { m_c.TaTenSrc = v; }
    const RosterCriteria& criteria() const { return m_c; }

    // Runs the search and opens the list; the result is pulg_RetValue.
    void Show();
    // Fills the work table from the local database: the rows listed, or -1
    // after a database error. boRpt has no effect; stHonbu "Honbu" asks
    // for every store but Tenpo (area 2).
    qint32 PufWorkInsert(bool boRpt, const QString& stHonbu = {});

    // The match list (tests, placement).
    SlipRosterF2* listWindow() const { return prfrm_SlipRosterF2.get(); }

signals:
    // The list has closed; RetValue is the library's result code itself.
    void ShowEnd(qint32& RetValue);

private:
    QString prf_GaitouSearch();
    qint32 prf_DialUp();
    void prs_HangUp();
    void prs_ListShow();
    void prfrm_SlipRosterF2_Unload();
    // The fill steps and the list's set-up end the hourglass of Show: what
    // comes after them (21034, the list) shows the normal pointer.
    void endWait() { m_wait.reset(); }

    RosterCriteria m_c;
    std::optional<Platform::Hourglass> m_wait;
    qint16 prin_DialUp = 0;
    std::unique_ptr<SlipRosterF2> prfrm_SlipRosterF2;
};

} // namespace SlipRosterLib
