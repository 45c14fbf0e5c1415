/*
 * Takes the clerk's entries, turns them into criteria for the search object and acts on its
 * result. Load must run first: it fills the shared State(), settles the terminal's mode and
 * creates the search object. Both searches then go through prs_SetJoken and showSearchResult,
 * which hides the screen while a list is open; onShowEnd unloads it after a pick or shows it
 * again. Results travel in State().pulg_RetValue, which has to be set before a close, because
 * closeEvent emits Unload.
 */
#include "SlipRosterF1.h"

#include "RosterSearch.h"
#include "SlipRosterC2.h"
#include "SlipRosterH1.h"
#include "SlipRosterU1.h"

#include "CaretHome.h"
#include "ChoiceList.h"
#include "ComError.h"
#include "Era.h"
#include "CreateNamed.h"
#include "FocusFrame.h"
#include "Format.h"
#include "InputFieldU1.h"
#include "InputMethodOff.h"
#include "KeyCodes.h"
#include "MasterLib.h"
#include "OleColor.h"
#include "SelectOnEntry.h"
#include "Settings.h"
#include "SysCommon.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace SlipRosterLib {

namespace {

// What an empty masked field displays. Both texts must match the input masks set in buildControls
// character for character; otherwise an empty field would count as an entry.
const QString kEmptyMD = QStringLiteral("__月__日");
const QString kEmptyDate = QStringLiteral("__年__月__日");
const int kCaptionLeft = 600, kCaptionWidth = 2600, kInputLeft = 3400;
const int kRowStep = 700;

// Takes displayText because it keeps the blanks and so the fixed positions; text() drops them, and
// 3_月05日 would shrink to 3月05日, putting the day one place to the left.
QString maskText(const QLineEdit* e) { return e->displayText(); }
QString digits(const QString& s) { return QString(s).remove(u'_'); }

} // namespace

// Wide enough for the key bar to show "04 店舗参照" and "05 他店検索" whole.
SlipRosterF1::SlipRosterF1(QWidget* parent) : Platform::Screen(QStringLiteral("SlipRosterF1"), 12000, 6600, parent)
{
    keyBar()->setObjectName(QStringLiteral("FuncKeyBar"));
    setKeyHandlerName(QStringLiteral("FuncKeyBar_KeyClick"));
    buildControls();
    setKeys({{1, QStringLiteral("01 新規")},
             {3, QStringLiteral("03 検索")},
             {4, QStringLiteral("04 店舗参照")},
             {5, QStringLiteral("05 他店検索")},
             {12, QStringLiteral("12 終了")}});
    enableKeys({1, 3, 12});
}

SlipRosterF1::~SlipRosterF1() = default;

