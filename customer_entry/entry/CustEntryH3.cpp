/*
 * Brings data from sales slips, the reception, lens orders and the picture services into the
 * shared customer object, and sends customer data out to the link records. The imports run under
 * one guard that turns a raised error into a box and -1, while the link writers catch their own
 * errors and answer -1. The slip import gathers its result in a plan of detached records and
 * changes the customer only at the end. The slip reader is shared through the module, so it holds
 * the slip read last for whichever import runs next. Outside components are made on first use and
 * kept by their holder.
 */
#include "CustEntryH3.h"

#include "CustEntryC3.h"
#include "CustEntryC4.h"
#include "CustEntryH2.h"

#include "Ado.h"
#include "Clock.h"
#include "ComError.h"
#include "CustomerLinks.h"
#include "Factory.h"
#include "Format.h"
#include "Conversions.h"
#include "MessageService.h"
#include "NumericText.h"
#include "Settings.h"
#include "Sjis.h"
#include "SubLinkC1.h"
#include "SysCommon.h"

#include <QRegularExpression>

#include <functional>
#include <optional>

namespace CustEntryLib::CustEntryH3 {

using namespace CustStoreLib;

namespace {

const QString kTitle = QStringLiteral("顧客登録");

// Falls back to the current message service when the module has no message component, so a yes/no
// question such as 22006 is still asked and answered.
int msg(CustEntryH1& m, const QString& code, int buttons = 0)
{
    return m.puob_Message ? m.puob_Message->MSGDSP(code, buttons, kTitle)
                          : Platform::MessageService::Current().MsgBox(code, buttons, kTitle, code);
}

// The box of a failure inside an import: number and description joined as
// the procedure joins them, titled with the module and procedure.
void failureBox(const QString& procedure, long number, const QString& description, const QString& separator)
{
    Platform::MsgBox(QString::number(number) + separator + description, Platform::vbOKOnly,
                     QStringLiteral("CustEntryH3.") + procedure);
}

// Runs an import under its failure handling: an error raised while the
// import reads and builds is shown and answers -1 (nothing has been put into
// the customer yet).
qint32 guarded(const QString& procedure, const QString& separator, const std::function<qint32()>& body)
{
    // The two error types that carry their own number are caught first; any other standard
    // exception is shown under the fixed invalid-argument number. All three paths leave through
    // the -1 below.
    try {
        return body();
    } catch (const Platform::ComError& e) {
        failureBox(procedure, e.Number(), e.Description(), separator);
    } catch (const Common::ValueError& e) {
        failureBox(procedure, e.Number(), e.Description(), separator);
    } catch (const std::exception& e) {
        failureBox(procedure, Platform::errInvalidArgument, QString::fromUtf8(e.what()), separator);
    }
    return -1;
}

[[noreturn]] void raise(long number, const QString& description)
{
    throw Platform::ComError(number, description, QStringLiteral("CustEntryH3"));
}

// A whole number of a text; text that is no number raises a type mismatch.
qint32 wholeOf(const QString& text)
{
    if (!Common::IsNumeric(text))
        raise(Platform::errTypeMismatch, QStringLiteral("型が一致しません。"));
    return Common::CLng(text);
}

// Compares the history number each record carries, not the key it was filed under, so a record
// stored without a key is found as well.
template <class C>
bool holdsKey(const C& collection, const QString& key)
{
    for (const auto& item : collection)
        if (QString::number(item->HISTORY_NO()) == key)
            return true;
    return false;
}

// The sales record key of a history number held as text or as a number.
QString saleKey(qint32 historyNo) { return QString::number(historyNo); }

// Returns the customer's own collection, so a Remove or Append on the result changes the customer.
// Kind 4 is reached through the default, so a caller has to check that the kind lies between 1 and
// 4 beforehand.
std::shared_ptr<CustStoreC10> salesOf(CustStoreC1& c, qint32 kind)
{
    switch (kind) {
    case 1: return c.URIAGE_GLASS();
    case 2: return c.URIAGE_CONTACT();
    case 3: return c.URIAGE_OTHER();
    default: return c.URIAGE_HOCHO();
    }
}

// Made on first use and then kept in the module. Other functions here read the fields of the last
// slip from it, so a second instance would lose them.
std::shared_ptr<SubLinkLib::SubLinkC1> subLink(CustEntryH1& m)
{
    if (!m.puob_SubLink)
        m.puob_SubLink = std::make_shared<SubLinkLib::SubLinkC1>();
    return m.puob_SubLink;
}

// The list counts from 1. A missing list gives an empty text, the same as an empty one.
QString joined(const std::shared_ptr<SubLinkLib::KeyedList<QString>>& list)
{
    QString s;
    if (list)
        for (int i = 1; i <= list->Count(); ++i)
            s += list->Item(i);
    return s;
}

// What one slip import puts into the customer, built and checked before
// anything is changed.
struct RetailPlan {
    // 1 eyeglasses, 2 contact lenses, 3 other goods, 4 hearing aids; 0 only until the slip has
    // been judged.
    qint32 kind = 0;
    // True when an entry already in the history takes the slip, false when a new one is appended.
    bool overwrite = false;
    int position = 0;  // the entry overwritten (kinds 1, 2, 4) or the sale record replaced (3)
    // The number the entry and its sale record share; it is also the key the sale record is filed
    // under.
    qint32 historyNo = 0;
    // Of this and the next two only the one for kind 1, 2 or 4 is set. Kind 3 has no entry of its
    // own, just the sale record.
    std::shared_ptr<CustStoreC3> glass;
    std::shared_ptr<CustStoreC7> contact;
    std::shared_ptr<CustStoreC15> hocho;
    std::shared_ptr<CustStoreC11> sale;
    QString removeKey;        // sale record removed first (kinds 1, 2, 4)
    bool removePosition = false;  // kind 3: the record at position goes
    struct Lens {
        // False when the slip has no item code for that lens; the examination's values for that
        // side are then left alone.
        bool present = false;
        QString specialOrder, tint, material;
    } lens[2];
};

// The line amount is worked out here: a retail price of 5000 and a quantity of 2 give 10000,
// without the discount taken off. The discount is set afterwards on the line at Count(), which is
// the one just added.
void addLine(CustStoreC12& lines, const QString& item, const QString& name, const QString& code,
             Common::Currency retail, Common::Currency qty, Common::Currency discount, qint32 rl)
{
    lines.Add(item, name, code, qty.ToString(), retail.ToString(), (retail * qty).ToString(), QString(), QString(), rl);
    lines.Item(lines.Count())->setNEBIKI(discount.ToString());
}

// The goods lines of the slip in the order of the sale kind.
void buildLines(const SubLinkLib::SubLinkC1& sl, qint32 kind, CustStoreC12& lines)
{
    const auto etcItem = sl.Etc_Item_cd();
    const int etc = etcItem ? etcItem->Count() : 0;
    // Reads the parallel lists at one index. It must be called only with i from 1 to etc: when the
    // item list is missing, etc is 0 and the loops never get here.
    auto etcLine = [&](int i, qint32 rl) {
        addLine(lines, etcItem->Item(i), sl.Etc_Goods_nm()->Item(i), sl.Etc_Goods_cd()->Item(i),
                Common::Currency::FromDouble(sl.Etc_Kouri_mny()->Item(i)), sl.Etc_Qty()->Item(i), sl.Etc_Nebiki_mny()->Item(i), rl);
    };
    // For these kinds the lens and frame fields are not looked at; the other goods go over in slip
    // order with side 0.
    if (kind == 3 || kind == 4) {
        for (int i = 1; i <= etc; ++i)
            etcLine(i, 0);
        return;
    }
    // With RL_Kubun "1" the right lens line is marked 3 instead of 1. A left line, if the slip has
    // one, is marked 2 either way.
    const bool both = sl.RL_Kubun() == QLatin1String("1");
    // A frame counts only for eyeglasses. An item code that is not numeric means that the slip has
    // no such article, here and for the lenses below.
    if (kind == 1 && Common::IsNumeric(sl.Frm_Item_cd()))
        addLine(lines, sl.Frm_Item_cd(), sl.Frm_Goods_nm(), sl.Frm_Goods_cd(), sl.Frm_Kouri_mny(), sl.Frm_Qty(),
                sl.Frm_Nebiki_mny(), 0);
    if (Common::IsNumeric(sl.LnzR_Item_cd()))
        addLine(lines, sl.LnzR_Item_cd(), sl.LnzR_Goods_nm(), sl.LnzR_Goods_cd(), sl.LnzR_Kouri_mny(), sl.LnzR_Qty(),
                sl.LnzR_Nebiki_mny(), both ? 3 : 1);
    if (Common::IsNumeric(sl.LnzL_Item_cd()))
        addLine(lines, sl.LnzL_Item_cd(), sl.LnzL_Goods_nm(), sl.LnzL_Goods_cd(), sl.LnzL_Kouri_mny(), sl.LnzL_Qty(),
                sl.LnzL_Nebiki_mny(), 2);
    // Two passes put the lines with detail code "04" directly behind the lenses and the rest after
    // them: codes 05, 04, 06 come out as 04, 05, 06. Within each group the slip order stays.
    for (int i = 1; i <= etc; ++i) {
        if (sl.Etc_Meisai_cd()->Item(i) != QLatin1String("04"))
            continue;
        const QString rl = sl.Etc_RL_Kubun()->Item(i);
        // A side of "1" becomes 3 when the lenses are marked as a pair and stays 1 otherwise, "2"
        // stays 2, and a side that is not numeric becomes 0.
        etcLine(i, rl == QLatin1String("1") && both ? 3 : Common::IsNumeric(rl) ? wholeOf(rl) : 0);
    }
    for (int i = 1; i <= etc; ++i)
        if (sl.Etc_Meisai_cd()->Item(i) != QLatin1String("04"))
            etcLine(i, 0);
}

template <class Lines>
void addMissingKindLines(Lines& lines)
{
    if (lines.Count() == 0)
        lines.Add(QStringLiteral("1"));
    if (lines.Count() < 2)
        lines.Add(QStringLiteral("2"));
}

// A component made by its programmatic name: one that cannot be made is
// reported in the creation's own box, and the use of it fails (91) into
// the calling procedure's failure handling (an import's box, the link
// records' -1); nothing is kept, so that the next use tries again.
template <class T>
T& byName(std::shared_ptr<T>& held, const QString& progId)
{
    // A component already held is used as it is, with its earlier state; registration and creation
    // run only while the holder is empty.
    if (!held) {
        Outside::RegisterCustomerLinks();
        held = CustEntryH2::CreateObjectShown<T>(progId);
    }
    return CustEntryH2::Made(held);
}

Outside::JasperC1& jasper(CustEntryH1& m)
{
    // Must be noted before byName fills the holder, or the new component would not be recognised
    // and would go without its customer.
    const bool fresh = !m.puob_JasperC1;
    Outside::JasperC1& j = byName(m.puob_JasperC1, Outside::kJasperC1);
    if (fresh)
        j.CustBase = m.puob_CustStore;
    return j;
}

// Reads the slip number through the slip summary: 0 a sales slip, 1 none;
// nullopt when the reader has no connection or the read failed.
std::optional<qint16> readSlip(CustEntryH1& m, const QString& denpyoNo)
{
    // The callers turn the empty result into -1, so a failed read is never mistaken for "no such
    // slip", which would make them add an examination.
    auto sl = subLink(m);
    if (sl->Connect_Status() == -1)
        return std::nullopt;
    const qint16 r = sl->GetCmIF(m.pust_StoreCD, QStringLiteral("00"), denpyoNo);
    if (r != 0 && r != 1)
        return std::nullopt;
    return r;
}

// The eyeglass examination of a number that is no sales slip, built apart:
// dated today, the slip reader's staff as cylinder control.
std::shared_ptr<CustStoreC3> notSlipExam(CustEntryH1& m, const QString& denpyoNo)
{
    CustStoreC1& c = *m.puob_CustStore;
    // Converted before the record is built, so a store code that is not a number raises while
    // nothing has been made.
    const qint32 store = wholeOf(m.pust_StoreCD);
    const QString staff = m.puob_SubLink ? m.puob_SubLink->Tanto_cd_1() : QString();
    // The record is made in a temporary collection and outlives it through the shared pointer. Its
    // number has to come from the customer's own eyeglass history, because the temporary one is
    // empty and knows nothing of the numbers in use.
    CustStoreC2 scratch;
    auto e = scratch.Add(m.pust_StoreCD, m.pukey_UniqueKey.text(), c.GLASS()->NewHistoryNo(),
                         Common::Format(Common::Clock::Today(), QStringLiteral("yyyy/mm/dd")), denpyoNo, 0, {}, {}, {},
                         {}, m.pust_StoreCD, 0, 0, 0, {}, {}, 0, 0, 0, 0, {}, {}, {}, {}, {}, {}, staff);
    // A refused record raises here, so callers can use the result without a null check and the
    // guard answers -1.
    if (!e)
        raise(Platform::errInvalidArgument, QStringLiteral("CustStoreC2.Add"));
    e->setChangeDataFLG(true);
    e->setYOBI1(store);
    return e;
}

// The append has to come first: the count then is the position of the new examination, and that
// page becomes the current one.
void appendExam(CustStoreC1& c, const std::shared_ptr<CustStoreC3>& e)
{
    c.GLASS()->Append(e);
    c.setGlassCurrentPage(c.GLASS()->Count());
}

// Six digits, year and month, the folder part that IsPictureName expects in front of the
// backslash.
QString monthFolder() { return Common::Format(Common::Clock::Today(), QStringLiteral("yyyymm")); }

} // namespace

// Cuts at a character boundary by adding up Shift-JIS widths. With a limit of 3, two one-byte
// letters followed by a two-byte character give just the two letters, since the third would make 4
// bytes.
QString prf_CutByte(const QString& text, int limit)
{
    int bytes = 0;
    qsizetype n = 0;
    while (n < text.size()) {
        // A surrogate pair is one character of two units.
        const qsizetype units = text.at(n).isHighSurrogate() && n + 1 < text.size() ? 2 : 1;
        int w = 0;
        // Both halves of a pair are added up before the limit is tested, so a pair goes in whole
        // or stays out whole.
        for (qsizetype k = 0; k < units; ++k)
            w += Common::SjisWidth(text.at(n + k));
        // The cut ends at the first character that does not fit; a narrower one further on is not
        // pulled forward.
        if (bytes + w > limit)
            break;
        bytes += w;
        n += units;
    }
    return text.left(n);
}

// Accepts six digits of year and month, one backslash, digits, an underscore and at least three
// digits. "200001\15_001" passes; "200013\15_001" fails on the month and "200001\15_01" on the
// short last number. The pattern is tied to both ends, so a name with further folder parts is
// refused.
bool IsPictureName(const QString& name)
{
    static const QRegularExpression shape(QStringLiteral("^[0-9]{4}(0[1-9]|1[0-2])\\\\[0-9]+_[0-9]{3,}$"));
    return shape.match(name).hasMatch();
}

// Builds the path only from a name of the accepted shape, or from a bare number of up to 20 digits
// when slipToo is set; otherwise, and for an empty folder, the result is empty. Folder "/pic" and
// name "200001\15_001" give "/pic/200001/15_001.JPG".
QString PictureFile(const QString& folder, const QString& name, bool slipToo)
{
    static const QRegularExpression slip(QStringLiteral("^[0-9]{1,20}$"));
    if (folder.isEmpty() || !(IsPictureName(name) || (slipToo && slip.match(name).hasMatch())))
        return {};
    QString f = folder;
    if (!f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    return f + QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')) + QStringLiteral(".JPG");
}

// Works in stages: read the slip and settle its kind, find the entry that takes it, build the
// plan, then write it into the customer. With historyNo 0 the slip number is looked up in the
// history; any other value means that an existing entry is overwritten. New steps that can fail
// belong before the writing stage, since nothing here rolls the customer back.
qint32 puf_GetRetailData(CustEntryH1& m, const QString& denpyoNo, qint32 kind, qint32 historyNo)
{
    return guarded(QStringLiteral("puf_GetRetailData"), QStringLiteral(","), [&]() -> qint32 {
        auto sl = subLink(m);
        if (sl->Connect_Status() == -1)
            return -1;
        const qint16 read = sl->GetCmIF(m.pust_StoreCD, QStringLiteral("00"), denpyoNo);
        if (read == 1)
            return 1;
        if (read != 0)
            return -1;
        // Kept as soon as the slip is read, so it is there even when the import then stops with -2
        // or -3.
        m.pust_Free1Str = sl->Free1_Str();

        CustStoreC1& c = *m.puob_CustStore;
        RetailPlan p;
        // The first article found decides the kind, in the order right lens, left lens, frame,
        // other goods. A slip with a contact lens and care goods therefore counts by its lens.
        if (Common::IsNumeric(sl->LnzR_Item_cd())) {
            p.kind = wholeOf(sl->LnzR_Goods_kbn());
        } else if (Common::IsNumeric(sl->LnzL_Item_cd())) {
            p.kind = wholeOf(sl->LnzL_Goods_kbn());
        } else if (Common::IsNumeric(sl->Frm_Item_cd())) {
            p.kind = wholeOf(sl->Frm_Goods_kbn());
        } else if (!sl->Etc_Item_cd() || sl->Etc_Item_cd()->Count() == 0) {
            // A slip without a single article is answered like a missing one.
            return 1;
        } else {
            p.kind = wholeOf(sl->Etc_Goods_kbn()->Item(1));
            // Asked only for slips without lens and frame, and only with the hearing-aid switch on
            // and a checker present. A hit replaces the goods kind just read.
            if (m.puob_SysParm && m.puob_SysParm->Hochoki() && m.puob_HochoCheck &&
                m.puob_HochoCheck->ExistHochoRetail(denpyoNo))
                p.kind = 4;
        }
        // Kind 0 takes whatever the slip is. A caller that expects 3 and gets a slip of kind 1
        // sees message 20048 and -2.
        if (kind != 0 && kind != p.kind) {
            msg(m, QStringLiteral("20048"));
            return -2;
        }
        // The switches below send unlisted kinds to their default branch, so a kind out of range
        // has to stop here.
        if (p.kind < 1 || p.kind > 4)
            return -1;

        // Already in the history of its kind: the clerk says whether it is
        // taken again, over the later of the entries that carry it.
        int page = 0;
        if (historyNo == 0) {
            int found = 0;
            switch (p.kind) {
            case 1: found = c.GLASS()->SearchDenpyoNo(denpyoNo); break;
            case 2: found = c.CONTACT()->SearchDenpyoNo(denpyoNo); break;
            case 3: found = c.URIAGE_OTHER()->SearchDenpyoNo(denpyoNo); break;
            default: found = c.HOCHO()->SearchDenpyoNo(denpyoNo); break;
            }
            if (found > 0) {
                if (msg(m, QStringLiteral("22006"), Platform::vbYesNo) == Platform::vbNo)
                    return -3;
                // The search gives a position, not a history number. It is put into historyNo only
                // to mark the overwrite; the real number is read from the found entry further
                // down.
                historyNo = found;
                page = found;
            }
        } else {
            // For kinds 1, 2 and 4 the entry on the current page is taken, so a caller that passes
            // a history number must have that page current.
            switch (p.kind) {
            case 1: page = c.GlassCurrentPage(); break;
            case 2: page = c.ContactCurrentPage(); break;
            case 3: page = historyNo; break;
            default: page = c.HochoCurrentPage(); break;
            }
        }
        p.overwrite = historyNo != 0;
        p.position = page;

        const QString date = sl->Sales_Date();
        const QString tanto = sl->Tanto_cd_1();
        auto sales = salesOf(c, p.kind);
        if (!p.overwrite) {
            // The number comes from the history of the kind itself, and the sale record made later
            // is filed under the same one.
            p.historyNo = p.kind == 1   ? c.GLASS()->NewHistoryNo()
                          : p.kind == 2 ? c.CONTACT()->NewHistoryNo()
                          : p.kind == 3 ? c.URIAGE_OTHER()->NewHistoryNo()
                                        : c.HOCHO()->NewHistoryNo();
            // Other goods have no entry that stores the shop, so its code is not converted and
            // cannot raise a type mismatch for them.
            const qint32 store = p.kind == 3 ? 0 : wholeOf(m.pust_StoreCD);
            switch (p.kind) {
            case 1: {
                // The temporary collection only serves to make the record; the customer's history
                // gets it in the writing stage. The same is done for contact lenses and hearing
                // aids.
                CustStoreC2 scratch;
                p.glass = scratch.Add(m.pust_StoreCD, m.pukey_UniqueKey.text(), p.historyNo, date, denpyoNo, 0, {}, {}, {}, {},
                                      m.pust_StoreCD, 0, 0, 0, {}, {}, 0, 0, 0, 0, {}, {}, {}, {}, {}, {}, tanto);
                if (!p.glass)
                    return -1;
                p.glass->setChangeDataFLG(true);
                p.glass->setYOBI1(store);
                addMissingKindLines(*p.glass->KENGAN_DOSU());
                break;
            }
            case 2: {
                CustStoreC6 scratch;
                p.contact = scratch.Add(m.pust_StoreCD, m.pukey_UniqueKey.text(), p.historyNo, date, denpyoNo, 0, {}, {}, {},
                                        m.pust_StoreCD);
                if (!p.contact)
                    return -1;
                p.contact->setChangeDataFLG(true);
                p.contact->setYOBI1(store);
                p.contact->setYOBI2(tanto);
                addMissingKindLines(*p.contact->KENGAN_DOSU());
                break;
            }
            case 4: {
                CustStoreC14 scratch;
                p.hocho = scratch.Add(m.pust_StoreCD, m.pukey_UniqueKey.text(), p.historyNo, date, denpyoNo, 0, 0, tanto, {},
                                      {}, {}, m.pust_StoreCD);
                if (!p.hocho)
                    return -1;
                p.hocho->setChangeDataFLG(true);
                p.hocho->setYOBI1(store);
                // A new hearing-aid entry needs one audiogram line; when Add has not made it, a
                // line "1" with blank points is put in.
                if (p.hocho->AUDIOGRAM()->Count() == 0) {
                    const QStringList none(CustStoreC17::Points, QString());
                    if (!p.hocho->AUDIOGRAM()->Add(QStringLiteral("1"), none, none, none, none))
                        return -1;
                }
                break;
            }
            default:
                break;
            }
        } else {
            // The entry keeps its own history number, and so does an
            // other-goods record taken again: the record it replaces goes.
            switch (p.kind) {
            case 1:
                // This is the customer's own record, not a copy, so nothing may be set on it
                // before the writing stage. The same holds for the contact lens and hearing-aid
                // entries below.
                p.glass = c.GLASS()->Item(page);
                p.historyNo = p.glass->HISTORY_NO();
                break;
            case 2:
                p.contact = c.CONTACT()->Item(page);
                p.historyNo = wholeOf(p.contact->HISTORY_NO());
                break;
            case 4:
                p.hocho = c.HOCHO()->Item(page);
                p.historyNo = wholeOf(p.hocho->HISTORY_NO());
                break;
            default:
                // The new record takes over the number of the one it replaces, which is marked to
                // be removed by position. With no sale records at all there is nothing to remove,
                // and the number passed in is used.
                if (sales->Count() > 0) {
                    p.historyNo = sales->Item(page)->HISTORY_NO();
                    p.removePosition = true;
                } else {
                    p.historyNo = historyNo;
                }
                break;
            }
            // The sale record under the entry's number goes, once there are
            // any: a purchases list that lacks it is a failure like any
            // other, raised here while the customer is still untouched.
            if (p.kind != 3 && sales->Count() > 0) {
                p.removeKey = saleKey(p.historyNo);
                sales->Item(p.removeKey);
            }
        }
        // A sale record of that number stays only when it is the one
        // replaced: a second one under the same number would be refused.
        const QString key = saleKey(p.historyNo);
        // Overwriting entry 4 removes sale record "4", so the key counts as replaced and may be
        // used again. A new entry 5 with a sale record 5 still on file is stopped with error 457
        // before the customer is touched.
        const bool replaced = (!p.removeKey.isEmpty() && p.removeKey == key) ||
                              (p.removePosition && QString::number(sales->Item(page)->HISTORY_NO()) == key);
        if (!replaced && holdsKey(*sales, key))
            raise(457, Platform::DuplicateKeyText());

        // Built apart, goods lines included, so an error while reading the slip's lines leaves the
        // customer's purchases as they were.
        CustStoreC10 scratchSales;
        p.sale = scratchSales.Add(m.pust_StoreCD, m.pukey_UniqueKey.text(), p.kind, p.historyNo, date, denpyoNo, QString(),
                                  m.pust_StoreCD, tanto);
        buildLines(*sl, p.kind, *p.sale->URIAGE());
        if (p.kind == 1) {
            // The arrays run right then left as 0 and 1; the examination counts its sides 1 and 2,
            // hence the i + 1 when they are stored.
            const QString items[2] = {sl->LnzR_Item_cd(), sl->LnzL_Item_cd()};
            const std::shared_ptr<SubLinkLib::KeyedList<QString>> kakou[2] = {sl->LnzR_Kakou(), sl->LnzL_Kakou()};
            const QString tint[2] = {sl->LnzR_SenSyoku_cd(), sl->LnzL_SenSyoku_cd()};
            const QString material[2] = {sl->LnzR_Material_cd(), sl->LnzL_Material_cd()};
            for (int i = 0; i < 2; ++i) {
                p.lens[i].present = Common::IsNumeric(items[i]);
                // The processing texts are joined without a separator and cut to 24 bytes at a
                // character boundary.
                p.lens[i].specialOrder = prf_CutByte(joined(kakou[i]), 24);
                p.lens[i].tint = tint[i];
                p.lens[i].material = material[i];
            }
        }

        // Everything is read and checked: into the customer in one step.
        switch (p.kind) {
        case 1:
            // An overwritten examination takes just the slip's date, staff and number and keeps
            // its other values. A new one was given these three when it was made.
            if (p.overwrite) {
                c.setGlassCurrentPage(p.position);
                p.glass->setEXAM_DT(date);
                p.glass->setCYL_CONTROL(1, tanto);
                p.glass->setDENPYO_NO(denpyoNo);
                p.glass->setChangeDataFLG(true);
            } else {
                c.GLASS()->Append(p.glass);
                c.setGlassCurrentPage(c.GLASS()->Count());
            }
            // Runs for new and overwritten examinations alike, but skips a side without a lens, so
            // its earlier values remain.
            for (int i = 0; i < 2; ++i)
                if (p.lens[i].present) {
                    p.glass->setSPECIAL_ORDER(i + 1, p.lens[i].specialOrder);
                    p.glass->setCOLOR_BUNRUI(i + 1, p.lens[i].tint);
                    p.glass->setMATERIAL_CD(i + 1, p.lens[i].material);
                }
            break;
        case 2:
            if (p.overwrite) {
                c.setContactCurrentPage(p.position);
                p.contact->setEXAM_DT(date);
                p.contact->setDENPYO_NO(denpyoNo);
                p.contact->setYOBI2(tanto);
                p.contact->setChangeDataFLG(true);
            } else {
                c.CONTACT()->Append(p.contact);
                c.setContactCurrentPage(c.CONTACT()->Count());
            }
            break;
        case 4:
            if (p.overwrite) {
                c.setHochoCurrentPage(p.position);
                p.hocho->setEXAM_DT(date);
                p.hocho->setDENPYO_NO(denpyoNo);
                p.hocho->setSALES_CD(tanto);
                p.hocho->setChangeDataFLG(true);
            } else {
                c.HOCHO()->Append(p.hocho);
                c.setHochoCurrentPage(c.HOCHO()->Count());
            }
            break;
        default:
            break;
        }
        // The old sale record has to go before the new one is appended, because both use the same
        // key.
        if (!p.removeKey.isEmpty())
            sales->Remove(p.removeKey);
        if (p.removePosition)
            sales->Remove(p.position);
        // The new record goes to the end of the list, even when it replaces one from the middle.
        sales->Append(p.sale, key);
        if (p.kind == 3) {
            // Since the record was appended last, the count is its page, also after a replacement.
            // For the other kinds the current page was set together with the entry above.
            c.setUriageCurrentPage(sales->Count());
            p.sale->setChangeDataFLG(true);
        }
        c.setDENPYO_NO(denpyoNo);
        return 0;
    });
}

// Copies the reception's data over the customer field by field. A field that the reception leaves
// empty, or fills with something unusable, keeps the customer's present value. Answers 0 when
// read, 1 when there is no such reception, and -1 without a working reader or on failure.
qint32 puf_GetReceptData(CustEntryH1& m, Outside::CustInfoReader* reader, const QString& denpyoNo)
{
    return guarded(QStringLiteral("puf_GetReceptData"), QStringLiteral(":"), [&]() -> qint32 {
        if (!reader || reader->Status() == -1)
            return -1;
        // The reader is given a local copy, so the caller's number stays as it was whatever the
        // read does with its argument.
        QString number = denpyoNo;
        const qint32 r = reader->Read(number);
        if (r == -1)
            return -1;
        if (r == 1)
            return 1;
        CustStoreC1& c = *m.puob_CustStore;
        if (!reader->KanaName.isEmpty())
            c.setKANA_NM(reader->KanaName);
        if (!reader->KanjiName.isEmpty())
            c.setKANJI_NM(reader->KanjiName);
        // Only 1 and 2 are taken over; any other value leaves the customer's entry alone.
        if (reader->Sex == 1 || reader->Sex == 2)
            c.setSEX(reader->Sex);
        if (Common::IsDate(reader->BirthDay))
            c.setBIRTHDAY(reader->BirthDay);
        if (!reader->HomeTel.isEmpty())
            c.setHOME_TEL(reader->HomeTel);
        if (!reader->PortableTel.isEmpty())
            c.setPORTABLE_TEL(reader->PortableTel);
        // The contact's kind and remarks belong to the contact number and are taken only along
        // with it. Without a number, both are ignored even if the reception has them.
        if (!reader->ContactTel.isEmpty()) {
            c.setCONTACT_TEL(reader->ContactTel);
            c.setCONTACT_KBN(reader->ContactKind);
            if (!reader->ContactRemarks.isEmpty())
                c.setCONTACT_REMARKS(reader->ContactRemarks);
        }
        if (Common::IsDate(reader->VisitDate))
            c.setNEWEST_VISIT_DT(reader->VisitDate);
        if (!reader->Remarks.isEmpty())
            c.setREMARKS(reader->Remarks);
        return 0;
    });
}

qint32 puf_GetOrderData(CustEntryH1& m, const QString& denpyoNo, qint32 historyNo)
{
    return guarded(QStringLiteral("puf_GetOrderData"), QStringLiteral(","), [&]() -> qint32 {
        const auto slip = readSlip(m, denpyoNo);
        if (!slip)
            return -1;
        const bool isSlip = *slip == 0;
        Outside::SodaliteC1* order = &byName(m.puob_Order, Outside::kSodaliteC1);
        if (!Common::IsNumeric(denpyoNo))
            raise(Platform::errTypeMismatch, QStringLiteral("型が一致しません。"));
        // The number goes through a double, which is exact for 13 digits: whole numbers are held
        // without loss up to about 9,007,000,000,000,000.
        const qint32 o = order->puf_GetOrder(Common::CLngLng(Common::CDbl(denpyoNo)));
        if (o < 0)
            return -1;
        if (o == 1)
            return 0;
        CustStoreC1& c = *m.puob_CustStore;
        int page = c.GlassCurrentPage();
        bool clearFirst = false;
        std::shared_ptr<CustStoreC3> fresh;
        std::shared_ptr<CustStoreC11> freshSale;
        if (!isSlip) {
            if (historyNo == 0) {
                const int p = c.GLASS()->SearchDenpyoNo(denpyoNo);
                // A number already known as a contact lens or other-goods entry belongs there, so
                // no eyeglass examination is made for it and the import ends with 0.
                if (p < 1 && (c.CONTACT()->SearchDenpyoNo(denpyoNo) > 0 || c.URIAGE_OTHER()->SearchDenpyoNo(denpyoNo) > 0))
                    return 0;
                if (p >= 1) {
                    if (msg(m, QStringLiteral("22006"), Platform::vbYesNo) == Platform::vbNo)
                        return -3;
                    // As in the slip import, the position only marks that an existing examination
                    // is used; page is what selects it.
                    historyNo = p;
                    page = p;
                }
            }
            if (historyNo != 0) {
                clearFirst = true;
            } else {
                fresh = notSlipExam(m, denpyoNo);
                addMissingKindLines(*fresh->KENGAN_DOSU());
                // Checked while the new examination is still detached, so a clash raises 457
                // without leaving an examination that has no sale record.
                const QString key = saleKey(fresh->HISTORY_NO());
                if (holdsKey(*c.URIAGE_GLASS(), key))
                    raise(457, Platform::DuplicateKeyText());
                CustStoreC10 scratch;
                // There is no sales slip behind this record, so its date and staff stay empty; it
                // keeps the examination's number paired with a purchase.
                freshSale = scratch.Add(m.pust_StoreCD, m.pukey_UniqueKey.text(), 1, fresh->HISTORY_NO(), QString(), denpyoNo,
                                        QString(), m.pust_StoreCD, QString());
            }
        }
        // The examination that takes the order, and its first line.
        const auto e = fresh ? fresh : c.GLASS()->Item(page);
        // Fetched before anything is appended, so a missing page or line raises while the customer
        // is unchanged. A new examination has had its lines added above.
        const auto line = e->KENGAN_DOSU()->Item(1);

        if (fresh) {
            appendExam(c, fresh);
            c.URIAGE_GLASS()->Append(freshSale, saleKey(fresh->HISTORY_NO()));
        } else {
            c.setGlassCurrentPage(page);
        }
        if (clearFirst) {
            for (int i = 1; i <= 2; ++i) {
                line->setSPH(i, {});
                line->setCYL(i, {});
                line->setAX(i, {});
                line->setAddition(i, {});
                line->setPrism(i, {});
                line->setBase(i, {});
                line->setHENSIN(i, {});
                line->setPD(i, {});
                line->setNPD(i, {});
                line->setEYE_POINT(i, {});
                line->setWAY(i, 0);
            }
            // Needed only for an existing examination; a new one received its slip number and
            // change mark in notSlipExam.
            e->setDENPYO_NO(denpyoNo);
            e->setChangeDataFLG(true);
        }
        // Powers and distances go into the line, while the lens colour fields belong to the
        // examination itself. Both count the eyes 1 and 2.
        for (int i = 1; i <= 2; ++i) {
            const auto& v = order->eye(i);
            line->setSPH(i, v.SPH);
            line->setCYL(i, v.CYL);
            line->setAX(i, v.AX);
            line->setAddition(i, v.Add);
            line->setPrism(i, v.Prism);
            line->setBase(i, v.PrismBase);
            line->setHENSIN(i, v.HENSHIN);
            // Val reads the leading number of the text and gives 0 when there is none, so an empty
            // direction does not raise a type mismatch.
            line->setWAY(i, Common::CLng(Common::Val(v.Way)));
            line->setPD(i, v.PD);
            line->setNPD(i, v.NPD);
            line->setEYE_POINT(i, v.EP);
            e->setLENS_COLOR(i, v.Color);
            e->setLENS_NOUDO(i, v.ColAbbr);
            e->setLENS_NOUDO_UD(i, v.LColAbbr);
        }
        c.setDENPYO_NO(denpyoNo);
        // Tells the order component which history entry took its data, using the entry's own
        // number and not its page.
        order->HistoryNo = e->HISTORY_NO();
        return 0;
    });
}

// Fetches the goods pictures of a number. A number that is no sales slip first gets an examination
// to carry it; if the eyeglass history already has that number, the import ends with 0 and fetches
// nothing.
qint32 puf_GetGebutsuData(CustEntryH1& m, const QString& denpyoNo)
{
    return guarded(QStringLiteral("puf_GetGebutsuData"), QStringLiteral(","), [&]() -> qint32 {
        const auto slip = readSlip(m, denpyoNo);
        if (!slip)
            return -1;
        CustStoreC1& c = *m.puob_CustStore;
        if (*slip == 1) {
            if (c.GLASS()->SearchDenpyoNo(denpyoNo) > 0)
                return 0;
            appendExam(c, notSlipExam(m, denpyoNo));
            c.setDENPYO_NO(denpyoNo);
        }
        Outside::JasperC1& j = jasper(m);
        // Set on each call, because jasper() sets it only when it makes the component and a kept
        // one may still hold an earlier customer.
        j.CustBase = m.puob_CustStore;
        j.SlipNo = denpyoNo;
        j.puf_GetJpgFile();
        return 0;
    });
}

// Adds an examination for a number that is neither a sales slip nor in the eyeglass history yet;
// in the other two cases it answers 0 and changes nothing.
qint32 puf_GetLyraData(CustEntryH1& m, const QString& denpyoNo)
{
    return guarded(QStringLiteral("puf_GetLyraData"), QStringLiteral(","), [&]() -> qint32 {
        const auto slip = readSlip(m, denpyoNo);
        if (!slip)
            return -1;
        CustStoreC1& c = *m.puob_CustStore;
        if (*slip == 0 || c.GLASS()->SearchDenpyoNo(denpyoNo) > 0)
            return 0;
        auto e = notSlipExam(m, denpyoNo);
        // The picture name is the month folder, a backslash, the customer key and the history
        // number in at least three digits: customer 15 and history 3 end in "15_003". It is set
        // before the examination is appended.
        e->setYOBI3(monthFolder() + QLatin1Char('\\') + c.UNIQUE_KEY() +
                    Common::Format(e->HISTORY_NO(), QStringLiteral("_000")));
        appendExam(c, e);
        c.setDENPYO_NO(denpyoNo);
        return 0;
    });
}

// Copies the customer into the reception's link record and writes it over the caller's connection.
// Answers -1 without a link, a usable status or a customer key, and when the write fails.
qint32 pus_SetCustLink1(CustEntryH1& m, Outside::ReceptCustUpdate* link, Ado::Connection& cn, const QString& denpyoNo,
                        Common::CustomerKey uniqueKey)
{
    try {
        if (!link)
            return -1;
        // The connection is handed over before the status is asked, so the status is that of the
        // link with this connection.
        link->Connection = &cn;
        if (link->Status() == -1)
            return -1;
        CustStoreC1& c = *m.puob_CustStore;
        link->SlipNo = denpyoNo;
        // The link record needs the customer.
        if (!uniqueKey)
            return -1;
        link->UniqueKey = uniqueKey.toDouble();
        link->KanjiName = c.KANJI_NM();
        link->KanaName = c.KANA_NM();
        link->Sex = static_cast<qint16>(c.SEX());
        link->CustomerNo = c.CUSTOMER_NO();
        link->BirthDay = c.BIRTHDAY();
        // The age is worked out only from a valid birthday; otherwise the text stays empty, so
        // that no false age is sent.
        link->Age = Common::IsDate(c.BIRTHDAY()) ? QString::number(c.Age()) : QString();
        link->LyraKey = c.LYRA_KEY();
        link->StoreCd = c.STORE_CD();
        link->HomeTel = c.HOME_TEL();
        link->PortableTel = c.PORTABLE_TEL();
        link->ContactTel = c.CONTACT_TEL();
        link->ContactKind = c.CONTACT_KBN();
        link->ContactRemarks = c.CONTACT_REMARKS();
        // With this setting the remarks are withheld: the flag goes out as false and the text
        // empty. The two have to stay in step.
        link->RemarksGiven = Platform::Settings::Common(QStringLiteral("KIGYO")) != QLatin1String("000011");
        link->Remarks = link->RemarksGiven ? c.REMARKS() : QString();
        return link->Update() == -1 ? -1 : 0;
    } catch (const Platform::ComError&) {
    } catch (const std::exception&) {
    }
    // Both handlers above end here without a box, so the caller learns of the failure only from
    // the -1.
    return -1;
}

// Posts the visit with the customer's names and telephone numbers and the reception's staff.
// Unlike the two customer link writers, it shows its errors through the message component when
// there is one; the answer is -1 with or without it.
qint32 pus_SetVisitLink(CustEntryH1& m, std::shared_ptr<Outside::LastVisitInfo>& visitLink,
                        const Outside::CustInfoReader* custInfo, Ado::Connection& cn)
{
    try {
        // With the switch off, or with an opening slip number that is not numeric, there is
        // nothing to post, and that counts as success.
        if (!m.puob_SysParm || !m.puob_SysParm->UseLyra() || !Common::IsNumeric(m.pust_DenpyoNO))
            return 0;
        Outside::LastVisitInfo& visit = byName(visitLink, Outside::kLastVisitInfo);
        if (visit.Status() == -1)
            return -1;
        CustStoreC1& c = *m.puob_CustStore;
        QString tel = QStringLiteral("自宅:") + (c.HOME_TEL().isEmpty() ? QStringLiteral("データなし") : c.HOME_TEL()) +
                      QStringLiteral("  ");
        if (!c.CONTACT_TEL().isEmpty())
            tel += QStringLiteral("連絡先:") + c.CONTACT_TEL() + QStringLiteral("  ");
        // The staff takes 58 bytes where it fits; a longer one goes whole.
        QString staff = QStringLiteral("担当者:") + (custInfo ? custInfo->Staff : QString());
        // The label alone takes 7 bytes, so an empty staff name is padded with 51 spaces and an
        // 8-byte name with 43. The width is counted in Shift-JIS bytes so that the mark added
        // behind it starts at the same column.
        const int pad = 58 - Common::LenB(staff);
        if (pad > 0)
            staff += QString(pad, QLatin1Char(' '));
        staff += QStringLiteral("（後入力）");
        visit.Connection = &cn;
        // Of the home telephone only the last four characters go as a separate value; the full
        // number is in the telephone text.
        return visit.PostVisit(c.STORE_CD(), c.KANJI_NM(), c.KANA_NM(), c.HOME_TEL().right(4), m.pust_DenpyoNO,
                               QStringLiteral("02"), tel, staff) == -1
                   ? -1
                   : 0;
    } catch (const Platform::ComError& e) {
        if (m.puob_Message) {
            m.puob_Message->setErrObject(e);
            m.puob_Message->DBERRDSP(QString(), cn.errors(), 0, QString());
        }
    } catch (const std::exception& e) {
        if (m.puob_Message) {
            m.puob_Message->setErrObject(Platform::errInvalidArgument, QString::fromUtf8(e.what()));
            m.puob_Message->DBERRDSP(QString(), cn.errors(), 0, QString());
        }
    }
    return -1;
}

// Writes the customer into the link record of the slip under the shop code of the module. The
// component is kept in the caller's pointer for the next call. An error raised here gives -1, and
// only a failed creation shows a box.
qint32 pus_SetCustLink2(CustEntryH1& m, std::shared_ptr<Outside::CustLinkUpdate>& custLink, Ado::Connection& cn,
                        const QString& denpyoNo)
{
    try {
        Outside::CustLinkUpdate& link = byName(custLink, Outside::kCustLinkUpdate);
        link.Connection = &cn;
        CustStoreC1& c = *m.puob_CustStore;
        link.KanaName = c.KANA_NM();
        link.KanjiName = c.KANJI_NM();
        // This link takes the sex as text, where the reception link above takes a number.
        link.Sex = QString::number(c.SEX());
        link.Age = Common::IsDate(c.BIRTHDAY()) ? QString::number(c.Age()) : QString();
        link.HomeTel = c.HOME_TEL();
        link.ContactTel = c.CONTACT_TEL();
        link.UniqueKey = c.UNIQUE_KEY();
        return link.Update(m.pust_StoreCD, QStringLiteral("00"), denpyoNo) == -1 ? -1 : 0;
    } catch (const Platform::ComError&) {
    } catch (const std::exception&) {
    }
    return -1;
}

} // namespace CustEntryLib::CustEntryH3
