// The customer form's family and referral list (key "07 家族･紹介") and the
// hearing-aid history window (key "09 補聴器"): both open beside the
// customer form, which hides while they are open and comes back when they
// close.

#include "CustEntryF1.h"

#include "CustEntryC3.h"
#include "CustEntryH2.h"
#include "CustEntryRecords.h"

#include "Ado.h"
#include "CustomerLists.h"
#include "ErrorReport.h"
#include "Factory.h"
#include "HearingLogC1.h"
#include "MousePointer.h"
#include "ReferrersC1.h"

#include <QLabel>
#include <QLineEdit>

namespace CustEntryLib {

namespace {

// True when some sale of the kind has a line.
bool anySaleLine(const std::shared_ptr<CustStoreLib::CustStoreC10>& sales)
{
    if (!sales)
        return false;
    for (int i = 1; i <= sales->Count(); ++i)
        if (sales->Item(i)->URIAGE()->Count() >= 1)
            return true;
    return false;
}

} // namespace

// Hands the list its family and referral rows: 0 something to show, 1
// nothing (no family member, nobody referred, no sale and no referrer),
// -1 the rows could not be read (the clerk is told why). The record
// library reports nothing itself and key 7 only stops on -1: the box here
// is the clerk's one sign that the list was not read.
qint32 CustEntryF1::prf_FamilyList()
{
    Platform::ApplyMousePointer(this, Platform::vbHourglass);
    struct Restore {
        QWidget* w;
        ~Restore() { Platform::ApplyMousePointer(w, Platform::vbDefault); }
    } restore{this};
    auto& c = *m.puob_CustStore;
    const bool addIn = m.puob_SysParm->AddIn();
    try {
        puob_ReferrersC1->setFamily_Rs(CustEntryRecords::FamilyList(*m_cn, c.FamilyKey(), c.UniqueKey(), addIn));
        const CustEntryRecords::RowCursor referred = CustEntryRecords::ReferralList(*m_cn, c.UniqueKey(), addIn);
        const bool someReferred = !referred.Eof();
        puob_ReferrersC1->setSyokaisya_Rs(referred);
        const bool someMember = CustEntryRecords::HasOtherFamilyMembers(*m_cn, c.FamilyKey(), c.UniqueKey());
        const bool someSale = someMember || anySaleLine(c.URIAGE_GLASS()) || anySaleLine(c.URIAGE_CONTACT()) ||
                              anySaleLine(c.URIAGE_OTHER());
        return !someReferred && !someMember && !someSale && c.YOBI3() == 0 ? 1 : 0;
    } catch (const Platform::ComError& e) {
        Runtime::ReportDbError(QStringLiteral("11001"),
                               Runtime::DbErrorSource(objectName(), QStringLiteral("prf_FamilyList")), m_cn->errors(),
                               e, 0, m.puob_Message);
        m_cn->errors().Clear();
        return -1;
    }
}

void CustEntryF1::prs_FamilyReferrals()
{
    auto& c = *m.puob_CustStore;
    prs_SetDataBase();
    closeReferrers();
    puob_ReferrersC1 = std::make_unique<ReferrersLib::ReferrersC1>();
    puob_ReferrersC1->setObjConnect(m_cn);
    const qint32 found = prf_FamilyList();
    if (found == 1) {
        msg(QStringLiteral("20082"));
        return;
    }
    if (found != 0)
        return;
    puob_ReferrersC1->setKanji_Mei(c.KANJI_NM());
    puob_ReferrersC1->setInt_Unique_Key(c.YOBI3());
    puob_ReferrersC1->setUniqueKey(c.UniqueKey());
    puob_ReferrersC1->setFamilyKey(c.FamilyKey());
    puob_ReferrersC1->setCustBase(m.puob_CustStore);
    connect(puob_ReferrersC1.get(), &ReferrersLib::ReferrersC1::ShowEnd, this, [this](qint16&) {
        if (!isVisible())
            show();
    });
    puob_ReferrersC1->Show();
    if (puob_ReferrersC1->ShowRetValue() == 0)
        hide();
}

void CustEntryF1::closeReferrers()
{
    if (!puob_ReferrersC1)
        return;
    puob_ReferrersC1->disconnect(this);
    puob_ReferrersC1.reset();
}

void CustEntryF1::prs_Hocho()
{
    if (!puob_HearingLogC1)
        return;
    puob_HearingLogC1->setKanaNM(lbl_KanaNM->text());
    puob_HearingLogC1->setKanjiNM(lbl_KanjiNM->text());
    prs_SetDataBase();
    puob_HearingLogC1->setObj_CUST(m.puob_CustStore.get());
    puob_HearingLogC1->ShowHocho(qint16(m.pulg_SyoriKBN));
    hide();
}

// The hearing-aid window is made when a customer is loaded with the
// hearing-aid history switched on; it works on that customer object.
void CustEntryF1::prs_HearingLogLoad()
{
    closeHearingLog();
    if (!m.puob_SysParm->Hochoki())
        return;
    puob_HearingLogC1 = std::make_unique<HearingLogLib::HearingLogC1>();
    puob_HearingLogC1->setObj_CUST(m.puob_CustStore.get());
    connect(puob_HearingLogC1.get(), &HearingLogLib::HearingLogC1::AddinFormHide, this, [this] {
        if (!m_unloaded)
            show();
    });
}

void CustEntryF1::closeHearingLog()
{
    if (!puob_HearingLogC1)
        return;
    puob_HearingLogC1->disconnect(this);
    puob_HearingLogC1->FormClose();
    puob_HearingLogC1.reset();
}

// The family list of key 3; a list that cannot be made is reported as the
// key's failure and answers nothing, whatever a list itself may answer.
std::optional<qint32> CustEntryF1::prf_IoliteFamilyList(Common::CustomerKey familyKey)
{
    try {
        Outside::RegisterCustomerLists();
        auto list = CustEntryH2::CreateObject<Outside::IoliteC1>(Outside::kIoliteC1);
        list->SYORI_KBN = m.pulg_SyoriKBN;
        list->TenpoVisible = pust_Area == QLatin1String("2") && m.puob_SysParm->HonSitenKBN() == 0;
        list->STORE_NO = m.puob_CustStore->STORE_CD();
        list->FAMILY_KEY = familyKey.text();
        return list->FamilyList();
    } catch (const Platform::ComError& e) {
        Runtime::ReportError(objectName(), QStringLiteral("ocx_FuncKeyBar_KeyClick"), Runtime::ProcKind::Event, e);
    }
    return std::nullopt;
}

// The list is given the customer's kana surname, kanji surname and phone
// key; the family chosen there is kept on the customer and written by the
// save, in the save's own transaction, so that nothing of it stays when the
// customer is not saved.
void CustEntryF1::prs_SameNameFamily()
{
    if (!prfm_FeldsparC1)
        return;
    Outside::FeldsparC1& list = *prfm_FeldsparC1;
    list.UniqueKey = m.puob_CustStore->UNIQUE_KEY();
    m_kanaCheck = false;
    if (txt_KanaNM->text().isEmpty()) {
        msg(QStringLiteral("20033"));
        focusOn(txt_KanaNM);
        return;
    }
    if (!txt_KanaNM->text().contains(QLatin1Char(' '))) {
        msg(QStringLiteral("21016"));
        focusOn(txt_KanaNM);
        return;
    }
    txt_KanaNM->setText(CustEntryH2::puf_CutRepeat(txt_KanaNM->text(), QLatin1Char(' ')));
    list.KanaName = kanaSurname();
    // A kanji name without its blank keeps the surname given before.
    const QString kanji = txt_KanjiNM->text();
    if (kanji.isEmpty())
        list.KanjiName.clear();
    else if (kanji.contains(QStringLiteral("　")))
        list.KanjiName = kanji.section(QStringLiteral("　"), 0, 0);
    list.TelKey = txt_Tel[0]->text().right(4);
    list.StoreCD = m.pust_StoreCD;
    prs_SetDataBase();
    list.DBCon = m_cn;
    list.ShowList();
}

// The same-name list of the customer loaded, made as the form starts: a
// list that cannot be made fails the start.
void CustEntryF1::prs_SameNameListLoad()
{
    closeSameNameList();
    Outside::RegisterCustomerLists();
    prfm_FeldsparC1 = CustEntryH2::CreateObject<Outside::FeldsparC1>(Outside::kFeldsparC1);
    connect(prfm_FeldsparC1.get(), &Outside::FeldsparC1::funcMuchCbaseListEnd, this, [this] {
        guard(QStringLiteral("prfm_FeldsparC1_funcMuchCbaseListEnd"), [&] { prfm_FeldsparC1_funcMuchCbaseListEnd(); });
    });
}

void CustEntryF1::prfm_FeldsparC1_funcMuchCbaseListEnd()
{
    if (!prfm_FeldsparC1 || m_unloaded)
        return;
    const Outside::FeldsparC1& list = *prfm_FeldsparC1;
    auto& c = *m.puob_CustStore;
    const qint32 chosen = list.RetValue;
    if (chosen < 0) {
        msg(QStringLiteral("11001"));
        return;
    }
    // A representative with members cannot join another family: his
    // members would be left without one.
    if ((chosen == 2 || chosen == 3) && list.FamilyKbn.trimmed() == QLatin1String("2") &&
        c.FAMILY_KBN() == QLatin1String("1") && c.FAMILY_CNT() > 0) {
        msg(QStringLiteral("20027"));
        return;
    }
    switch (chosen) {
    case 1:
        c.setFAMILY_CNT(list.FamilyCnt);
        break;
    case 2:
    case 3:
        c.setFamilyKey(Common::CustomerKey(list.FamilyKey));
        c.setFAMILY_KBN(list.FamilyKbn.trimmed());
        if (chosen == 3)
            c.setFAMILY_CNT(list.FamilyCnt);
        if (chosen == 3 || !list.FamilyCD.isEmpty())
            c.setFAMILY_CD(list.FamilyCD);
        break;
    default:
        break;
    }
    if (chosen <= 0)
        return;
    if (c.FAMILY_KBN() == QLatin1String("1"))
        c.setFAMILY_CD(QString());
    // The base page shows the family now set, the one the save writes.
    prs_SetDisplayBase();
    focusOn(ocx_FamilyCD);
}

void CustEntryF1::closeSameNameList()
{
    if (!prfm_FeldsparC1)
        return;
    prfm_FeldsparC1->disconnect(this);
    prfm_FeldsparC1.reset();
}

void CustEntryF1::prs_Nephrite()
{
    closeNephrite();
    try {
        Outside::RegisterCustomerLists();
        puob_NephriteC1 = CustEntryH2::CreateObject<Outside::NephriteC1>(Outside::kNephriteC1);
    } catch (const Platform::ComError& e) {
        Runtime::ReportError(objectName(), QStringLiteral("ocx_FuncKeyBar_KeyClick"), Runtime::ProcKind::Event, e);
        return;
    }
    puob_NephriteC1->Connection = m_cn;
    puob_NephriteC1->CustBase = m.puob_CustStore;
    puob_NephriteC1->UniqueKey = m.puob_CustStore->UniqueKey();
    // The customer object holds the referrer's key as a Double.
    puob_NephriteC1->ReferrerKey = Common::CustomerKey::fromDouble(m.puob_CustStore->YOBI3());
    puob_NephriteC1->HonSitenKBN = qint16(m.puob_SysParm->HonSitenKBN());
    puob_NephriteC1->SyoriKBN = qint16(m.pulg_SyoriKBN);
    connect(puob_NephriteC1.get(), &Outside::NephriteC1::ShowEnd, this, [this] {
        if (!m_unloaded && !isVisible())
            show();
    });
    const qint32 shown = puob_NephriteC1->Show();
    if (shown == 0)
        hide();
    else if (shown < 0)
        msg(QStringLiteral("11001"));
}

void CustEntryF1::closeNephrite()
{
    if (!puob_NephriteC1)
        return;
    puob_NephriteC1->disconnect(this);
    puob_NephriteC1.reset();
}

void CustEntryF1::prs_Addin()
{
    if (!puob_AgateC1)
        return;
    if (txt_KanaNM->text().isEmpty()) {
        msg(QStringLiteral("20033"));
        focusOn(txt_KanaNM);
        return;
    }
    prs_SetDataBase();
    puob_AgateC1->ShowAddin(qint16(m.pulg_SyoriKBN));
    hide();
}

// With the add-in switched on, the add-in is made for each customer loaded
// and works on that customer; when its window is put away the form comes
// back and goes on with the customer the add-in hands back.
void CustEntryF1::prs_AddinLoad()
{
    closeAddin();
    if (!m.puob_SysParm->AddIn())
        return;
    Outside::RegisterCustomerLists();
    puob_AgateC1 = CustEntryH2::CreateObject<Outside::AgateC1>(Outside::kAgateC1);
    puob_AgateC1->SetCustBase(m.puob_CustStore);
    puob_AgateC1->Initialize();
    m.puob_AgateC1 = puob_AgateC1.get();
    connect(puob_AgateC1.get(), &Outside::AgateC1::AddinFormHide, this, [this] {
        if (m_unloaded)
            return;
        show();
        if (auto customer = puob_AgateC1->CustData(); customer && customer != m.puob_CustStore) {
            m.puob_CustStore = std::move(customer);
            // The hearing-aid window goes on with the same customer.
            if (puob_HearingLogC1)
                puob_HearingLogC1->setObj_CUST(m.puob_CustStore.get());
        }
    });
}

void CustEntryF1::closeAddin()
{
    if (!puob_AgateC1)
        return;
    puob_AgateC1->disconnect(this);
    puob_AgateC1->CloseAddin();
    m.puob_AgateC1 = nullptr;
    puob_AgateC1.reset();
}

} // namespace CustEntryLib