void SlipRosterF1::buildControls()
{
    const int top = Platform::PixelsToTwips(keyBar()->height()) + 360;
    QFont entry = font();
    entry.setPointSize(12);
    lblHaikei = place(new QLabel, this, QStringLiteral("lblHaikei"), 360, top - 200, 11100, kRowStep * 5 + 300);
    lblHaikei->setFrameShape(QFrame::StyledPanel);
    lblHaikei->setAutoFillBackground(true);
    QPalette bg = lblHaikei->palette();
    bg.setColor(QPalette::Window, Platform::OleColor(0xC0E0C0));
    lblHaikei->setPalette(bg);
    const QStringList captions = {QStringLiteral("ｶﾅ 氏　名"), QStringLiteral("誕　生　月　日"), QStringLiteral("誕　生　日"),
                                  QStringLiteral("電話番号下４桁"), QStringLiteral("顧客番号")};
    QFont captionFont = entry;
    captionFont.setBold(true);
    for (int i = 0; i < captions.size(); ++i) {
        auto* u = place(new SlipRosterU1, this, QStringLiteral("lblItem_%1").arg(i), kCaptionLeft, top + kRowStep * i,
                        kCaptionWidth, 560);
        u->setCaption(captions[i]);
        u->setUcBackColor(Platform::OleColor(0xC0E0C0));
        u->setBackColor(Platform::OleColor(0xC0FFFF));
        u->setFont(captionFont);
        lblItem << u;
    }
    auto y = [&](int row) { return top + kRowStep * row + 40; };
    auto text = [&](const QString& name, int row, int width, int maxLen) {
        auto* f = place(new InputFieldCtl::InputFieldU1, this, name, kInputLeft, y(row), width, 480);
        f->setMaxLength(maxLen);
        f->setFont(entry);
        f->setEnterSendTabKey(0);
        return f;
    };
    txt_CSkname = text(QStringLiteral("txt_CSkname"), 0, 4800, 24);
    txt_CSkname->setIMEMode(6);
    txt_CSbCode = place(new QLineEdit, this, QStringLiteral("txt_CSbCode"), kInputLeft, y(1), 1800, 480);
    txt_CSbCode->setInputMask(QStringLiteral("99月99日;_"));
    Platform::CaretHomeWhenEmptied(txt_CSbCode);
    cmb_Gengou = place(new Platform::ChoiceList, this, QStringLiteral("cmb_Gengou"), kInputLeft, y(2), 1200, 480);
    cmb_Gengou->addItems({QStringLiteral("昭和"), QStringLiteral("平成"), QStringLiteral("令和"), QStringLiteral("大正"),
                          QStringLiteral("明治")});
    txt_CSbDate = place(new QLineEdit, this, QStringLiteral("txt_CSbDate"), kInputLeft + 1300, y(2), 2400, 480);
    txt_CSbDate->setInputMask(QStringLiteral("99年99月99日;_"));
    Platform::CaretHomeWhenEmptied(txt_CSbDate);
    txt_CStelCD = text(QStringLiteral("txt_CStelCD"), 3, 1200, 4);
    txt_CStelCD->setIImeEisuu(InputFieldCtl::InputFieldU1::ImeEisuuDigits);
    txt_CSidCD = text(QStringLiteral("txt_CSidCD"), 4, 2600, 12);
    txt_CSidCD->setIImeEisuu(InputFieldCtl::InputFieldU1::ImeEisuuDigits);
    for (InputFieldCtl::InputFieldU1* f : {txt_CStelCD, txt_CSidCD})
        Platform::SwitchInputMethodOff(f->box());
    for (QWidget* w : QList<QWidget*>{txt_CSbCode, cmb_Gengou, txt_CSbDate}) {
        w->setFont(entry);
        w->installEventFilter(this);
    }
    setEntryOrder({txt_CSkname, txt_CSbCode, cmb_Gengou, txt_CSbDate, txt_CStelCD, txt_CSidCD});
    m_focusMark = std::make_unique<Platform::FocusMark>(this, QList<QWidget*>{txt_CSkname, txt_CStelCD, txt_CSidCD});
    for (InputFieldCtl::InputFieldU1* f : {txt_CSkname, txt_CStelCD, txt_CSidCD}) {
        on(f, &InputFieldCtl::FieldBase::KeyDown, f->objectName() + QStringLiteral("_KeyDown"),
           [this, f](int& keyCode, int&) {
               if (keyCode != Platform::vkReturn) return;
               keyCode = 0;
               enterOn(f);
           });
    }
}

// Prepares one call-up in a fixed order. m_loaded is raised last, so that a focus change during
// the set-up cannot open the store choice in gotFocus.
void SlipRosterF1::Load()
{
    RosterState& s = State();
    s.puob_SysMsg = Outside::CreateNamed<SysCommon::SysCommonC1>(QStringLiteral("SysCommon.SysCommonC1"));
    s.puob_StoreMst = Outside::CreateNamed<Outside::MasterLibC2>(QStringLiteral("MasterLib.MasterLibC2"));
    auto parm = Outside::CreateNamed<SysCommon::SysCommonC2>(QStringLiteral("SysCommon.SysCommonC2"));
    if (s.puob_Connection) {
        parm->setConnection(s.puob_Connection.get());
        s.puob_StoreMst->setConnection(s.puob_Connection.get());
    }

    const QString termcd = Platform::Settings::Common(QStringLiteral("termcd"));
    prst_KensakuTenpo = termcd;
    // Falls back to 000 when GetSysParm returns anything but 0. A terminal whose own code equals
    // this value gets mode 2 and chooses its store; with 000 here, terminal 012 gets mode 1 and
    // searches under its own code.
    prst_SiteTenpo = parm->GetSysParm(1110) == 0 ? parm->NAIYO() : QStringLiteral("000");
    prin_TenpoMode = prst_SiteTenpo == termcd ? 2 : 1;

    // Has to be settled before prs_FormInit, because prs_FieldClear clears the customer number
    // only when this is set. The searches read it too.
    s.pubo_CstmEx = (prst_BusinesCd == u"01" || prst_BusinesCd == u"02")
        && Platform::Settings::Common(QStringLiteral("KIGYO")) == u"000011";
    txt_CSidCD->setVisible(s.pubo_CstmEx);
    lblItem[4]->setVisible(s.pubo_CstmEx);

    prob_LastCtl = nullptr;
    prs_FormInit();

    s.pust_HonSitenKbn = parm->GetSysParm(1200) == 0 ? parm->NAIYO() : QString();
    // Comes after prs_FormInit, which puts back the caption of key 5 and, in mode 1, enables it;
    // done earlier, this would be undone.
    if (s.pust_HonSitenKbn == u"1") {
        keyBar()->setButtonCaption(5, QString());
        prs_KeyEnabled(5, false);
    }
    parm.reset();

    Puob_SlipRosterC2 = std::make_unique<SlipRosterC2>();
    connect(Puob_SlipRosterC2.get(), &SlipRosterC2::ShowEnd, this, [this](qint32& RetValue) {
        guard(QStringLiteral("Puob_SlipRosterC2_ShowEnd"), [&] { onShowEnd(RetValue); });
    });
    m_loaded = true;
}

