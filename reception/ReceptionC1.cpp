/*
 * Opens the reception screen and fills it for the job a caller names by menu and mode. Show copies
 * its arguments into m_module, builds the ReceptionF1 that works on that same m_module, blanks it
 * through PrsFormInit, connects, and only then lets PrsFormEdit fill it from the customer or the
 * reception. The form and its staff fields borrow m_module's connection, so they are pointed at it
 * after a connect and destroyed before it closes. The form's Unloaded signal is passed on as
 * ShowEnd; a Show that fails drops the form, which callers see as a null form().
 */
#include "ReceptionC1.h"

#include "MasterCtlU4.h"
#include "ReceptionC2.h"
#include "ReceptionF1.h"
#include "ReceptionRecords.h"
#include "ReceptionRows.h"

#include "Ado.h"
#include "Cuprite.h"
#include "CustomerLinks.h"
#include "ComError.h"
#include "Era.h"
#include "InputFieldU3.h"
#include "MousePointer.h"
#include "NumericText.h"
#include "OwnConnection.h"
#include "Settings.h"
#include "SysCommon.h"
#include "Trim.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>

namespace ReceptionLib {

namespace {

QString todayText() { return QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")); }
QString nowText() { return QTime::currentTime().toString(QStringLiteral("hh:mm")); }

// Brings a database value to yyyy/MM/dd: a null gives an empty string, a QDateTime loses its time,
// and text is parsed and rewritten. Text that does not parse comes back trimmed, so a date field
// still shows what the row holds, while a birth date, which is parsed once more, counts as none.
QString dateText(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date().toString(QStringLiteral("yyyy/MM/dd"));
    const auto d = Common::ParseDateText(v.toString().trimmed());
    return d ? d->toString(QStringLiteral("yyyy/MM/dd")) : v.toString().trimmed();
}

} // namespace

double CustomerOfReception(const QString& stInqno)
{
    try {
        // ShowFromCommandLine calls this before Show has connected, so the look-up uses a
        // connection of its own, which the unique_ptr releases on return. A standard exception
        // ends in 0, the same answer as for no customer.
        std::unique_ptr<Ado::Connection> cn = Runtime::NewConnection();
        cn->Open(Platform::Settings::Common(QStringLiteral("DBPARMC")));
        return ReceptionRecords::ReadCustomerOf(*cn, stInqno).toDouble();
    } catch (const std::exception&) {
        return 0;
    }
}

StartResult ShowFromCommandLine(ReceptionC1& reception, const QStringList& args, const QString& shop)
{
    if (args.isEmpty() || args.size() > 2)
        return StartResult::wrongArguments;
    bool ok = false;
    const int menu = args.at(0).toInt(&ok);
    if (!ok || (menu != menuReserve && menu != menuVisit && menu != menuReserveVisit && menu != menuVisit5))
        return StartResult::wrongArguments;
    int mode = modeVisitor;
    double unique = 0;
    QString inqNo;
    if (args.size() == 2) {
        const QString given = args.at(1).trimmed();
        if (menu == menuReserveVisit) {
            mode = modeToVisit;
            inqNo = given;
            // The visit is the reservation's customer's, as a calling
            // program that knows the reservation hands it over.
            unique = CustomerOfReception(inqNo);
        } else {
            mode = modeCustomer;
            // ok is used a second time, now for the key. Zero and negative keys are refused
            // because 0 stands for no customer in doUnique.
            unique = given.toDouble(&ok);
            if (!ok || unique <= 0)
                return StartResult::wrongArguments;
        }
    }
    bool honbu = false;
    QString otherShop;
    reception.Show(menu, shop, unique, mode, inqNo, honbu, otherShop);
    return reception.form() ? StartResult::shown : StartResult::notShown;
}

ReceptionC1::ReceptionC1(ReceptionParts parts, QObject* parent) : QObject(parent), m_parts(std::move(parts)) {}

ReceptionC1::~ReceptionC1()
{
    // The form goes first: it refers to m_module, and its staff fields hold the bare connection
    // pointer that prs_DBclose gives up.
    m_form.reset();
    m_module.prs_DBclose();
}

// Runs in a fixed order: module state, form, blank preparation, connection, filling, display. A
// standard exception that reaches the catch below removes the form, closes the connection and
// shows a box.
void ReceptionC1::Show(int inMenu, const QString& stTenpo, double doUnique, int inMode, const QString& stInqno,
                       bool& boHonbuSrc, QString& stTaTenpo)
{
    std::optional<Platform::Hourglass> hourglass(std::in_place);
    QApplication::processEvents();
    try {
        m_module.issuedNo.clear();
        m_module.inMenu = inMenu;
        m_module.stTenpo = stTenpo;
        m_module.doUnique = doUnique;
        m_module.inMode = inMode;
        m_module.stInqno = stInqno;
        m_module.boHonbuSrc = boHonbuSrc;
        m_module.stTaTenpo = stTaTenpo;
        // Reservations are saved without the 31206 question that key 1 otherwise asks.
        m_module.noConfirm = inMenu == menuReserve;

        m_form = std::make_unique<ReceptionF1>(m_module, m_parts);
        connect(m_form.get(), &ReceptionF1::Unloaded, this, [this] {
            int ret = 0;
            emit ShowEnd(ret);
        });
        // The screen is prepared before any connection: its contact classes
        // come from the free-item definitions on their own connection.
        PrsFormInit();
        int connected = -1;
        // With boHonbuSrc set, the data is read over connection kind 2 for the shop stTaTenpo;
        // then that connection is closed and kind 1 is opened for the work that follows. The staff
        // fields are pointed twice, since their first pointer is of no use after the close.
        if (boHonbuSrc) {
            connected = m_module.PufDBconnect(2);
            if (connected == 0) {
                staffOnLibraryConnection();
                PrsFormEdit(stTaTenpo);
                m_module.prs_DBclose();
                connected = m_module.PufDBconnect(1);
                // The screen works on the shop database from here on.
                staffOnLibraryConnection();
            }
        } else {
            connected = m_module.PufDBconnect(1);
            if (connected == 0) {
                // This has to precede PrsFormEdit, whose CodeRefresh looks a staff name up at
                // once; without a connection CheckCode would clear the name and find none.
                staffOnLibraryConnection();
                PrsFormEdit(stTenpo);
            }
        }
        if (connected != 0) {
            m_form.reset();
            return;
        }
        hourglass.reset();
        m_form->show();
    } catch (const std::exception& e) {
        m_form.reset();
        m_module.prs_DBclose();
        ShowErrorBox(e, QStringLiteral("ReceptionC1.Show"));
    }
}

// The fields keep a bare pointer, so a call is due whenever m_module gets a new connection; the
// form's constructor ran before the connect and could hand over only what was there then.
void ReceptionC1::staffOnLibraryConnection()
{
    for (MasterCtlU4* s : {m_form->txtYTanto, m_form->txtTanto})
        s->setConnection(m_module.cn.get());
}

// Blanks the screen and fits it to the menu. Which date group it disables matters beyond the look:
// ReceptionF1 tests the enabled state to decide which group Enter leads to and which date, time
// and staff code a save checks.
void ReceptionC1::PrsFormInit()
{
    ReceptionF1& f = *m_form;
    PrfSetCntCls();
    static const QHash<int, QString> captions = {{1, QStringLiteral("予約登録")},
                                                 {2, QStringLiteral("来店登録")},
                                                 {4, QStringLiteral("予約来店登録")},
                                                 {5, QStringLiteral("来店登録")}};
    const int menu = m_module.inMenu;
    if (captions.contains(menu)) {
        f.setWindowTitle(captions[menu]);
        f.keyBar()->setGyoumu(captions[menu]);
        // The keys that show or issue a slip are off for a reservation and on for the three visit
        // menus.
        for (int k : {2, 3, 7, 8, 9})
            f.enableKey(k, menu != menuReserve);
    }
    f.lbl_DenpyoNo->clear();
    f.lblCustom->clear();
    f.txtKana->clear();
    f.txtName->clear();
    f.cmbGengo->setCurrentIndex(0);
    f.setBirthText(ReceptionF1::EmptyBirth());
    f.lblAge->clear();
    for (QLineEdit* e : {f.txtTel, f.txtKeitai, f.txtCntTel, f.txtCntRmks, f.txtYoteiTM, f.txtRaitenTM, f.txtRemarks})
        e->clear();
    f.txtYoteiDT->setText(QString());
    f.txtRaitenDT->setText(QString());
    f.txtYTanto->setCD_Text(QString());
    f.txtTanto->setCD_Text(QString());

    auto grey = [](QList<QLabel*> captions, QList<QWidget*> fields) {
        for (QWidget* w : fields)
            w->setEnabled(false);
        for (QLabel* l : captions)
            l->setStyleSheet(QStringLiteral("color: #808080;"));
    };
    if (menu == menuReserve)
        grey(f.raitenCaptions, {f.txtRaitenDT, f.txtRaitenTM, f.txtTanto});
    else if (menu == menuVisit || menu == menuReserveVisit || menu == menuVisit5)
        grey(f.yoteiCaptions, {f.txtYoteiDT, f.txtYoteiTM, f.txtYTanto});
}

// Without a contactClasses part, or when it reports failure, the list stays empty as it was built.
// Each entry carries its class code as item data, which values() saves and PrsSetReception
// searches.
void ReceptionC1::PrfSetCntCls()
{
    if (!m_parts.contactClasses)
        return;
    QList<ContactClass> entries;
    int defaultCode = 0;
    if (!m_parts.contactClasses(entries, defaultCode))
        return;
    QComboBox* list = m_form->cmbCntCls;
    list->clear();
    // The entry of the default code is selected, else none: the list would
    // otherwise show its first entry, and a reception saved without a look
    // at it would store that class instead of none (0).
    int selected = -1;
    for (const ContactClass& c : entries) {
        list->addItem(c.name, c.code);
        if (c.code == defaultCode)
            selected = list->count() - 1;
    }
    list->setCurrentIndex(selected);
}

// Fills the fields by mode, then settles the slip number. An exception stops the filling where it
// stands, shows message 10005 and returns normally, so Show goes on and the screen opens with what
// was filled so far.
void ReceptionC1::PrsFormEdit(const QString& shop)
{
    ReceptionF1& f = *m_form;
    const int menu = m_module.inMenu;
    try {
        switch (m_module.inMode) {
        case modeVisitor:
        case modeCustomer:
            if (menu == menuReserve || menu == menuVisit) {
                if (m_module.inMode == modeCustomer)
                    PrsSetCustomer(shop);
                if (menu == menuReserve) {
                    f.txtYoteiDT->setText(todayText());
                    f.txtYoteiTM->setText(nowText());
                } else {
                    f.txtRaitenDT->setText(todayText());
                    f.txtRaitenTM->setText(nowText());
                }
            }
            break;
        case modeChange:
        case modeToVisit:
            PrsSetReception();
            break;
        default:
            break;
        }
        if (menu == menuReserve || (m_module.inMode != modeChange && m_module.inMode != modeToVisit)) {
            f.lbl_DenpyoNo->setVisible(false);
        } else {
            // A change under a visit menu shows the number the reception has. A reservation
            // becoming a visit gets a new one, which is only a forecast: the save numbers again
            // and shows message 20055 if the two differ.
            if (Common::IsNumeric(m_module.stInqno) && menu != menuReserveVisit) {
                f.lbl_DenpyoNo->setText(m_module.stInqno);
            } else {
                // The number the visit will be given, from the numbering
                // component made by its name; none read leaves the label
                // empty.
                RegisterCuprite();
                const std::shared_ptr<Outside::CupriteC1> numbers =
                    CreateObject<Outside::CupriteC1>(Outside::kCupriteC1);
                numbers->Tenpo = m_module.stTenpo;
                numbers->DBCon = m_module.cn.get();
                if (numbers->GetINQ(1) == 0) {
                    f.lbl_DenpyoNo->setText(numbers->INQ_CODE);
                    m_module.issuedNo = numbers->INQ_CODE;
                }
            }
            f.lbl_DenpyoNo->setVisible(true);
        }
    } catch (const std::exception&) {
        // A message service that cannot be made raises on to Show.
        CreateObject<SysCommon::SysCommonC1>(kSysCommonC1)
            ->MSGDSP(QStringLiteral("10005"), {}, QStringLiteral("ReceptionC1.PrsFormEdit"));
    }
}

// An invalid date resets era and mask. A valid one is written in the exact form of the mask, two
// digits each: era year 2, month 4, day 1 gives 02年04月01日.
void ReceptionC1::showBirth(const QDate& birth)
{
    ReceptionF1& f = *m_form;
    if (!birth.isValid()) {
        f.cmbGengo->setCurrentIndex(0);
        f.setBirthText(ReceptionF1::EmptyBirth());
        return;
    }
    f.cmbGengo->setCurrentText(Common::EraName(birth));
    f.setBirthText(QStringLiteral("%1年%2月%3日")
                       .arg(Common::EraYear(birth), 2, 10, QLatin1Char('0'))
                       .arg(birth.month(), 2, 10, QLatin1Char('0'))
                       .arg(birth.day(), 2, 10, QLatin1Char('0')));
    f.lblAge->setText(QString::number(AgeOn(birth, QDate::currentDate())) + QStringLiteral("才"));
}

void ReceptionC1::PrsSetCustomer(const QString& shop)
{
    ReceptionF1& f = *m_form;
    ReceptionC2 reader(m_module.cn.get());
    if (reader.PufGetCBASE(shop, m_module.doUnique) != 0)
        return;
    f.lblCustom->setText(reader.CUSTOMER_NO());
    f.txtKana->setText(reader.KANA_MEI());
    f.txtName->setText(reader.CUSTOM_MEI());
    // SEX 1 and 2 are list positions 0 and 1; another value leaves the list as it stands.
    if (reader.SEX() == 1 || reader.SEX() == 2)
        f.cmbSex->setCurrentIndex(reader.SEX() - 1);
    f.txtTel->setText(reader.HOME_TEL());
    f.txtCntTel->setText(reader.CONNECT_TEL());
    f.txtKeitai->setText(reader.CARRY_TEL());
    if (Common::Trim(reader.CONNECT_TEL()).size() > 3) {
        f.cmbCntCls->setVisible(true);
        // Class 0 (none stored) selects no entry, so the item's default
        // gives way and the reception keeps the customer's "none".
        const int kbn = reader.CONNECT_KBN().toInt();
        // The class is taken as a position counted from 1: class 3 selects index 2, and a class
        // past the end of the list is skipped.
        if (kbn >= 0 && kbn <= f.cmbCntCls->count())
            f.cmbCntCls->setCurrentIndex(kbn - 1);
        f.txtCntRmks->setText(reader.CONNECT_CMT());
    }
    const QString birth = dateText(reader.BIRTH_DT());
    const auto d = Common::ParseDateText(birth);
    showBirth(birth.isEmpty() || !d ? QDate() : *d);
}

void ReceptionC1::PrsSetReception()
{
    ReceptionF1& f = *m_form;
    // The reception is read through the reception-record component made by
    // its name, on the library's connection; a number it does not read
    // leaves the fields empty.
    Outside::RegisterCustomerLinks();
    const std::shared_ptr<Outside::BorniteC1> records = CreateObject<Outside::BorniteC1>(Outside::kBorniteC1);
    records->DBCon = m_module.cn.get();
    if (records->GetRcIF(m_module.stInqno) != 0)
        return;
    const Outside::BorniteC1& r = *records;
    f.lblCustom->setText(r.Cm_Unique == 0 ? QString() : r.CustomNo);
    f.txtKana->setText(r.Kname);
    f.txtName->setText(r.Name);
    f.txtTel->setText(r.Tel);
    f.txtKeitai->setText(r.CARRY_TEL);
    f.txtCntTel->setText(r.CONNECT_TEL);
    // Here the class is found by its stored code, not by its position; a code that is not in the
    // list leaves the default selected.
    const int at = f.cmbCntCls->findData(r.Connect_Cls);
    if (at >= 0)
        f.cmbCntCls->setCurrentIndex(at);
    f.txtCntRmks->setText(r.Connect_Rmks);
    if (r.SEX == 1 || r.SEX == 2)
        f.cmbSex->setCurrentIndex(r.SEX - 1);
    const QString birth = dateText(r.BirthDay);
    const auto bd = Common::ParseDateText(birth);
    showBirth(birth.isEmpty() || !bd ? QDate() : *bd);

    const QString rsvDt = dateText(r.Rsv_Dt);
    // For a reservation, date and time come as a pair: a row without a planned date gets today and
    // the present time, whatever time it stores.
    if (m_module.inMenu == menuReserve) {
        f.txtYoteiDT->setText(rsvDt.isEmpty() ? todayText() : rsvDt);
        f.txtYoteiTM->setText(rsvDt.isEmpty() ? nowText() : r.Rsv_Time);
        f.txtYTanto->setCD_Text(r.Rsv_Clark);
    } else {
        f.txtYoteiDT->setText(rsvDt);
        f.txtYoteiTM->setText(rsvDt.isEmpty() ? QString() : r.Rsv_Time);
        f.txtYTanto->setCD_Text(r.Rsv_Clark);
        const QString come = dateText(r.Come_Date);
        // Without a stored visit date the visit group starts at today and now, and the staff field
        // stays blank for the clerk.
        if (!come.isEmpty()) {
            f.txtRaitenDT->setText(come);
            f.txtRaitenTM->setText(r.Come_Time);
            f.txtTanto->setCD_Text(r.Recept_Clark);
            f.txtTanto->CodeRefresh();
        } else {
            f.txtRaitenDT->setText(todayText());
            f.txtRaitenTM->setText(nowText());
        }
    }
    f.txtRemarks->setText(r.Remarks);
}

} // namespace ReceptionLib
