/*
 * Runs a visit slip from its parameters to its outcome, leaving the examination block and the
 * printed detail to the derived slips. The start opens the slip's own connection and selects a
 * reception row or a customer reader; each fetch then fills the named cells, and the end closes
 * everything and sets the result code. Failures travel as flags rather than exceptions: a failed
 * start prints nothing, while a failed connection or a missing reception still gives one cleared
 * slip. Examination reads share one set of work rows, so only the latest statement's rows are
 * readable.
 */
#include "VisitSlipReport.h"

#include "VisitSlipH1.h"
#include "VisitSlipR3.h"

#include "Clock.h"
#include "ComError.h"
#include "Conversions.h"
#include "CustLookupC1.h"
#include "CreateNamed.h"
#include "Factory.h"
#include "Format.h"
#include "MasterLib.h"
#include "MessageService.h"
#include "Settings.h"
#include "ShopDatabase.h"
#include "SysCommon.h"
#include "Trim.h"

using namespace Platform::Reports;

namespace VisitSlipLib {

namespace {

// The object is asked for by name on every call, so a caller that records an error and then
// displays it must keep this pointer for both steps, as prf_init_dborec does.
std::shared_ptr<SysCommon::SysCommonC1> Sys()
{
    return Outside::CreateNamed<SysCommon::SysCommonC1>(QStringLiteral("SysCommon.SysCommonC1"));
}

// Accepts only the ASCII digits 0 to 9; full-width digits, signs and spaces are refused. An empty
// text is not a number here, so callers that allow one test for it first.
bool AllDigits(const QString& s)
{
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

QString PhoneTemplate() { return QStringLiteral("      -      -"); }

// A null or unset value becomes an empty text and other values lose their outer blanks, so callers
// can test for blank without looking at the variant again.
QString TextOf(const QVariant& v) { return v.isValid() && !v.isNull() ? Common::Trim(v.toString()) : QString(); }

// The captions also identify the tools: ToolbarClick compares the clicked caption with these
// constants, so the toolbar and the handler must use the same text.
const QString kCloseTool = QStringLiteral("終了(&C)");
const QString kPrintTool = QStringLiteral("印刷(&P)...");

} // namespace

// The cells are not cleared here, because DataCells is pure virtual and cannot be called while the
// base is being constructed. The derived slip calls prs_FieldClear once its layout exists.
VisitSlipReport::VisitSlipReport(const QString& objectName) : m_objectName(objectName)
{
    Name = objectName;
}

VisitSlipReport::~VisitSlipReport() = default;

void VisitSlipReport::prs_FieldClear()
{
    // Every data cell starts empty, so that a cell no step writes prints
    // empty. The barcode starts as the number 0: a slip that fails before
    // its barcode is written prints that 0.
    for (const QString& n : DataCells()) (*this)[n].Text.clear();
    (*this)[QStringLiteral("Fld_INQ_NO")].Text = QString::number(0);
    m_printRTNG = 0;
}

void VisitSlipReport::SetText(const QString& name, const QString& text) { (*this)[name].Text = text; }
QString VisitSlipReport::Text(const QString& name) const { return (*this)[name].Text; }
void VisitSlipReport::SetVisible(const QString& name, bool visible) { (*this)[name].Visible = visible; }

Common::CustomerKey VisitSlipReport::CustomerKey() const { return Common::CustomerKey::fromDouble(m_p.UserUQKeyL); }

void VisitSlipReport::Message(const QString& code, const QString& source, bool buttons0)
{
    // The second argument is either an explicit 0 or an unset variant, which stays distinguishable
    // from 0 for the message service.
    Sys()->MSGDSP(code, buttons0 ? QVariant(0) : QVariant(), source);
}

// The result refers to the one m_work member, so the next call replaces the rows under any
// reference still held. Read what is needed before opening another statement.
VisitSlipRead::Rows& VisitSlipReport::Work(const QString& statement)
{
    prs_RecClose();
    if (!m_own) throw Platform::ComError(3704, QStringLiteral("接続が開いていません。"), m_objectName);
    // Logged before it runs, so a statement that fails is in the support log too.
    m_statements << statement;
    m_work = VisitSlipRead::Open(*m_own, statement);
    m_workOpen = true;
    return m_work;
}

QString VisitSlipReport::CodeName(int list, int code)
{
    // Without its master reader (its creation failed at the start) a name
    // cannot be looked up: an error for the fill to end on, as any failing
    // look-up is.
    Outside::MasterLibC6* master = Master();
    if (!master)
        throw Platform::ComError(91, Platform::ObjectNotSetText(),
                                 m_objectName);
    // A return of 0 means the code was found; any other result gives an empty name without an
    // error.
    if (master->GetDETAIL(list, code) == 0) return master->D_DETAIL_NM();
    return {};
}

// Rows holding 1, 2 and 5 give "1,2,5". An error at any row drops the codes gathered so far, so
// the caller gets either the full list or an empty text, and cannot tell an error from a statement
// without rows.
QString VisitSlipReport::CodeList(const QString& sql)
{
    try {
        VisitSlipRead::Rows& rs = Work(sql);
        QStringList codes;
        while (!rs.Eof()) {
            codes << puf_Str(rs.ValueAt(0));
            rs.MoveNext();
        }
        return codes.join(QLatin1Char(','));
    } catch (...) {
        return {};
    }
}

qint32 VisitSlipReport::LatestHistory(const QString& sql)
{
    VisitSlipRead::Rows& rs = Work(sql);
    if (rs.Eof()) return 0;
    // Only the first row counts, so the statement itself has to put the latest examination first.
    // A text that is not a number raises a type mismatch instead of passing for history 0, which
    // means no examination.
    const std::optional<double> n = Common::NumericValue(puf_Str(rs.ValueAt(0)));
    if (!n) throw Platform::ComError(13, QStringLiteral("型が一致しません。"));
    return Common::CLng(*n);
}

// The sale for both eyes is written first and the sales for a single eye after it, so the more
// specific name wins. With "A" sold for both eyes and "B" for the right eye only, LENS1 ends as
// "B" and LENS2 stays "A". Changing the order would let the common name overwrite the single ones.
// Only the first row of each read is used.
void VisitSlipReport::SetLensNames(const QString& lensSale)
{
    VisitSlipRead::Rows* rs = &Work(VisitSlipRead::LensSaleOfEye(lensSale, VisitSlipRead::LensEye::Both));
    if (!rs->Eof()) {
        SetText(QStringLiteral("Fld_LENS1_NM"), puf_Str(rs->ValueAt(0)));
        SetText(QStringLiteral("Fld_LENS2_NM"), puf_Str(rs->ValueAt(0)));
    }
    rs = &Work(VisitSlipRead::LensSaleOfEye(lensSale, VisitSlipRead::LensEye::Right));
    if (!rs->Eof()) SetText(QStringLiteral("Fld_LENS1_NM"), puf_Str(rs->ValueAt(0)));
    rs = &Work(VisitSlipRead::LensSaleOfEye(lensSale, VisitSlipRead::LensEye::Left));
    if (!rs->Eof()) SetText(QStringLiteral("Fld_LENS2_NM"), puf_Str(rs->ValueAt(0)));
}

// The search runs from row 1 upwards, so if two rows hold the same code the lower row answers. The
// result counts from 1, while m_kind is indexed from 0.
int VisitSlipReport::KindRow(qint16 kind) const
{
    for (int k = 1; k <= 4; ++k)
        if (m_kind[k - 1] == kind) return k;
    return 0;
}

// An error while closing is swallowed so that it cannot stop the next statement or the end of the
// report. The rows are replaced and the flag is cleared in either case, so repeated calls do no
// harm.
void VisitSlipReport::prs_RecClose()
{
    try {
        if (m_workOpen) m_work.Close();
    } catch (...) {
    }
    m_work = VisitSlipRead::Rows();
    m_workOpen = false;
}

// ---------------------------------------------------------------- report start

void VisitSlipReport::ReportStart()
{
    // The subreport is created first because prs_SubReportSet needs it. A blank slip opens no
    // connection. The results of the data selection and of prf_init_SET are not tested here: their
    // failures live in the flags or leave cells empty, and the page is still set up for the
    // cleared slip. Only an exception that gets this far marks the start as failed.
    m_startFailed = false;
    try {
        if (HasSubreport()) {
            m_sub = std::make_shared<VisitSlipR3>();
            (*this)[QStringLiteral("SubVisitSlipR3")].SubReport = m_sub;
        }
        m_printOut = 0;
        Tools << kCloseTool;
        if (m_p.KidouKbnL == 1) {
            if (prf_init_dbopen() == 0) {
                prf_DataSelect();
                // Runs whenever the connection opened, even if the selection before it found no
                // reception or failed.
                AfterDataSelect();
            }
        } else if (m_p.KidouKbnL == 2) {
            prs_SubReportSet();
        }
        prs_PageSetup();
        prf_init_SET();
    } catch (...) {
        m_startFailed = true;
    }
}

// The AREA setting picks the connection string: "1" takes DBPARMC, any other value DBPARMS. On
// failure the user sees the error, the connection is dropped and m_connFailed makes FetchData
// deliver one cleared slip.
long VisitSlipReport::prf_init_dbopen()
{
    try {
        const QString area = Platform::Settings::Common(QStringLiteral("AREA"));
        const QString cs = Platform::Settings::Common(area == QLatin1String("1") ? QStringLiteral("DBPARMC")
                                                                                  : QStringLiteral("DBPARMS"));
        m_own = Outside::OpenConnection(cs);
        return 0;
    } catch (const std::exception& ex) {
        // A ComError shows as "number:source", a line break and the description; other standard
        // exceptions have no number and show -1 with their own text.
        const auto* e = dynamic_cast<const Platform::ComError*>(&ex);
        const QString text = e ? QString::number(e->Number()) + QStringLiteral(":") + e->Source() + QStringLiteral("\r\n") +
                                     e->Description()
                               : QStringLiteral("-1:\r\n") + QString::fromLocal8Bit(ex.what());
        Platform::MsgBox(text, 0, m_objectName + QStringLiteral(".prf_init_dbopen"));
    }
    m_own.reset();
    m_connFailed = true;
    return -1;
}

// A kind other than 1 or 2 selects nothing and still counts as success.
long VisitSlipReport::prf_DataSelect()
{
    if (m_p.SyoriKbnL == 1) return prf_init_dborec();
    if (m_p.SyoriKbnL == 2) return prfkokyakset();
    return 0;
}

long VisitSlipReport::prf_init_dborec()
{
    const QString source = m_objectName + QStringLiteral(".prf_init_dborec");
    // A reception number is digits only. Anything else is refused before a
    // statement is built from it; an empty one (the service lets it through
    // without a barcode) simply finds no reception.
    if (!m_p.QNumberL.isEmpty() && !AllDigits(m_p.QNumberL)) {
        auto sys = Sys();
        sys->setErrObject(13, QStringLiteral("受付番号が正しくありません。"), source);
        sys->DBERRDSP(QStringLiteral("11001"), m_own ? m_own->errors() : Ado::Errors(), {}, source);
        m_connFailed = true;
        return -1;
    }
    try {
        const QString sql = VisitSlipRead::Reception(m_p.QNumberL);
        // A connection handed over by the reception takes precedence for this one read. The
        // examination reads go through Work and use the slip's own connection regardless.
        Ado::Connection* cn = m_in.connection ? m_in.connection : m_own.get();
        m_statements << sql;
        m_reception = VisitSlipRead::Open(*cn, sql);
        m_receptionOpen = true;
        if (m_reception.Eof()) {
            // A missing reception returns 0 like a successful read, so the flag is what tells
            // FetchData and ReportEnd about it.
            m_receptionMissing = true;
            Sys()->MSGDSP(QStringLiteral("11003"), QVariant(), source);
        }
        return 0;
    } catch (const Platform::ComError& e) {
        auto sys = Sys();
        sys->setErrObject(e);
        sys->DBERRDSP(QStringLiteral("11001"), m_own->errors(), {}, source);
    }
    m_connFailed = true;
    return -1;
}

// On failure no reader is left, and prf_GetCustomer raises error 91 when it comes to use it.
long VisitSlipReport::prfkokyakset()
{
    // The customer reader is made by its name; the project's own reader
    // answers to it whenever nothing else is registered under the name.
    if (!Outside::Factory::IsRegistered(QStringLiteral("CustLookup.CustLookupC1")))
        Outside::Factory::Register<CustLookupLib::CustLookupC1>(
            QStringLiteral("CustLookup.CustLookupC1"), [] { return std::make_shared<CustLookupLib::CustLookupC1>(); });
    try {
        m_reader = Outside::CreateNamed<CustLookupLib::CustLookupC1>(QStringLiteral("CustLookup.CustLookupC1"));
        return 0;
    } catch (...) {
        return -1;
    }
}

long VisitSlipReport::prf_init_SET()
{
    try {
        m_master = Outside::CreateNamed<Outside::MasterLibC6>(QStringLiteral("MasterLib.MasterLibC6"));
        // The list number comes from the derived slip. If the list cannot be read, the kind codes
        // keep their earlier values and the name cells stay empty, without a message.
        if (m_master->GetDETAIL_All(KindList()) == 0) {
            for (int i = 1; i <= 4; ++i) {
                const QVariant v = m_master->DetailNumber(i);
                const QString t = TextOf(v);
                bool ok = false;
                const int code = t.toInt(&ok);
                // The codes are kept in 16 bits, so 32767 is accepted and 32768 is a type
                // mismatch, as is an empty code. All four codes are read before a name is written,
                // so one bad code leaves all the name cells empty and ends in message 30002.
                if (!ok || code < -32768 || code > 32767)
                    throw Platform::ComError(13, QStringLiteral("型が一致しません。"), m_objectName);
                m_kind[i - 1] = static_cast<qint16>(code);
            }
            for (int k = 1; k <= 4; ++k) {
                const QString name = TextOf(m_master->DetailName(k));
                SetText(QStringLiteral("Fld_ZKIND%1").arg(k), name);
                SetText(QStringLiteral("Fld_NKIND%1").arg(k), name);
            }
        }
        m_delivered = 0;
        return 0;
    } catch (...) {
        Message(QStringLiteral("30002"), m_objectName + QStringLiteral(".") + m_objectName + QStringLiteral("_prf_init_SET"));
    }
    m_delivered = 0;
    return -1;
}

void VisitSlipReport::prs_PageSetup()
{
    Printer.PaperBin = 0;
    Printer.setPaperSize(9);
    Printer.Orientation = 2;
    long l = 0, t = 0, r = 0, b = 0;
    // The printer's own left margin is used when it can be read; otherwise 330 stands in.
    LeftMargin = puf_GetPrinterMargin(l, t, r, b) == 0 ? l : 330;
    RightMargin = 0;
    BottomMargin = 0;
    TopMargin = 1134;
}

void VisitSlipReport::prs_SubReportSet()
{
    // There is no subreport when the derived slip declares none, or after ReportEnd has released
    // it.
    if (!m_sub) return;
    m_sub->DenpKbnL(m_p.DenpKbnL);
    m_sub->KidouKbnL(m_p.KidouKbnL);
}

// ---------------------------------------------------------------- fetch

void VisitSlipReport::FetchData(bool& eof)
{
    // Each call fills at most one slip. In the branches that give a single slip, m_delivered is 0
    // before it and 1 after it, so the following call reports the end of the data. The reception
    // branch relies on the position of its rows instead.
    if (m_startFailed) {
        eof = true;
        return;
    }
    if (m_connFailed || m_receptionMissing) {
        // One cleared slip, then the end of the data.
        if (m_delivered == 1) {
            eof = true;
            return;
        }
        // 3 is neither of the two sex codes, so both marks are hidden.
        prs_SetSexMark(3);
        prs_SetSinkiSairai(m_p.SyoriKbnL);
        m_delivered = 1;
        if (BarcodeOnFailedSlip()) prs_SetBarcode();
        else if (m_p.BarcodeKbnL != 1) SetVisible(QStringLiteral("Fld_INQ_NO"), false);
        return;
    }
    if (m_p.KidouKbnL == 2) {
        if (m_delivered == 1) {
            eof = true;
            return;
        }
        prs_SetBlankSlip();
        m_delivered = 1;
        prs_SetBarcode();
        return;
    }
    if (m_p.KidouKbnL == 1 && m_p.SyoriKbnL == 1) {
        if (!m_receptionOpen || m_reception.Eof()) {
            eof = true;
            return;
        }
        eof = false;
        prs_SetReception();
        // The row is left only after prs_SetReception has read it. Moving on here is also what
        // ends the report, because the next call then finds the rows at their end.
        m_reception.MoveNext();
        prs_SetBarcode();
        return;
    }
    if (m_p.KidouKbnL == 1 && m_p.SyoriKbnL == 2) {
        SetVisible(QStringLiteral("GENGO1"), false);
        // Not every layout has this second cell, so it is looked up before it is hidden.
        if (Find(QStringLiteral("GENGO2"))) SetVisible(QStringLiteral("GENGO2"), false);
        if (m_delivered == 1) {
            eof = true;
            return;
        }
        // No customer (0) and a failed look-up (-1) are treated alike. The marks are set here
        // because prs_SetCustomer, which otherwise sets them, has not run.
        if (prf_GetCustomer() != 1) {
            prs_SetSexMark(3);
            prs_SetSinkiSairai(m_p.SyoriKbnL);
        }
        // Must follow the customer read: values typed at the reception replace what the customer's
        // row supplied.
        ApplyVisitor();
        m_delivered = 1;
        prs_SetBarcode();
        return;
    }
    // No other kind reaches a slip; one slip at most.
    if (m_delivered == 1) {
        eof = true;
        return;
    }
    m_delivered = 1;
    prs_SetBarcode();
}

void VisitSlipReport::ApplyVisitor()
{
    const VisitorValues& v = m_in.visitor;
    auto put = [&](const QString& value, const char* field) {
        // A blank value leaves the cell as the customer read filled it. Trimming serves the test
        // only; the text is written as it was typed.
        if (!Common::Trim(value).isEmpty()) SetText(QString::fromLatin1(field), value);
    };
    const bool variant = IsCompanyVariant();
    if (variant) {
        // The company's slips print the phone boxes as an empty pattern when
        // nothing was handed over.
        const QString empty = PhoneTemplate();
        // Unlike put, these two lines write in either case, so a blank value here replaces a
        // number taken from the customer's row with the empty pattern.
        SetText(QStringLiteral("Fld_HOME_TEL"), Common::Trim(v.HOME_TEL).isEmpty() ? empty : v.HOME_TEL);
        SetText(QStringLiteral("Fld_CONNECT_TEL"), Common::Trim(v.RENRAKUSAKI).isEmpty() ? empty : v.RENRAKUSAKI);
    } else {
        put(v.HOME_TEL, "Fld_HOME_TEL");
        put(v.RENRAKUSAKI, "Fld_CONNECT_TEL");
        put(v.RENRAKUBIKOU, "Fld_CONNECT_CMT");
    }
    put(v.KANA, "Fld_KANA_MEI");
    put(v.KANJI, "Fld_CUSTOM_MEI");
    put(v.BIRTH, "Fld_BIRTH_MD");
    // Code 1 shows the W mark and 2 the M mark, as in prs_SetSexMark, but any other value leaves
    // the marks as they are instead of hiding both.
    if (v.SEX == 1) {
        SetVisible(QStringLiteral("Fld_ASTA_M"), false);
        SetVisible(QStringLiteral("Fld_ASTA_W"), true);
    } else if (v.SEX == 2) {
        SetVisible(QStringLiteral("Fld_ASTA_M"), true);
        SetVisible(QStringLiteral("Fld_ASTA_W"), false);
    }
}

// ---------------------------------------------------------------- header

void VisitSlipReport::SetVisitDate(const QDate& date)
{
    // The parts are cut from the formatted text: 5 March 2024 gives "2024/03/05" and then "2024",
    // "03" and "05".
    const QString dt = Common::Format(date, QStringLiteral("yyyy/mm/dd"));
    SetText(QStringLiteral("Fld_VISIT_DT"), dt);
    SetText(QStringLiteral("Fld_VISIT_YY"), Common::Format(dt, QStringLiteral("yyyy")));
    SetText(QStringLiteral("Fld_VISIT_MM"), Common::Format(dt, QStringLiteral("mm")));
    SetText(QStringLiteral("Fld_VISIT_DD"), Common::Format(dt, QStringLiteral("dd")));
}

void VisitSlipReport::prs_SetReception()
{
    auto col = [&](const char* name) { return TextOf(m_reception.Value(QString::fromLatin1(name))); };
    const QString kana = col("RC_KNAME");
    // A name consisting of exactly this text, here or in the kanji column below, is not printed,
    // and its cell stays empty as prs_FieldClear left it.
    if (kana != QStringLiteral("ｳｴ")) SetText(QStringLiteral("Fld_KANA_MEI"), kana);
    const QString name = col("RC_NAME");
    if (name != QStringLiteral("上")) SetText(QStringLiteral("Fld_CUSTOM_MEI"), name);
    SetText(QStringLiteral("Fld_CUSTOM_NO"), col("RC_CM_NO"));
    SetText(QStringLiteral("Fld_STORE_NM_CD"), prs_SetStore(m_p.StoreCodeL));
    const QVariant birth = m_reception.Value(QStringLiteral("RC_BIRTHDAY"));
    SetText(QStringLiteral("Fld_BIRTH_MD"),
            BlankBirthOfReception() && (birth.isNull() || !birth.isValid()) ? BlankDate() : col("RC_BIRTHDAY"));
    SetText(QStringLiteral("Fld_HOME_TEL"), col("RC_TEL"));
    if (IsCompanyVariant()) {
        SetText(QStringLiteral("Fld_CONNECT_TEL"), col("RC_CARRY_TEL"));
    } else {
        SetText(QStringLiteral("Fld_CONNECT_TEL"), col("RC_CONNECT_TEL"));
        SetText(QStringLiteral("Fld_CONNECT_CMT"), col("RC_CONNECT_RMKS"));
    }
    // Has to come after both phone cells are written, since it tests the cells themselves.
    if (IsCompanyVariant()) {
        for (const char* n : {"Fld_HOME_TEL", "Fld_CONNECT_TEL"})
            if (Common::Trim(Text(QString::fromLatin1(n))).isEmpty()) SetText(QString::fromLatin1(n), PhoneTemplate());
    }
    // A reception slip carries today's date; OutDate is read only for a registered customer.
    SetVisitDate(Common::Clock::Today());
    prs_SetSexMark(puf_Int(m_reception.Value(QStringLiteral("RC_SEX"))));
    prs_SetSinkiSairai(m_p.SyoriKbnL);
    prs_VisitDateCaption();
    SetText(QStringLiteral("Fld_MAILNO"), QStringLiteral("    -"));
    SetText(QStringLiteral("Fld_EXAM_DT"), BlankDate());
    prs_SubReportSet();
}

// Returns 1 when the customer was found, 0 when there is none and -1 for any other answer of the
// reader. Without a key the reader is not asked at all. The header is written before the
// examination block, so an error in SetHistory costs only the cells that block had not yet filled.
int VisitSlipReport::prf_GetCustomer()
{
    if (!m_reader) throw Platform::ComError(91, QStringLiteral("オブジェクト変数が設定されていません。"), m_objectName);
    // The key reaches the reader as its plain whole-number text.
    const Common::CustomerKey key = CustomerKey();
    const int rc = key ? m_reader->GetBaseData(key) : CustLookupLib::emRetNoData;
    if (rc == CustLookupLib::emRetNoData) return 0;
    if (rc != CustLookupLib::emRetSuccess) return -1;
    const CustLookupLib::KeyedRow row = m_reader->CustomerBase();
    prs_SetCustomer(row);
    try {
        SetHistory();
    } catch (...) {
        // The examination block ends where it failed; the slip prints.
    }
    return 1;
}

void VisitSlipReport::prs_SetCustomer(const CustLookupLib::KeyedRow& row)
{
    // The order of the steps decides what survives an error: cells written before it keep their
    // text, later ones stay empty. A visit date that cannot be read, for example, ends the header
    // before the customer number and the amounts.
    try {
        auto v = [&](const char* name) { return TextOf(row.Item(QString::fromLatin1(name))); };
        SetText(QStringLiteral("Fld_STORE_NM_CD"), prs_SetStore(m_p.StoreCodeL));
        SetText(QStringLiteral("Fld_MAILNO"), prf_MailNoFormat(v("CUBS_MAILNO")));
        SetText(QStringLiteral("Fld_KANA_MEI"), v("CUBS_KANA_MEI"));
        SetText(QStringLiteral("Fld_CUSTOM_MEI"), v("CUBS_CUSTOM_MEI"));
        prs_SetSexMark(puf_Int(row.Item(QStringLiteral("CUBS_SEX"))));
        prs_SetSinkiSairai(m_p.SyoriKbnL);
        SetText(QStringLiteral("Fld_BIRTH_MD"), v("CUBS_BIRTH_DT"));
        SetText(QStringLiteral("Fld_HOME_TEL"), v("CUBS_HOME_TEL"));
        SetText(QStringLiteral("Fld_CONNECT_TEL"), IsCompanyVariant() ? v("CUBS_CARRY_TEL") : v("CUBS_CONNECT_TEL"));
        SetText(QStringLiteral("Fld_ADDRESS1"), v("CUBS_ADDRESS1"));
        // The company variant prints both parts in one cell, joined by a full-width space that is
        // added even when a part is empty.
        if (IsCompanyVariant())
            SetText(QStringLiteral("Fld_ADDRESS2"), v("CUBS_ADDRESS2") + QStringLiteral("　") + v("CUBS_KATAGAKI"));
        else
            SetText(QStringLiteral("Fld_ADDRESS2"), v("CUBS_ADDRESS2"));
        if (!IsCompanyVariant()) SetText(QStringLiteral("Fld_CONNECT_CMT"), v("CUBS_CONNECT_CMT"));
        // The company's contact-lens slip leaves it empty: its white text
        // over the end of address line 2 would cut the printed address.
        if (!(IsCompanyVariant() && KindList() == 45)) SetText(QStringLiteral("Fld_KATAGAKI"), v("CUBS_KATAGAKI"));
        if (!IsCompanyVariant()) SetText(QStringLiteral("Fld_EMAIL"), v("CUBS_E_MAIL"));
        // A blank OutDate means today.
        if (puf_AnsiLenB(Common::Trim(m_p.OutDate)) < 1) {
            SetVisitDate(Common::Clock::Today());
        } else {
            const std::optional<QDate> d = ReadDate(m_p.OutDate);
            if (!d) throw Platform::ComError(13, QStringLiteral("型が一致しません。"), m_objectName);
            SetVisitDate(*d);
        }
        SetText(QStringLiteral("Fld_CUSTOM_NO"), v("CUBS_CUSTOMER_NO"));
        prs_SetRuikei(row);
    } catch (...) {
        // The customer header ends silently at its first error.
    }
}

void VisitSlipReport::prs_SetRuikei(const CustLookupLib::KeyedRow& row)
{
    auto amount = [&](const char* name) { return Common::Currency::FromDouble(puf_Dbl(row.Item(QString::fromLatin1(name)))); };
    // Runs before the subreport test, so a slip without a subreport still gets its amounts into
    // its own cells.
    SetAmounts(row);
    if (!m_sub) return;
    m_sub->GrasRuikeiKingakuL(amount("CUBS_GL_AMT_SUM"));
    m_sub->ContRuikeiKingakuL(amount("CUBS_CL_AMT_SUM"));
    m_sub->OtherRuikeiKingakuL(amount("CUBS_OTH_AMT_SUM"));
    m_sub->DenpKbnL(m_p.DenpKbnL);
    m_sub->KidouKbnL(m_p.KidouKbnL);
    m_sub->UserUQKeyL(m_p.UserUQKeyL);
}

// Pads the caller's code in place: "7" becomes "007" in the slip's parameters as well, since the
// callers pass m_p.StoreCodeL. The company variants print the bare store name, the others the name
// followed by "(007)". An unknown store gives an empty text.
QString VisitSlipReport::prs_SetStore(QString& storeCode)
{
    auto store = Outside::CreateNamed<Outside::MasterLibC2>(QStringLiteral("MasterLib.MasterLibC2"));
    storeCode = Common::Format(storeCode, QStringLiteral("000"));
    // The look-up works on a copy, so the padded code in the parameters stays as it is whatever
    // happens to the argument.
    QString code = storeCode;
    if (store->GetMSTORE(code) == 0) {
        if (IsCompanyVariant()) return store->STORE_NM();
        return store->STORE_NM() + QStringLiteral("  (") + Common::Trim(Common::Format(storeCode, QStringLiteral("000"))) +
               QStringLiteral(")");
    }
    return {};
}

QString VisitSlipReport::prf_MailNoFormat(const QString& mailNo) const
{
    // "1234567" becomes "123-4567". An empty number still prints the hyphen.
    if (m_p.KidouKbnL == 1) return mailNo.left(3) + QStringLiteral("-") + mailNo.mid(3, 7);
    return QStringLiteral("    -");
}

// Both marks are set on every call, so nothing remains from an earlier one: 2 shows M, 1 shows W,
// and any other value hides both.
void VisitSlipReport::prs_SetSexMark(int sex)
{
    SetVisible(QStringLiteral("Fld_ASTA_M"), sex == 2);
    SetVisible(QStringLiteral("Fld_ASTA_W"), sex == 1);
}

// Hides one of the two marks and never shows the other again, so it counts on both being visible
// beforehand. Kind 1 hides SIN and leaves SAI; every other kind does the opposite.
void VisitSlipReport::prs_SetSinkiSairai(int kind)
{
    OnVisitKind(kind);
    if (kind == 1)
        SetVisible(QStringLiteral("Fld_ASTA_SIN"), false);
    else
        SetVisible(QStringLiteral("Fld_ASTA_SAI"), false);
}

void VisitSlipReport::prs_VisitDateCaption()
{
    // The captions are shown only while no visit date has been written, so this has to follow
    // SetVisitDate.
    if (Text(QStringLiteral("Fld_VISIT_DT")).isEmpty())
        for (const char* n : {"Fld_nen", "Fld_tuki", "Fld_hi"}) SetVisible(QString::fromLatin1(n), true);
}

void VisitSlipReport::prs_SetBlankSlip()
{
    SetText(QStringLiteral("Fld_STORE_NM_CD"), prs_SetStore(m_p.StoreCodeL));
    // Only provisional: FetchData calls prs_SetBarcode next, and that decides whether the barcode
    // is shown.
    SetVisible(QStringLiteral("Fld_INQ_NO"), false);
    for (const char* n : {"Fld_ASTA_W", "Fld_ASTA_M", "Fld_ASTA_SAI", "Fld_ASTA_SIN"}) SetVisible(QString::fromLatin1(n), false);
    SetText(QStringLiteral("Fld_MAILNO"), QStringLiteral("    -"));
    SetText(QStringLiteral("Fld_BIRTH_MD"), BlankDate());
    // The date cells give way to the three captions shown below, which leave room for a date
    // written by hand.
    for (const char* n : {"Fld_VISIT_DT", "Fld_VISIT_YY", "Fld_VISIT_MM", "Fld_VISIT_DD"}) SetVisible(QString::fromLatin1(n), false);
    SetText(QStringLiteral("Fld_EXAM_DT"), BlankDate());
    for (const char* n : {"Fld_nen", "Fld_tuki", "Fld_hi"}) SetVisible(QString::fromLatin1(n), true);
    SetVisible(QStringLiteral("Fld_CUSTOM_NO"), false);
    if (IsCompanyVariant()) {
        SetText(QStringLiteral("Fld_HOME_TEL"), PhoneTemplate());
        SetText(QStringLiteral("Fld_CONNECT_TEL"), PhoneTemplate());
    }
}

void VisitSlipReport::prs_SetBarcode()
{
    Control& bar = (*this)[QStringLiteral("Fld_INQ_NO")];
    if (m_p.BarcodeKbnL != 1) {
        bar.Visible = false;
        return;
    }
    bar.ShowText = false;
    // A handed slip number goes before the reception number and is used once. With "500" handed
    // over and reception "123", the first barcode carries 500 and a later one 123. When no barcode
    // is asked for, the method has already returned and the number stays unused.
    if (!m_in.denpyoNo.isEmpty()) {
        bar.Text = m_in.denpyoNo;
        m_in.denpyoNo.clear();
        m_denpyoNoUsed = true;
    } else {
        bar.Text = m_p.QNumberL;
    }
    bar.Visible = true;
}

// ---------------------------------------------------------------- format, end, preview

void VisitSlipReport::Format(Section& section)
{
    // The event arrives for other sections too; only the detail has printed forms to fill.
    if (&section != &Detail()) return;
    if (m_startFailed) return;
    FormatDetail();
}

void VisitSlipReport::ReportEnd()
{
    // The slip fails when its start, its connection or its reception read
    // failed. The attribute band ends before the slip and answers for
    // itself only: its own connection failing leaves the slip printed.
    const bool failed = m_startFailed || m_connFailed || m_receptionMissing;
    m_printRTNG = failed ? -1 : 0;
    // Rows are closed before the connection they may have been opened on. Errors while closing are
    // swallowed so that the rest is still released. A connection handed over by the reception is
    // left open, because it belongs to the caller.
    if (m_receptionOpen) {
        try { m_reception.Close(); } catch (...) {}
        m_receptionOpen = false;
    }
    prs_RecClose();
    m_reception = VisitSlipRead::Rows();
    m_reader.reset();
    m_master.reset();
    if (m_own) {
        try { if (m_own->State() == Ado::adStateOpen) m_own->Close(); } catch (...) {}
        m_own.reset();
    }
    if (m_sub) {
        m_sub->Unload();
        // The control holds a second shared pointer to the subreport, so both have to be cleared
        // before it can be freed.
        if (Control* c = Find(QStringLiteral("SubVisitSlipR3"))) c->SubReport.reset();
        m_sub.reset();
    }
    // A preview whose start failed closes itself; the company variants stay open.
    if (m_startFailed && m_p.PrintKbnL == 1 && !IsCompanyVariant()) Unload();
}

void VisitSlipReport::ToolbarClick(const QString& caption)
{
    if (caption == kCloseTool) {
        m_printOut = 0;
        Unload();
    } else if (caption == kPrintTool) {
        // The slip counts as printed only when the printer reports a status other than 0; the
        // preview closes in both cases.
        m_printOut = Printer.Status != 0 ? 1 : 0;
        Unload();
    }
}

void VisitSlipReport::KeyDown(int& keyCode, int)
{
    // Closes the preview without touching m_printOut, which keeps the 0 set at the start unless
    // the print tool changed it.
    if (keyCode == 123) Unload();
}

} // namespace VisitSlipLib