void SlipRosterF1::prs_FormInit()
{
    setWindowTitle(QStringLiteral("伝票入力"));
    keyBar()->setGyoumu(kTitle);
    prs_FieldClear();
}

// Keys 4 to 11 go off first, then mode 1 gets key 5 and mode 2 gets key 4. In mode 2 key 5 waits
// for prs_TenpoSelect, which enables it for a chosen store other than prst_SiteTenpo.
void SlipRosterF1::prs_FieldClear()
{
    txt_CSbCode->setText(QString());
    cmb_Gengou->setCurrentIndex(0);
    txt_CSbDate->setText(QString());
    txt_CSkname->setText(QString());
    txt_CStelCD->setText(QString());
    if (State().pubo_CstmEx) txt_CSidCD->setText(QString());
    keyBar()->setButtonCaption(5, QStringLiteral("05 他店検索"));
    for (int k = 4; k <= 11; ++k) prs_KeyEnabled(k, false);
    prs_KeyEnabled(1, true);
    prs_KeyEnabled(3, true);
    prs_KeyEnabled(12, true);
    if (prin_TenpoMode == 1) prs_KeyEnabled(5, true);
    else prs_KeyEnabled(4, true);
}

void SlipRosterF1::prs_KeyEnabled(int key, bool enabled) { keyBar()->setButtonEnabled(key, enabled); }

void SlipRosterF1::keyClick(int key)
{
    switch (key) {
    case 1:
        // The result is set before unloadForm, since the close emits Unload within that call and a
        // listener may read the value there.
        State().pulg_RetValue = 1;
        unloadForm();
        break;
    case 3:
        prs_Search();
        break;
    case 4:
        prs_TenpoSelect();
        focusOn(txt_CSkname);
        break;
    case 5:
        // Only the mode 1 branch of prs_TatenSearch raises this to 1, and the list downloads a
        // picked customer only when it is 1. Clearing it here keeps a search in mode 2 from
        // downloading.
        State().puin_TaTenFlg = 0;
        prs_TatenSearch();
        break;
    case 12:
        State().pulg_RetValue = 2;
        unloadForm();
        break;
    default:
        break;
    }
}

void SlipRosterF1::gotFocus(QWidget* field)
{
    if (field == txt_CSkname) txt_CSkname->setIMEMode(6);
    if (m_loaded) {
        // The first focus after the load starts the store choice; the field
        // is taken first, so that the choice's own focus changes do not
        // start it again.
        const bool first = !prob_LastCtl;
        prob_LastCtl = field;
        if (first && prin_TenpoMode == 2) {
            keyBar()->setTenpoName(QStringLiteral("店舗未選択"));
            prs_TenpoSelect();
            prs_KeyEnabled(4, true);
        }
    }
    // The two masked fields select their whole text.
    if (field == txt_CSbCode || field == txt_CSbDate)
        Platform::SelectOnEntry(static_cast<QLineEdit*>(field));
}

bool SlipRosterF1::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier) {
            auto* w = qobject_cast<QWidget*>(watched);
            guard(w->objectName() + QStringLiteral("_KeyDown"), [&] { enterOn(w); });
            return true;
        }
    }
    return Platform::Screen::eventFilter(watched, e);
}

