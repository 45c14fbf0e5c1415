/*
 * Runs the customer search form of the list printing program: it collects conditions such as
 * birthday, names, phone digits, customer number, frame number and sex, and hands them to a search
 * object that shows the matching list. Construction creates the outside components, builds the
 * fields, then loads the settings that decide the layout and the usable keys. Function keys arrive
 * through keyClick and Enter through fieldEnter, and both can lead to prs_Search. The form hides
 * while the list or the registration form is open, and their end signals bring it back or start a
 * follow-up search. The store held in m_store goes into searches and new registrations alike.
 */
#include "ListPrintF1.h"

#include "ListPrintF2.h"

#include "Ado.h"
#include "ListPrintRead.h"
#include "CaretHome.h"
#include "ChoiceList.h"
#include "ComError.h"
#include "Era.h"
#include "Format.h"
#include "Guard.h"
#include "InputFieldU1.h"
#include "InputMethodOff.h"
#include "KeyCodes.h"
#include "MasterLib.h"
#include "NumericText.h"
#include "Settings.h"
#include "Sjis.h"
#include "SelectOnEntry.h"
#include "SysCommon.h"
#include "TextGate.h"
#include "MasterRecords.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>

#include <algorithm>

namespace ListPrintApp {


namespace {

// What the masked date fields display when nothing is typed. The checks and prs_SetCondition
// compare against these texts to tell an empty field from a half-filled one, so they must stay in
// step with the input masks set in buildControls.
const QString kEmptyMD = QStringLiteral("__月__日");
const QString kEmptyDT = QStringLiteral("__年__月__日");
// Positions are in twips, not pixels. Row r starts at kRowTop + kRowStep * r, so row 3 is at 2640
// + 3 * 707 = 4761.
constexpr int kRowTop = 2640, kRowStep = 707;
constexpr int kLabelLeft = 2400, kLabelWidth = 2600, kFieldLeft = 5100, kRowHeight = 480;
const char* const kCaptions[8] = {" 誕  生  月  日", " 誕  生  日", " ｶﾅ  氏  名", " 漢  字  氏  名",
                                  " 電話番号下４桁", " 顧  客  番  号", " フレーム 品 番", " 性　別"};

// Strips the mask's blanks from a piece of display text: "1_" becomes "1", and "__" becomes empty,
// which the checks treat as a missing part.
QString noPrompt(const QString& s) { return QString(s).remove(u'_'); }

} // namespace

// The order matters: the components need the connection before they are queried, and formLoad
// reads the system parameters and moves and clears fields, so it must follow both the component
// setup and buildControls.
ListPrintF1::ListPrintF1(ListPrintH2& module, QWidget* parent)
    : Platform::Screen(QStringLiteral("ListPrintF1"), 15360, 11520, parent), m(module)
{
    setWindowTitle(kTitle);
    keyBar()->setObjectName(QStringLiteral("FuncKeyBar"));
    setKeyHandlerName(QStringLiteral("FuncKeyBar_KeyClick"));
    m.SinkiFlag = 0;
    // Initialisation: the outside components by name, on the program's
    // connection.
    m.puob_Message = ListPrintH2::CreateObject<SysCommon::SysCommonC1>(QStringLiteral("SysCommon.SysCommonC1"));
    m_search = std::make_unique<ListPrintC1>(m);
    // When the list ends, SinkiFlag decides what comes next: -1, set by prs_NewCustomer, searches
    // for the registered customer, and any other value just shows the form again.
    connect(m_search.get(), &ListPrintC1::ShowEnd, this, [this](int) {
        guard(QStringLiteral("puob_ListPrintC1_ShowEnd"), [this] {
            if (m.SinkiFlag == -1) searchNewCustomer();
            else showAgain();
        });
    });
    m.puob_MStore = ListPrintH2::CreateObject<Outside::MasterLibC2>(QStringLiteral("MasterLib.MasterLibC2"));
    m.puob_SysParm = ListPrintH2::CreateObject<SysCommon::SysCommonC2>(QStringLiteral("SysCommon.SysCommonC2"));
    m.puob_MStore->setConnection(m.cn);
    m.puob_SysParm->setConnection(m.cn);
    m.funcGetSysStatus();
    prs_GetOwnStore();
    buildControls();
    formLoad();
}

ListPrintF1::~ListPrintF1() = default;

std::unique_ptr<ListPrintF1> MakeScreen(ListPrintH2& m)
{
    // The pointer is assigned only after the constructor has finished, so what is returned is
    // either a complete screen or null.
    std::unique_ptr<ListPrintF1> screen;
    Runtime::Guard(QStringLiteral("ListPrintF1"), QStringLiteral("Form_Initialize"),
                   [&] { screen = std::make_unique<ListPrintF1>(m); });
    return screen;
}

void ListPrintF1::buildControls()
{
    Platform::FuncKeyBar* bar = keyBar();
    bar->setGyoumu(kTitle);
    bar->setSyori(QStringLiteral("名簿呼出し"));
    setKeys({{1, QStringLiteral("01 実行")}, {4, QStringLiteral("04 店舗参照")}, {5, QStringLiteral("05 新規顧客")},
             {8, QStringLiteral("08 位置調整")}, {9, QStringLiteral("09 条件消")}, {12, QStringLiteral("12 終了")}});
    // This is only the starting state. formLoad runs later and turns key 3 off, key 4 on or off by
    // site, and key 5 off for some customer divisions.
    enableKeys({1, 4, 5, 8, 9, 12});
    QFont entry(QStringLiteral("IPAGothic"));
    entry.setPointSize(12);
    setFont(entry);

    for (int r = 0; r < 8; ++r) {
        lblItem[r] = place(new QLabel(QString::fromUtf8(kCaptions[r])), this, QStringLiteral("lblItem%1").arg(r),
                           kLabelLeft, kRowTop + kRowStep * r, kLabelWidth, kRowHeight);
        lblItem[r]->setFrameShape(QFrame::Panel);
        lblItem[r]->setAutoFillBackground(true);
        QPalette p = lblItem[r]->palette();
        p.setColor(QPalette::Window, QColor(0x00, 0x80, 0x80));
        p.setColor(QPalette::WindowText, Qt::white);
        lblItem[r]->setPalette(p);
    }
    auto row = [](int r) { return kRowTop + kRowStep * r; };
    txt_CSbCode = place(new QLineEdit, this, QStringLiteral("txt_CSbCode"), kFieldLeft, row(0), 1900, kRowHeight);
    // With this mask the separators stay at fixed places in displayText(), month at 0 and day at
    // 3, even when digits are missing. That is why the checks read displayText() rather than
    // text(), which leaves the blanks out.
    txt_CSbCode->setInputMask(QStringLiteral("99月99日;_"));
    Platform::CaretHomeWhenEmptied(txt_CSbCode);
    cmb_Gengou = place(new Platform::ChoiceList, this, QStringLiteral("cmb_Gengou"), kFieldLeft, row(1), 1300, kRowHeight);
    cmb_Gengou->addItems({QStringLiteral("昭和"), QStringLiteral("平成"), QStringLiteral("令和"), QStringLiteral("大正"),
                          QStringLiteral("明治")});
    txt_CSbDate = place(new QLineEdit, this, QStringLiteral("txt_CSbDate"), kFieldLeft + 1380, row(1), 2500, kRowHeight);
    txt_CSbDate->setInputMask(QStringLiteral("99年99月99日;_"));
    Platform::CaretHomeWhenEmptied(txt_CSbDate);
    // Makes one input field on row r. For a digits field the ime value does not reach setIMEMode,
    // but 3 still switches the input method off on the inner box.
    auto input = [&](const QString& name, int r, int width, int maxLen, int ime, bool digits) {
        auto* f = place(new InputFieldCtl::InputFieldU1, this, name, kFieldLeft, row(r), width, kRowHeight);
        f->setMaxLength(maxLen);
        if (digits) f->setIImeEisuu(InputFieldCtl::InputFieldU1::ImeEisuuDigits);
        else f->setIMEMode(ime);
        if (ime == 3) Platform::SwitchInputMethodOff(f->box());
        f->setFont(entry);
        return f;
    };
    txt_CSkname = input(QStringLiteral("txt_CSkname"), 2, 4200, 24, 6, false);
    txt_CSname = input(QStringLiteral("txt_CSname"), 3, 4200, 24, 4, false);
    txt_CStelCD = input(QStringLiteral("txt_CStelCD"), 4, 1100, 4, 3, true);
    txt_CSno = input(QStringLiteral("txt_CSno"), 5, 2400, 12, 3, true);
    txt_FrameNo = place(new QLineEdit, this, QStringLiteral("txt_FrameNo"), kFieldLeft, row(6), 4200, kRowHeight);
    cmb_Sex = place(new Platform::ChoiceList, this, QStringLiteral("cmb_Sex"), kFieldLeft, row(7), 1500, kRowHeight);
    cmb_Sex->addItems({QStringLiteral("男性"), QStringLiteral("女性")});
    // No selection means that sex is not a condition; prs_SetCondition turns it into 0.
    cmb_Sex->setCurrentIndex(-1);

    // The list order is the default entry order, the era list standing just before the date it
    // belongs to. prs_ItemLayout may renumber some of these afterwards.
    const QList<QWidget*> design = {txt_CSbCode, cmb_Gengou, txt_CSbDate, txt_CSkname, txt_CSname,
                                    txt_CStelCD, txt_CSno, txt_FrameNo, cmb_Sex};
    for (int i = 0; i < design.size(); ++i) setTab(design[i], i);
    // These plain Qt widgets have no KeyDown signal of the kind used below, so their keys are
    // caught in eventFilter. Both routes meet in fieldEnter.
    for (QWidget* w : {static_cast<QWidget*>(txt_CSbCode), static_cast<QWidget*>(cmb_Gengou),
                       static_cast<QWidget*>(txt_CSbDate), static_cast<QWidget*>(txt_FrameNo),
                       static_cast<QWidget*>(cmb_Sex)})
        w->installEventFilter(this);
    // A paste, a drop or an input-method commit into the frame number meets
    // its key rule as typed keys do: cut where typing would stop.
    InputFieldCtl::TextGate::Put(txt_FrameNo, InputFieldCtl::PasteRule::asTyped);
    for (InputFieldCtl::InputFieldU1* f : {txt_CSkname, txt_CSname, txt_CStelCD, txt_CSno})
        on(f, &InputFieldCtl::FieldBase::KeyDown, f->objectName() + QStringLiteral("_KeyDown"),
           [this, f](int& keyCode, int&) {
               if (keyCode == Platform::vkReturn) fieldEnter(f, keyCode);
           });
}

void ListPrintF1::setTab(QWidget* w, int index)
{
    // Records the field's number and rebuilds the whole entry order, so fields can be renumbered
    // one at a time. Fields with equal numbers keep the order in which m_tab lists them.
    m_tab[w] = index;
    QList<QWidget*> order = m_tab.keys();
    std::stable_sort(order.begin(), order.end(), [this](QWidget* a, QWidget* b) { return m_tab[a] < m_tab[b]; });
    setEntryOrder(order);
}

void ListPrintF1::prs_GetOwnStore()
{
    // The address and phone number are optional: a missing row, a null column or a database error
    // leaves the module's present values as they are, and the form still opens.
    try {
        MasterRecords::Rows rs = MasterRecords::StoreAddressAndTel(*m.cn, m.TermCD);
        if (rs.Eof()) return;
        if (!rs.IsNull(QStringLiteral("ADRES3"))) m.StoreAdres3 = rs.Text(QStringLiteral("ADRES3"));
        if (!rs.IsNull(QStringLiteral("TEL_NO"))) m.StoreTel = rs.Text(QStringLiteral("TEL_NO"));
    } catch (const Platform::ComError&) {
    }
}

void ListPrintF1::formLoad()
{
    move(0, 0);
    m.SinkiFlag = 0;
    // The store that searches and registrations start with, until prs_StoreList replaces it.
    m_store = Platform::Settings::Common(QStringLiteral("termcd"));
    // A return of 0 from GetSysParm is taken as success, and only then is NAIYO read; otherwise
    // the own store falls back to "000".
    m_ownStore = m.puob_SysParm->GetSysParm(1110) == 0 ? m.puob_SysParm->NAIYO() : QStringLiteral("000");
    // Only the exact setting "2" gives site kind 2; a missing or different value counts as 1. Kind
    // 2 is what makes gotFocus ask for a store.
    m_siteKind = Platform::Settings::Common(QStringLiteral("area")) == u"2" ? 2 : 1;
    if (m.puob_SysParm->GetSysParm(2060) == 0 && m.puob_SysParm->NAIYO() == u"1") prs_ItemLayout();
    prs_ClearItems();
    // The other-store search reads nothing yet: its key stays off.
    keyBar()->setButtonCaption(3, {});
    enableKey(3, false);
    // Store lookup is offered only when both conditions hold; otherwise the key loses its caption
    // as well as its function.
    if (m.HonSitenKBN == u"0" && m_siteKind == 2) {
        keyBar()->setButtonCaption(4, QStringLiteral("04 店舗参照"));
        enableKey(4, true);
    } else {
        keyBar()->setButtonCaption(4, {});
        enableKey(4, false);
    }
    // A local copy is passed so that the call cannot alter m.TermCD. If the lookup fails,
    // CustomKBN keeps the value it had, and that value still decides key 5.
    QString code = m.TermCD;
    if (m.puob_MStore && m.puob_MStore->GetMSTORE(code) == 0) m.CustomKBN = m.puob_MStore->CUSTOM_KBN();
    if (m.CustomKBN == u"2" || m.CustomKBN == u"4") enableKey(5, false);
}

void ListPrintF1::prs_ItemLayout()
{
    // Each row places the field it names under the next label, in display
    // order; a name this screen does not have is passed over. The fields
    // placed stay usable.
    const QHash<QString, QWidget*> controls = {{QStringLiteral("BIRTH_MMDD"), txt_CSbCode},
                                               {QStringLiteral("BIRTH_YYMMDD"), txt_CSbDate},
                                               {QStringLiteral("KANA_MEI"), txt_CSkname},
                                               {QStringLiteral("KANJ_MEI"), txt_CSname},
                                               {QStringLiteral("TEL_KEY"), txt_CStelCD},
                                               {QStringLiteral("CUSTOM_NO"), txt_CSno}};
    // A database error part way through leaves the rows placed so far where they are and the
    // remaining fields in their built-in positions.
    try {
        ListPrintRead::Rows rs = ListPrintRead::ConditionItems(*m.cn);
        int r = 0, t = 0;
        // r counts label rows and stops at eight, the number of labels; t counts entry positions
        // and can run ahead of r.
        for (; !rs.Eof() && r < 8; rs.MoveNext()) {
            const QString name = rs.Text(QStringLiteral("LABEL_NAME")).trimmed();
            // move() takes pixels, so the twip position is converted first.
            const int top = Platform::TwipsToPixels(kRowTop + kRowStep * r);
            if (QWidget* w = controls.value(name)) {
                // The era list travels with the birth date and takes the entry number just before
                // it. If the date is the second row, r and t are both 1: the era gets 1, the date
                // gets 2, and the next row starts with r = 2 and t = 3.
                if (w == txt_CSbDate) {
                    cmb_Gengou->move(cmb_Gengou->x(), top);
                    setTab(cmb_Gengou, t++);
                }
                lblItem[r]->setText(rs.Text(QStringLiteral("LABEL_CAPTION")));
                w->move(w->x(), top);
                setTab(w, t);
            }
            // Both counters advance even for a name with no field here, so that row keeps its
            // label text and its number goes unused.
            ++r;
            ++t;
        }
    } catch (const Platform::ComError&) {
    }
}

void ListPrintF1::prs_ClearItems()
{
    prs_Clear();
}

// Resets the conditions only: the era returns to the first entry and sex to no selection, while
// the chosen store in m_store stays in force.
void ListPrintF1::prs_Clear()
{
    txt_CSbCode->clear();
    cmb_Gengou->setCurrentIndex(0);
    txt_CSbDate->clear();
    txt_CSkname->setText({});
    txt_CSname->setText({});
    txt_CStelCD->setText({});
    txt_CSno->setText({});
    txt_FrameNo->clear();
    cmb_Sex->setCurrentIndex(-1);
}

void ListPrintF1::keyClick(int key)
{
    switch (key) {
    case 1: prs_Search(); break;
    case 4: prs_StoreList(); break;
    case 5: prs_NewCustomer(); break;
    case 8: prs_Unakite(); break;
    case 9: prs_Clear(); break;
    case 12: close(); break;
    default: break;
    }
}

void ListPrintF1::closeEvent(QCloseEvent* event)
{
    // Drops the registration form and hides the result list along with this window, so neither
    // stays on screen after it. The list may not exist yet, hence the double test.
    m_entry.reset();
    if (m_search && m_search->list()) m_search->list()->hide();
    QWidget::closeEvent(event);
}

int ListPrintF1::prf_BirthMDCheck()
{
    // An empty field passes, since the birthday is an optional condition.
    const QString text = txt_CSbCode->displayText();
    if (text == kEmptyMD) return 0;
    const QString mm = noPrompt(text.left(2)), dd = noPrompt(text.mid(3, 2));
    // 2000 is a leap year, so 29 February is accepted; the year itself is not used in the result.
    const QDate d(2000, mm.toInt(), dd.toInt());
    if (mm.isEmpty() || dd.isEmpty() || !d.isValid()) {
        m.msg(QStringLiteral("21001"));
        return -1;
    }
    // Writes the date back with two digits each: "2_月29日" gives month 2 and day 29, which is
    // valid, and becomes "02月29日".
    txt_CSbCode->setText(QStringLiteral("%1月%2日").arg(d.month(), 2, 10, QLatin1Char('0')).arg(d.day(), 2, 10, QLatin1Char('0')));
    return 0;
}

// Checks the birth date as a year within the selected era. An empty field passes; a missing part,
// an unknown era or a date FromEra rejects shows the message and returns -1.
int ListPrintF1::prf_BirthDTCheck()
{
    const QString text = txt_CSbDate->displayText();
    if (text == kEmptyDT) return 0;
    const QString yy = noPrompt(text.left(2)), mm = noPrompt(text.mid(3, 2)), dd = noPrompt(text.mid(6, 2));
    const auto era = Common::FindEra(cmb_Gengou->currentText());
    std::optional<QDate> d;
    if (era && !yy.isEmpty() && !mm.isEmpty() && !dd.isEmpty())
        d = Common::FromEra(*era, yy.toInt(), mm.toInt(), dd.toInt(), Common::EraYears::WithinEra);
    if (!d) {
        m.msg(QStringLiteral("21001"));
        return -1;
    }
    // The era year is written back, not the western one: "5_年1_月3_日" becomes "05年01月03日".
    txt_CSbDate->setText(QStringLiteral("%1年%2月%3日")
                             .arg(yy.toInt(), 2, 10, QLatin1Char('0'))
                             .arg(mm.toInt(), 2, 10, QLatin1Char('0'))
                             .arg(dd.toInt(), 2, 10, QLatin1Char('0')));
    return 0;
}

// Builds the conditions from the fields without showing messages: a date that does not convert is
// simply left unset. prs_Search therefore runs both date checks before calling this.
SearchConditions ListPrintF1::prs_SetCondition(const QString& store, const QString& otherStore, bool other) const
{
    SearchConditions c;
    c.Menu = 0;
    c.Proc = 2;
    const QString md = txt_CSbCode->displayText();
    if (md != kEmptyMD) {
        const QDate d(2000, noPrompt(md.left(2)).toInt(), noPrompt(md.mid(3, 2)).toInt());
        if (d.isValid()) c.BirthMD = d.toString(QStringLiteral("MMdd"));
    }
    const QString dt = txt_CSbDate->displayText();
    if (dt != kEmptyDT) {
        const auto era = Common::FindEra(cmb_Gengou->currentText());
        if (era) {
            const auto d = Common::FromEra(*era, noPrompt(dt.left(2)).toInt(), noPrompt(dt.mid(3, 2)).toInt(),
                                           noPrompt(dt.mid(6, 2)).toInt(), Common::EraYears::WithinEra);
            // The search gets a western date: year 5 of 昭和, 3 January, becomes "1930/01/03".
            if (d) c.BirthDT = d->toString(QStringLiteral("yyyy/MM/dd"));
        }
    }
    c.KanaMei = txt_CSkname->Text().trimmed();
    c.KanjMei = txt_CSname->Text().trimmed();
    c.CstmMei.clear();
    c.TelKey = txt_CStelCD->Text();
    c.CstmNo = txt_CSno->Text();
    c.Tenpo = store;
    c.TaTenpo = otherStore;
    c.TaTenSrc = other;
    c.FrameNo = txt_FrameNo->text().trimmed();
    // 0 stands for no choice, 1 for 男性 and 2 for 女性; prs_SetCustomer applies the reverse when it
    // fills the field.
    c.Sex = cmb_Sex->currentIndex() < 0 ? 0 : cmb_Sex->currentIndex() + 1;
    return c;
}

void ListPrintF1::prs_Search()
{
    // A call that arrives while a search is still in progress is dropped.
    if (m_searching) return;
    m_searching = true;
    // Clears the flag on each way out, including the early returns after a failed check and an
    // exception; a flag left set would block later searches.
    struct Done {
        bool& b;
        ~Done() { b = false; }
    } done{m_searching};
    if (prf_BirthMDCheck() != 0) {
        focusOn(txt_CSbCode);
        return;
    }
    if (prf_BirthDTCheck() != 0) {
        focusOn(txt_CSbDate);
        return;
    }
    // The conditions have to be in place before Show runs. A ShowRetValue of 0 means the list
    // opened, so this form hides until ShowEnd brings it back.
    m_search->setConditions(prs_SetCondition(m_store, {}, false));
    m_search->Show();
    if (m_search->ShowRetValue() == 0) hide();
}

// Lets the user pick the store to search. 0 means one was picked, -1 shows a message, and any
// other result changes nothing.
void ListPrintF1::prs_StoreList()
{
    if (!m.puob_MStore) return;
    const int ret = m.puob_MStore->GetMSTORE_List();
    if (ret == 0) {
        // Code and name are taken out first because the head office lookup below calls GetMSTORE
        // on the same object.
        QString code = m.puob_MStore->STORE_CD();
        QString name = m.puob_MStore->STORE_NM();
        const QString kbn = m.puob_MStore->CUSTOM_KBN().trimmed();
        // For divisions 3 and 4 the head office's code replaces the picked store. With no head
        // office code the picked store stays, and if only the name lookup fails, the picked
        // store's name is displayed with the head office's code.
        if (Common::IsNumeric(kbn) && (kbn.toInt() == 3 || kbn.toInt() == 4)) {
            const QString honbu = prf_GetHonbuCD(code);
            if (!honbu.isEmpty()) {
                code = honbu;
                QString c = honbu;
                if (m.puob_MStore->GetMSTORE(c) == 0) name = m.puob_MStore->STORE_NM();
            }
        }
        m_store = code;
        keyBar()->setSyori(name);
        // Stops gotFocus from asking for a store again.
        m_storeChosen = true;
        if (code != m_ownStore) enableKey(4, true);
    } else if (ret == -1)
        m.msg(QStringLiteral("11020"));
}

QString ListPrintF1::prf_GetHonbuCD(const QString& store)
{
    try {
        return ListPrintRead::HeadOfficeCode(*m.cn, store);
    } catch (const Platform::ComError& e) {
        // The error is reported here, and the empty result makes prs_StoreList keep the store that
        // was picked.
        m.puob_Message->setErrObject(e);
        m.puob_Message->DBERRDSP(QStringLiteral("21604"), m.cn->errors());
        return {};
    }
}

void ListPrintF1::gotFocus(QWidget* field)
{
    const bool condition = field == txt_CSbCode || field == cmb_Gengou || field == txt_CSbDate ||
                           field == txt_CSkname || field == txt_CSname || field == txt_CStelCD || field == txt_CSno;
    // At a kind 2 site, entering a condition field before a store is chosen opens the store list.
    // m_prompting keeps focus changes during that list from opening a second one, and isVisible()
    // holds the prompt back until the form is shown. If no store is picked, the next condition
    // field entered asks again.
    if (condition && m_siteKind == 2 && !m_storeChosen && !m_prompting && isVisible()) {
        m_prompting = true;
        keyBar()->setSyori(QStringLiteral("店舗未選択"));
        prs_StoreList();
        enableKey(4, true);
        m_prompting = false;
    }
    // Entering the name field also completes a customer number typed earlier, so the number is
    // padded even when it was left without Enter.
    if (field == txt_CSbCode || field == txt_CSbDate) Platform::SelectOnEntry(static_cast<QLineEdit*>(field));
    else if (field == txt_CSname) prs_CustNoFormat();
}

void ListPrintF1::prs_NewCustomer()
{
    // An earlier registration is destroyed before a new one is made, which also drops its signal
    // connection.
    m_entry.reset();
    if (!m.makeRegistration) return;
    m_entry = m.makeRegistration();
    connect(m_entry.get(), &RegistrationLink::ShowFormEnd, this, [this](int ret) {
        guard(QStringLiteral("puob_CustEntryC1_ShowFormEnd"), [&] {
            // Only a registration that ended with 1 and reports an update leads to a search;
            // otherwise the form just returns.
            if (ret == 1 && m_entry && m_entry->UPDATE_FLG() == 1) searchNewCustomer();
            else showAgain();
        });
    });
    // Set before ShowForm, so the flag already holds for whatever happens while the form opens.
    m.SinkiFlag = -1;
    m_entry->setKakusyuShiryo(-1);
    const bool opened = m_entry->ShowForm(m_store, QStringLiteral("0"), kbn_Sinki, emMeiboYobi, {});
    // Kept as a fallback: prs_SetCustomer prefers the key the registration holds later, if that is
    // not 0.
    m_newKey = Common::CustomerKey::fromDouble(m_entry->UNIQUE_KEY());
    if (opened) hide();
    else m.SinkiFlag = 0;   // no form: nothing would bring the screen back
}

void ListPrintF1::showAgain()
{
    show();
    activateWindow();
}

void ListPrintF1::searchNewCustomer()
{
    // The order counts: the customer's data fills the fields, prs_Search reads its conditions from
    // them, and only then are they cleared for the next entry.
    prs_SetCustomer();
    prs_Search();
    prs_Clear();
    // A follow-up search that opened no list brings the screen back.
    if (m_search->ShowRetValue() != 0) showAgain();
}

void ListPrintF1::prs_SetCustomer()
{
    // The registration gives its customer's key as a Double.
    Common::CustomerKey key = m_newKey;
    if (m_entry && m_entry->UNIQUE_KEY() != 0) key = Common::CustomerKey::fromDouble(m_entry->UNIQUE_KEY());
    ListPrintRead::Rows rs = ListPrintRead::CustomerFields(*m.cn, key);
    // With no row for the key the fields stay as they are; a null column likewise leaves its own
    // field untouched.
    if (rs.Eof()) return;
    auto put = [&](const char* column, InputFieldCtl::InputFieldU1* f) {
        if (!rs.IsNull(QLatin1String(column))) f->setText(rs.Text(QLatin1String(column)));
    };
    put("CUBS_KANA_MEI", txt_CSkname);
    put("CUBS_CUSTOM_MEI", txt_CSname);
    put("CUBS_TELKEY", txt_CStelCD);
    put("CUBS_CUSTOMER_NO", txt_CSno);
    const QString sex = rs.Text(QStringLiteral("CUBS_SEX"));
    // The stored value is one higher than the list index: 1 selects 男性, 2 selects 女性, and 0 gives
    // -1, no selection.
    if (Common::IsNumeric(sex)) cmb_Sex->setCurrentIndex(sex.toInt() - 1);
}

void ListPrintF1::prs_Unakite()
{
    // A path set in the module takes precedence over the program's own directory.
    const QString path = m.UnakitePath.isEmpty()
                             ? QCoreApplication::applicationDirPath() + QStringLiteral("/UnakiteApp")
                             : m.UnakitePath;
    if (!QFileInfo::exists(path)) {
        m.msg(QStringLiteral("10008"), {}, keyBar()->gyoumu() + QStringLiteral("(UnakiteApp.EXE)"));
        return;
    }
    // Started detached, so the position adjustment program runs on independently of this one.
    QProcess::startDetached(path, {});
}

// Pads a customer number to its full form; empty or non-numeric text is left alone. With
// ManageCustNo 2, "123" becomes "000000000123". Otherwise up to 9 digits are put behind the
// terminal's store code, so "123" becomes TermCD followed by "000000123", while 10 or 11 digits
// are only zero-filled to 12. A 12-digit number fits neither of those cases and stays unchanged.
void ListPrintF1::prs_CustNoFormat()
{
    const QString t = txt_CSno->Text();
    if (t.isEmpty() || !Common::IsNumeric(t)) return;
    const qint64 n = t.toLongLong();
    if (m.ManageCustNo == 2) txt_CSno->setText(Common::FormatInteger(n, QStringLiteral("000000000000")));
    else if (t.size() >= 1 && t.size() <= 9)
        txt_CSno->setText(m.TermCD + Common::FormatInteger(n, QStringLiteral("000000000")));
    else if (t.size() == 10 || t.size() == 11)
        txt_CSno->setText(Common::FormatInteger(n, QStringLiteral("000000000000")));
}

// Called in pairs around a search: false remembers each field's enabled state and disables it,
// true puts the states back. A field that was already disabled therefore stays so afterwards. The
// frame number and sex are not covered.
void ListPrintF1::prs_FieldsLock(bool restore)
{
    const QList<QWidget*> fields = {txt_CSbCode, txt_CSbDate, txt_CSkname, txt_CSname, txt_CSno, txt_CStelCD, cmb_Gengou};
    if (!restore) {
        // Taken before the loop, because a widget loses the focus when it is disabled.
        m_lockedFocus = activeControl();
        for (QWidget* w : fields) {
            m_lockedStates[w] = w->isEnabled();
            w->setEnabled(false);
        }
    } else {
        for (QWidget* w : fields) w->setEnabled(m_lockedStates.value(w, true));
        if (m_lockedFocus) focusOn(m_lockedFocus);
    }
}

// Decides what Enter does in each field. Setting keyCode to 0 marks the key as used. Sex always
// searches; era, customer number and frame number always move on; the others search only when they
// are last in the entry order, which prs_ItemLayout can change.
void ListPrintF1::fieldEnter(QWidget* w, int& keyCode)
{
    if (w == cmb_Sex) {
        keyCode = 0;
        prs_Search();
    } else if (w == txt_CSname) {
        keyCode = 0;
        if (isLast(w)) prs_Search();
        else nextControl();
    } else if (w == txt_CSbCode) {
        keyCode = 0;
        // A wrong date keeps the user in the field with its text selected, ready to be overtyped.
        if (prf_BirthMDCheck() != 0) txt_CSbCode->selectAll();
        else if (isLast(w)) prs_Search();
        else nextControl();
    } else if (w == cmb_Gengou) {
        keyCode = 0;
        nextControl();
    } else if (w == txt_CSbDate) {
        keyCode = 0;
        if (prf_BirthDTCheck() != 0) txt_CSbDate->selectAll();
        else if (isLast(w)) {
            // The condition fields stay disabled for as long as prs_Search runs, then get their
            // states and the focus back.
            prs_FieldsLock(false);
            prs_Search();
            prs_FieldsLock(true);
        } else
            nextControl();
    } else if (w == txt_CSkname || w == txt_CStelCD) {
        keyCode = 0;
        if (isLast(w)) {
            prs_FieldsLock(false);
            prs_Search();
            prs_FieldsLock(true);
        } else
            nextControl();
    } else if (w == txt_CSno) {
        keyCode = 0;
        // Padded before moving on, so the search sees the full number.
        if (!txt_CSno->Text().isEmpty()) prs_CustNoFormat();
        nextControl();
    } else if (w == txt_FrameNo) {
        keyCode = 0;
        nextControl();
    }
}

bool ListPrintF1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return Platform::Screen::eventFilter(watched, event);
    auto* k = static_cast<QKeyEvent*>(event);
    auto* w = qobject_cast<QWidget*>(watched);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        // fieldEnter wants a key code it can change, but the result is not needed here: Enter is
        // swallowed in either case by returning true.
        int code = Platform::vkReturn;
        guard(w->objectName() + QStringLiteral("_KeyDown"), [&] { fieldEnter(w, code); });
        return true;
    }
    // The list has no blank entry, so Delete is the way to take the sex condition back.
    if (w == cmb_Sex && k->key() == Qt::Key_Delete) {
        cmb_Sex->setCurrentIndex(-1);
        return true;
    }
    if (w == txt_FrameNo && !k->text().isEmpty() && k->key() != Qt::Key_Escape && k->key() != Qt::Key_Backspace &&
        k->text().at(0).isPrint()) {
        // 24 Shift-JIS bytes at most, unless typing replaces a selection.
        if (Common::LenB(txt_FrameNo->text()) - Common::LenB(txt_FrameNo->selectedText()) >= 24) return true;
    }
    return Platform::Screen::eventFilter(watched, event);
}

} // namespace ListPrintApp
