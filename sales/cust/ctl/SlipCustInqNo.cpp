// Enter in the slip number: a number issued or typed for a new sale or
// order, or the earlier transaction of the number locked, checked and
// loaded into the shared slip, then the event that says where input goes
// next.
#include "SlipCustU1.h"

#include "Clock.h"
#include "CustomerLinks.h"
#include "ErrorReport.h"
#include "CreateNamed.h"
#include "SysCommon.h"
#include "SysValues.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>

namespace SlipCustCtl {

namespace {
const QString kSource = QStringLiteral("SlipCust");
}

// Refusals are dealt with further down: they show their message, reset the entry and return
// normally. Only an exception reaches the catch here, and its reset() also takes back a business
// kind of 23 or 24 that the entry had set before failing.
void SlipCustU1::txtInqNo_Enter()
{
    m_lastCode.clear();
    try {
        runInqNo();
    } catch (const std::exception& e) {
        // The failure step: the message last set during this entry, else
        // the error itself (the message display has no message for an empty
        // code: it would tell of an unknown message number, not of the
        // failure); then the number is offered again.
        if (!m_lastCode.isEmpty())
            showMessage(m_lastCode);
        else
            Runtime::ReportError(QStringLiteral("SlipCustU1"), QStringLiteral("txtInqNo_KeyDown"),
                                 Runtime::ProcKind::Event, e);
        reset();
    }
}

// Puts the number into the first header of the shared slip, making the list and that header when
// they are absent. Items count from 1, so Item(1) needs the Add() before it on an empty list.
// reset() passes an empty text to take the number out again.
void SlipCustU1::setFirstInqNo(const QString& inqNo)
{
    auto& tranH = m_b1->puob_TranH;
    if (!tranH)
        tranH = std::make_shared<SaleTranLib::SaleTranC1>();
    if (tranH->Count() == 0)
        tranH->Add();
    tranH->Item(1)->INQ_NO = inqNo;
}

void SlipCustU1::showMessage(const QString& code)
{
    // Noted before the display runs, so that if the display or a later step of the entry throws,
    // the catch in txtInqNo_Enter() can show this message.
    m_lastCode = code;
    SysCommon::SysCommonC1 sys;
    sys.MSGDSP(code, 0, kSource);
}

void SlipCustU1::refuse(const QString& code)
{
    // A reader that failed has shown its own message and left no code.
    if (!code.isEmpty())
        showMessage(code);
    reset();
}

// The typed text stays but is selected, so the next key replaces it, while the shared header loses
// its number. A kind above 20 marks a slip of another shop: 23 becomes 3 again, 24 becomes 4, and
// the shop code returns to the terminal's own.
void SlipCustU1::reset()
{
    prs_SelAll(txtInqNo);
    setFirstInqNo(QString());
    if (m_gyoumu > 20) {
        m_gyoumu = qint16(m_gyoumu - 20);
        m_b1->pust_ShopCd = m_b1->pust_TermShopCd;
    }
}

// Only -2 stops the entry, and then without a message from here; any other result goes on. The
// field's own text is locked, not prst_InqNo, so the field must still hold the typed number at
// this point.
bool SlipCustU1::lockSlip()
{
    if (m_reads->prf_DenpyoLock(txtInqNo->text().trimmed()) == -2) {
        reset();
        return false;
    }
    return true;
}

// Locks the typed slip and checks it for this business: the slip of a
// correction or deletion of a sale or order. A refusal resets the entry.
bool SlipCustU1::lockAndCheckSlip()
{
    if (!lockSlip())
        return false;
    QString msg;
    if (!m_reads->PufTranChk(QString::number(m_gyoumu), m_b1->pust_ShopCd, prst_InqNo, msg)) {
        refuse(msg);
        return false;
    }
    return true;
}

// The number's frame is left as it is, so the user can still go back and type one. The kana frame
// is enabled before setFocus(), because Qt gives no focus to a disabled field.
void SlipCustU1::openKana()
{
    fraKanaNm->setEnabled(true);
    colour(txtKanaNm, true);
    txtKanaNm->setFocus();
}

void SlipCustU1::closeAndOpenKana()
{
    prs_FrameEnabled(false, QString());
    openKana();
}

// The name takes the focus before the number's frame is disabled; otherwise Qt would move the
// focus on by itself. The frame needs disabling because "ALL" has just opened it with the others.
void SlipCustU1::openAll()
{
    prs_FrameEnabled(true, QStringLiteral("ALL"));
    txtKanjiNm->setFocus();
    fraInqNo->setEnabled(false);
    colour(txtInqNo, false);
}

// The main number is fetched once and kept, so later calls draw further sub numbers under it. The
// result goes to prst_InqNo, the shared header and the field, which must agree. The flag is set to
// 1 here after newSlip() cleared it, so it tells issued numbers from typed ones.
void SlipCustU1::issueNumber()
{
    Outside::SysValues values;
    if (m_mainInqNo.isEmpty())
        m_mainInqNo = values.NewMainInqNo();
    prst_InqNo = values.NewSubInqNo(m_mainInqNo);
    m_inqNoAutoSaiban = 1;
    setFirstInqNo(prst_InqNo);
    txtInqNo->setText(prst_InqNo);
}

void SlipCustU1::loaded()
{
    // Fields and key are filled before Requery goes out, so a handler that reads the header finds
    // the loaded customer.
    prs_SetInqData();
    m_cubsUniqKey = m_b1->pudb_CubsUniqKey.toDouble();
    emit Requery();
}

bool SlipCustU1::getInq()
{
    QString msg;
    if (m_reads->PufGetInq(m_b1->pust_ShopCd, prst_InqNo, msg))
        return true;
    refuse(msg.isEmpty() ? QStringLiteral("50002") : msg);
    return false;
}

bool SlipCustU1::getTranH()
{
    QString msg;
    if (m_reads->PrfGetTranH(m_gyoumu, m_syoriKbn, prst_InqNo, msg) == 0)
        return true;
    refuse(msg);
    return false;
}

bool SlipCustU1::getTranM(qint32* lockCount)
{
    QString msg;
    qint32 count = 0;
    if (m_reads->PrfGetTranM(m_gyoumu, m_syoriKbn, count, msg) != 0) {
        refuse(msg.isEmpty() ? QStringLiteral("50002") : msg);
        return false;
    }
    if (lockCount)
        *lockCount = count;
    return true;
}

bool SlipCustU1::inqUsed()
{
    if (!m_reads->PufInqUsed(prst_InqNo))
        return false;
    refuse(QStringLiteral("50001"));
    return true;
}

// Requery and Requery2 let the host turn the slip down by writing "--1" into the number field. The
// text is looked at right after the emit, so the handler must have run by then; a queued
// connection would be too late.
bool SlipCustU1::hostRefused()
{
    return txtInqNo->text() == QLatin1String("--1");
}

void SlipCustU1::prs_ClearTranM()
{
    auto& tranM = m_b1->puob_TranM;
    if (!tranM)
        return;
    while (tranM->Count() > 0)
        tranM->Remove(tranM->Count());
}

void SlipCustU1::runInqNo()
{
    // Sent before the field is read, so a number that a handler puts there still counts.
    emit fmkaikei();
    const QString typed = txtInqNo->text().trimmed();
    if (!typed.isEmpty()) {
        prst_InqNo = typed;
        setFirstInqNo(prst_InqNo);
    } else {
        prst_InqNo.clear();
    }
    // Only the three processing kinds have a branch; any other value starts
    // nothing (no number, no lock, no load).
    if (m_syoriKbn == 1 || m_syoriKbn == 2)
        correction();
    else if (m_syoriKbn == 0)
        newSlip();
}

// Correction or deletion of an earlier slip.
bool SlipCustU1::correction()
{
    m_inqNoAutoSaiban = 0;
    SlipCustB1& b = *m_b1;
    switch (m_gyoumu) {
    case 1:
    case 2:
        if (prst_InqNo.isEmpty()) {
            closeAndOpenKana();
            return true;
        }
        if (!lockAndCheckSlip())
            return false;
        if (!getTranH() || !getTranM(nullptr) || !getInq())
            return false;
        // A key other than 0 fixes the customer: prs_NextGoods() then disables the whole header
        // before the goods are entered. prs_NextUpdate() takes no notice of the flag.
        prbo_CustFixed = !b.pudb_CubsUniqKey.isNull() && b.pudb_CubsUniqKey.value() != 0;
        loaded();
        if (m_syoriKbn == 1)
            prs_NextGoods();
        else
            prs_NextUpdate();
        return true;
    case 3:
    case 23: {
        if (prst_InqNo.isEmpty()) {
            closeAndOpenKana();
            return true;
        }
        if (!lockAndCheckSlip())
            return false;
        qint32 count = 0;
        if (!getTranH() || !getTranM(&count))
            return false;
        if (m_syoriKbn == 1)
            m_lockCountSel = count;
        if (!getInq())
            return false;
        prs_SetInqData();
        m_cubsUniqKey = b.pudb_CubsUniqKey.toDouble();
        // Changed after the loads, which still ran under the kind the entry began with, but before
        // Requery and the next step, so that handlers asking for the kind get 23.
        if (b.pust_ShopCd != b.pust_TermShopCd)
            m_gyoumu = 23;
        emit Requery();
        prs_NextUpdate();
        return true;
    }
    case 5:
        if (prst_InqNo.isEmpty()) {
            closeAndOpenKana();
            return true;
        }
        if (!lockSlip() || !getTranH())
            return false;
        // Lines of an earlier entry must not stay in the shared slip. A deletion (2) then loads
        // the slip's own lines, a correction (1) goes on with none.
        prs_ClearTranM();
        if (m_syoriKbn == 2 && !getTranM(nullptr))
            return false;
        if (!getInq())
            return false;
        loaded();
        if (m_syoriKbn == 1)
            prs_NextTantou();
        else
            prs_NextUpdate();
        return true;
    default:
        return false;
    }
}

// A new slip.
bool SlipCustU1::newSlip()
{
    SlipCustReads& r = *m_reads;
    SlipCustB1& b = *m_b1;
    QString msg;
    m_inqNoAutoSaiban = 0;
    switch (m_gyoumu) {
    case 1:
    case 2:
        if (m_recept != 1) {
            if (prst_InqNo.isEmpty()) {
                issueNumber();
            } else {
                if (inqUsed() || !lockSlip())
                    return false;
            }
            if (m_sinkiSairai == 1)
                prs_NextTantou();
            else
                openAll();
            return true;
        }
        // With a reception.
        if (prst_InqNo.isEmpty()) {
            issueNumber();
            openAll();
            return true;
        }
        if (inqUsed() || !lockSlip())
            return false;
        // A kana name already in the field stands for the customer, so the reception is not read
        // and the fields keep what they hold.
        if (!txtKanaNm->text().trimmed().isEmpty()) {
            txtInqNo->setText(prst_InqNo);
            setFirstInqNo(prst_InqNo);
            if (m_sinkiSairai == 1)
                prs_NextTantou();
            else
                openAll();
            return true;
        }
        if (!receptionCustomer()) {
            refuse(QStringLiteral("50004"));
            return false;
        }
        if (!txtKanaNm->text().isEmpty()) {
            prbo_CustFixed = true;
            prs_NextTantou();
        } else {
            openAll();
        }
        emit Requery2();
        if (hostRefused()) {
            txtInqNo->clear();
            reset();
            return false;
        }
        return true;
    case 3:
    case 23: {
        if (prst_InqNo.isEmpty()) {
            openKana();
            return true;
        }
        if (!lockSlip())
            return false;
        const qint32 got = r.PufGetJzan(QString::number(m_gyoumu), QString(), prst_InqNo);
        if (got == 1) {
            refuse(QStringLiteral("50002"));
            return false;
        }
        if (got != 0) {
            prs_SelAll(txtInqNo);
            return false;
        }
        // Unlike in correction(), the kind changes before the lines load, because getTranM()
        // passes m_gyoumu to the read. If a later step refuses, reset() makes 23 into 3 again.
        if (b.pust_ShopCd != b.pust_TermShopCd)
            m_gyoumu = 23;
        qint32 count = 0;
        if (!getTranM(&count) || !getInq())
            return false;
        prs_SetInqData();
        m_cubsUniqKey = b.pudb_CubsUniqKey.toDouble();
        m_lockCountSel = count;
        emit Requery();
        if (hostRefused()) {
            // Without this the "--1" would stay and be taken as a typed number at the next Enter.
            txtInqNo->clear();
            reset();
            return false;
        }
        prs_NextUpdate();
        return true;
    }
    case 4:
    case 24: {
        if (prst_InqNo.isEmpty()) {
            openKana();
            return true;
        }
        if (!lockSlip())
            return false;
        Common::SlipKey uniqKey;
        // Two kinds of payment share this branch. A receivable under the number is checked as "4"
        // and gets payment kind 0; without one, and without a message, PufGetJzan() is tried, the
        // slip is checked as "7" and gets kind 1. For business 4, Gyoumu_cd() then returns "04" or
        // "07".
        if (r.PufGetUkake(QString::number(m_gyoumu), b.pust_ShopCd, prst_InqNo, uniqKey, msg)) {
            if (b.pust_ShopCd != b.pust_TermShopCd)
                m_gyoumu = 24;
            if (!r.PufTranChk(QStringLiteral("4"), b.pust_ShopCd, prst_InqNo, msg)) {
                refuse(QStringLiteral("50005"));
                return false;
            }
            if (!getTranH())
                return false;
            m_kzeiMny = r.prf_GetSellSum(0);
            m_notKzeiMny = r.prf_GetSellSum(1);
            // A failed PufGetJzanM() is no refusal here, it only leaves the adjustment at its
            // default; in the branch below the same failure gives 50002.
            const Common::Currency adjust =
                r.PufGetJzanM(b.pust_ShopCd, prst_InqNo) ? r.prf_NyukinSum() : Common::Currency();
            if (!r.PufGetUkakeM(b.pust_ShopCd, uniqKey, adjust)) {
                refuse(QStringLiteral("50002"));
                return false;
            }
            setNyukin_Kind(0);
        } else {
            // Receivables of several shops under the number: refused as such.
            if (!msg.isEmpty()) {
                refuse(msg);
                return false;
            }
            const qint32 got = r.PufGetJzan(QString::number(m_gyoumu), b.pust_ShopCd, prst_InqNo);
            if (got == 1) {
                refuse(QStringLiteral("50002"));
                return false;
            }
            if (got != 0)
                return false;
            if (!r.PufTranChk(QStringLiteral("7"), b.pust_ShopCd, prst_InqNo, msg)) {
                refuse(QStringLiteral("50034"));
                return false;
            }
            m_kzeiMny = r.prf_GetSellSum(0);
            m_notKzeiMny = r.prf_GetSellSum(1);
            if (!r.PufGetJzanM(b.pust_ShopCd, prst_InqNo)) {
                refuse(QStringLiteral("50002"));
                return false;
            }
            setNyukin_Kind(1);
        }
        if (!getInq())
            return false;
        loaded();
        prs_NextTantou();
        return true;
    }
    case 5:
        if (!m_gaitouNashi) {
            if (prst_InqNo.isEmpty()) {
                openKana();
                return true;
            }
            if (!lockSlip())
                return false;
            if (!r.PufTranChk(QStringLiteral("5"), b.pust_ShopCd, prst_InqNo, msg)) {
                refuse(QStringLiteral("50005"));
                return false;
            }
            if (!getTranH() || !getTranM(nullptr) || !getInq())
                return false;
            loaded();
            prs_NextUpdate();
            return true;
        }
        // A return after no matching customer: a number of its own.
        if (!prst_InqNo.isEmpty()) {
            if (inqUsed())
                return false;
        } else {
            issueNumber();
        }
        openAll();
        return true;
    case 6: {
        if (prst_InqNo.isEmpty()) {
            openKana();
            return true;
        }
        if (!lockSlip())
            return false;
        const qint32 got = r.PufGetJzan(QStringLiteral("6"), b.pust_ShopCd, txtInqNo->text().trimmed());
        if (got == 1) {
            refuse(QStringLiteral("50002"));
            return false;
        }
        if (got != 0) {
            prs_SelAll(txtInqNo);
            return false;
        }
        if (!getTranM(nullptr) || !getInq())
            return false;
        loaded();
        prs_NextUpdate();
        return true;
    }
    default:
        return false;
    }
}

// The customer the reception recorded for the number, into the fields:
// false when the reception has none.
bool SlipCustU1::receptionCustomer()
{
    Outside::RegisterCustomerLinks();
    auto reader = Outside::CreateNamed<Outside::CustInfoReader>(Outside::kCustInfoReader);
    QString inqNo = prst_InqNo;
    if (reader->Read(inqNo) != 0)
        return false;
    m_tantou = reader->Staff;
    txtKanaNm->setText(reader->KanaName);
    txtKanjiNm->setText(reader->KanjiName);
    txtTel->setText(reader->HomeTel);
    txtCntTel->setText(reader->ContactTel);
    if (reader->Sex == 1 || reader->Sex == 2)
        setSexIndex(reader->Sex - 1);
    else
        setSexText(QStringLiteral("不明"));
    // A birthday in any other form, or none at all, gives an invalid date and so an age of 0.
    const QDate birth = QDate::fromString(reader->BirthDay, QStringLiteral("yyyy/MM/dd"));
    txtAge->setText(QString::number(birth.isValid() ? Common::Age(birth) : 0));
    m_cubsUniqKey = reader->UniqueKey;
    return true;
}

} // namespace SlipCustCtl