void SlipRosterF1::prs_NextControl() { nextControl(); }

// Enter runs the field's check or conversion, then moves on. A refused birth field keeps the focus
// with its text selected for retyping. The last field in use starts the search instead: the
// telephone field, or the customer number when pubo_CstmEx is set.
void SlipRosterF1::enterOn(QWidget* field)
{
    if (field == txt_CSkname) {
        // The register holds kana half-width.
        txt_CSkname->setText(RegisterKana(txt_CSkname->Text()));
        prs_NextControl();
    } else if (field == cmb_Gengou) {
        prs_NextControl();
    } else if (field == txt_CSbCode) {
        if (prf_BirthMDCheck() != 0) txt_CSbCode->selectAll();
        else prs_NextControl();
    } else if (field == txt_CSbDate) {
        if (prf_BirthDTCheck() != 0) txt_CSbDate->selectAll();
        else prs_NextControl();
    } else if (field == txt_CStelCD) {
        if (State().pubo_CstmEx) prs_NextControl();
        else prs_Search();
    } else if (field == txt_CSidCD) {
        const QString t = txt_CSidCD->Text();
        // Zero-fills on the left to the full length: 123 becomes 000000000123.
        if (t.size() < 12) txt_CSidCD->setText(t.rightJustified(12, u'0'));
        prs_Search();
    }
}

// Returns 0 for an empty field or a real month and day, -1 after message 21001. An accepted entry
// is written back zero-filled: 3_月_5日 gives 3 and 5, so 0305 goes into the mask and shows as
// 03月05日.
int SlipRosterF1::prf_BirthMDCheck()
{
    const QString t = maskText(txt_CSbCode);
    if (t == kEmptyMD) return 0;
    const QString m = digits(t.mid(0, 2)), d = digits(t.mid(3, 2));
    bool okM = false, okD = false;
    // 2000 is a leap year, so 29 February passes; 30 February does not.
    const QDate date(2000, m.toInt(&okM), d.toInt(&okD));
    if (!okM || !okD || !date.isValid()) {
        msg(QStringLiteral("21001"));
        return -1;
    }
    txt_CSbCode->setText(QStringLiteral("%1%2").arg(date.month(), 2, 10, QLatin1Char('0')).arg(date.day(), 2, 10, QLatin1Char('0')));
    return 0;
}

namespace {
// Gives no date for an unknown era or when a part is blank: in 05年__月10日 the month is an empty
// string and toInt fails. prs_Search does not come through here, so key 03 sends a date that Enter
// would refuse.
std::optional<QDate> eraDate(const QString& eraName, const QString& masked)
{
    const auto era = Common::FindEra(eraName);
    if (!era) return std::nullopt;
    const QString y = digits(masked.mid(0, 2)), m = digits(masked.mid(3, 2)), d = digits(masked.mid(6, 2));
    bool okY = false, okM = false, okD = false;
    const int yy = y.toInt(&okY), mm = m.toInt(&okM), dd = d.toInt(&okD);
    if (!okY || !okM || !okD) return std::nullopt;
    return Common::FromEra(*era, yy, mm, dd, Common::EraYears::WithinEra);
}
} // namespace

// Same results as prf_BirthMDCheck: _5年4_月_1日 is written back as 050401. The second toInt needs no
// check, as eraDate has already parsed the same parts.
int SlipRosterF1::prf_BirthDTCheck()
{
    const QString t = maskText(txt_CSbDate);
    if (t == kEmptyDate) return 0;
    if (!eraDate(cmb_Gengou->currentText(), t)) {
        msg(QStringLiteral("21001"));
        return -1;
    }
    auto two = [](const QString& s) { return QStringLiteral("%1").arg(digits(s).toInt(), 2, 10, QLatin1Char('0')); };
    txt_CSbDate->setText(two(t.mid(0, 2)) + two(t.mid(3, 2)) + two(t.mid(6, 2)));
    return 0;
}

// Leaves out the customer number, which counts only while pubo_CstmEx is set; prs_Search and the
// mode 1 branch of prs_TatenSearch test it themselves. The era is left out too, so choosing one
// without a date is no entry.
bool SlipRosterF1::nothingEntered() const
{
    return txt_CSkname->Text().trimmed().isEmpty() && maskText(txt_CSbCode) == kEmptyMD
        && maskText(txt_CSbDate) == kEmptyDate && txt_CStelCD->Text().isEmpty();
}

void SlipRosterF1::prs_Search()
{
    if (nothingEntered() && (!State().pubo_CstmEx || txt_CSidCD->Text().trimmed().isEmpty())) {
        msg(QStringLiteral("31201"));
        return;
    }
    // The birth fields go as they stand: a search changes nothing, a
    // month-day or date that cannot be finds nobody, and an era year past
    // its era is the same day of the next era.
    State().puin_TaTenFlg = 0;
    prs_SetJoken(prst_KensakuTenpo, QString(), false);
    showSearchResult();
}

// Show does not wait for the list, so the result read here says only whether one opened. Hiding
// rather than closing keeps the entries and the search object for onShowEnd; on -1 the screen
// simply stays.
void SlipRosterF1::showSearchResult()
{
    Puob_SlipRosterC2->Show();
    if (State().pulg_RetValue == 0) hide();
}

void SlipRosterF1::prs_TatenSearch()
{
    if (prin_TenpoMode == 1) {
        State().puin_TaTenFlg = 1;
        if (nothingEntered()) {
            if (!State().pubo_CstmEx || txt_CSidCD->Text().trimmed().isEmpty()) msg(QStringLiteral("31201"));
            return;
        }
        // Something has been entered by now, so only the birth fields are checked. This comes
        // before the store list, so that no store is chosen for a date that is then refused.
        if (prf_InputCheck() != 0) return;
        QString other;
        if (prf_TatenSelect(other) != 0) return;
        prs_SetJoken(prst_KensakuTenpo, other, true);
        showSearchResult();
        return;
    }
    // In mode 2 an empty form may be searched once the clerk confirms message 22004. The store
    // chosen earlier then goes into both store criteria.
    if (prf_InputCheck() != 0) return;
    prs_SetJoken(prst_KensakuTenpo, prst_KensakuTenpo, true);
    showSearchResult();
}

// Takes the fields as displayed, blanks included: 03月__日 becomes 03__, a full 03月05日 becomes 0305,
// and an untouched field becomes an empty string.
void SlipRosterF1::prs_SetJoken(const QString& store, const QString& otherStore, bool otherSearch)
{
    SlipRosterC2& c = *Puob_SlipRosterC2;
    const QString md = maskText(txt_CSbCode);
    c.setBirthMD(md == kEmptyMD ? QString() : md.mid(0, 2) + md.mid(3, 2));
    // A day that does not exist stays the era text as typed, which is no
    // date and so matches nobody.
    const QString dt = maskText(txt_CSbDate);
    // The era goes in front so that Format can read the year: 平成 with 05年04月01日 stands for
    // 1993/04/01.
    c.setBirthDT(dt == kEmptyDate ? QString()
                                  : Common::Format(cmb_Gengou->currentText() + dt, QStringLiteral("YYYY/MM/DD")));
    c.setKanaMei(txt_CSkname->Text().trimmed());
    c.setCstmMei(QString());
    c.setTelKey(txt_CStelCD->Text());
    c.setCstmNo(State().pubo_CstmEx ? txt_CSidCD->Text().trimmed().left(12) : QString());
    c.setTenpo(store);
    c.setTaTenpo(otherStore);
    c.setTaTenSrc(otherSearch);
}

qint32 SlipRosterF1::prf_InputCheck()
{
    if (nothingEntered()) return msg(QStringLiteral("22004"), 1) == SysCommon::vbCancel ? -1 : 0;
    return birthFieldsTaken() ? 0 : -1;
}

// Stops at the first refused field. The checks also rewrite what they accept, so 3_月_5日 reaches
// prs_SetJoken as 0305, whereas prs_Search would send 3__5.
bool SlipRosterF1::birthFieldsTaken()
{
    for (QLineEdit* field : {txt_CSbCode, txt_CSbDate}) {
        if ((field == txt_CSbCode ? prf_BirthMDCheck() : prf_BirthDTCheck()) == 0) continue;
        focusOn(field);
        field->selectAll();
        return false;
    }
    return true;
}

// Returns 0 with the store to search or -1 to give up. An answer of 1 from the list leaves
// otherStore empty, and the search goes on that way if the clerk confirms 22003.
qint32 SlipRosterF1::prf_TatenSelect(QString& otherStore)
{
    Outside::MasterLibC2& store = *State().puob_StoreMst;
    otherStore.clear();
    const int answer = store.GetMSTORE_List();
    if (answer == 0) {
        otherStore = store.STORE_CD();
        const QString kind = store.CUSTOM_KBN().trimmed();
        if (kind.isEmpty() || kind == u"0") {
            msg(QStringLiteral("51191"));
            return -1;
        }
        if (kind != u"1" && kind != u"2") {
            const QString honbu = prf_GetHonbuCd(store.STORE_CD());
            if (!honbu.isEmpty()) otherStore = honbu;
        }
    } else if (answer == 1) {
        if (msg(QStringLiteral("22003"), 1) == SysCommon::vbCancel) return -1;
    } else if (answer == -1) {
        msg(QStringLiteral("11020"));
        return -1;
    }
    // Compared after the replacement above, because the replaced code can be the store already
    // searched or prst_SiteTenpo even when the picked one is not.
    if (otherStore == prst_KensakuTenpo) {
        msg(QStringLiteral("21065"));
        return -1;
    }
    if (otherStore == prst_SiteTenpo) {
        msg(QStringLiteral("51190"));
        return -1;
    }
    return 0;
}

// An empty result stands for no connection as well as for a database error, which is reported
// here; both callers then keep the code as picked.
QString SlipRosterF1::prf_GetHonbuCd(const QString& store)
{
    RosterState& s = State();
    if (!s.puob_Connection) return {};
    try {
        return ReadHonbuCd(*s.puob_Connection, store);
    } catch (const Platform::ComError&) {
        Messages().DBERRDSP(QStringLiteral("21604"), s.puob_Connection->errors());
        return {};
    }
}

void SlipRosterF1::prs_TenpoSelect()
{
    Outside::MasterLibC2& store = *State().puob_StoreMst;
    const int answer = store.GetMSTORE_List();
    if (answer == 0) {
        QString code = store.STORE_CD();
        QString name = store.STORE_NM();
        bool numeric = false;
        const int kind = store.CUSTOM_KBN().trimmed().toInt(&numeric);
        // For kinds 3 and 4 the code is replaced, and the name is read again so that the key bar
        // shows the store really searched; when that lookup fails, the picked store's name stays.
        if (numeric && (kind == 3 || kind == 4)) {
            const QString honbu = prf_GetHonbuCd(store.STORE_CD());
            if (!honbu.isEmpty()) {
                code = honbu;
                QString look = honbu;
                if (store.GetMSTORE(look) == 0) name = store.STORE_NM();
            }
        }
        prst_KensakuTenpo = code;
        keyBar()->setTenpoName(name);
        if (prst_KensakuTenpo == prst_SiteTenpo) {
            prs_KeyEnabled(5, false);
        } else {
            prs_KeyEnabled(5, true);
            prs_KeyEnabled(4, true);
        }
    } else if (answer == -1) {
        msg(QStringLiteral("11020"));
    }
}

// Only 0, a pick, ends the call-up. After 2 or -1 the hidden screen returns with its entries,
// ready for another search.
void SlipRosterF1::onShowEnd(qint32& RetValue)
{
    if (RetValue == 0) {
        State().pulg_RetValue = 0;
        unloadForm();
        return;
    }
    show();
    raise();
    activateWindow();
}

// close() runs closeEvent before it returns, so the flag is up just for that time and tells it
// that the caller has already set the result.
void SlipRosterF1::unloadForm()
{
    m_unloading = true;
    close();
    m_unloading = false;
}

void SlipRosterF1::closeEvent(QCloseEvent* e)
{
    if (!m_loaded) {
        Platform::Screen::closeEvent(e);
        return;
    }
    // Closed by the user (close box): the call-up ends with 2.
    if (!m_unloading) State().pulg_RetValue = 2;
    m_loaded = false;
    Platform::Screen::closeEvent(e);
    // The search object may be the sender of the event that ends the
    // screen; it goes once that event is done.
    if (Puob_SlipRosterC2) Puob_SlipRosterC2.release()->deleteLater();
    RosterState& s = State();
    // The store master got the connection's plain pointer in Load and therefore goes before
    // PusDBclose. Unload comes last, when both components are gone.
    s.puob_SysMsg.reset();
    s.puob_StoreMst.reset();
    PusDBclose();
    emit Unload();
}

int SlipRosterF1::msg(const QString& code, const QVariant& buttons)
{
    return Messages().MSGDSP(code, buttons, kTitle);
}

} // namespace SlipRosterLib
