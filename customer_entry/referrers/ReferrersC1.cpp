/*
 * Shows a customer's family list and referral list in the two grids of one window, and prints or
 * previews them. The host passes keys, customer object, connection and row cursors through the
 * setters, then calls Show. The window's load event prepares the function keys and grids, and
 * prf_SetList fills them. FillGrid turns either cursor into blocks of rows, while prfn_SetHonnin
 * builds the customer's own block from the object in memory. Most of the handed-over values sit in
 * static members of ReferrersH1, so instances of the component share them. The cursors are read
 * once and dropped when the fill ends.
 */
#include "ReferrersC1.h"

#include "ReferrersF1.h"
#include "ReferrersH1.h"
#include "ReferrersR.h"

#include "Clock.h"
#include "ComError.h"
#include "Conversions.h"
#include "CustEntryRecords.h"
#include "CustStoreC1.h"
#include "CustStoreSale.h"
#include "ErrorText.h"
#include "Factory.h"
#include "FlexGrid.h"
#include "Format.h"
#include "MasterLib.h"
#include "FuncKeyBar.h"
#include "MessageService.h"
#include "MousePointer.h"
#include "NumericText.h"
#include "Trim.h"
#include "Twips.h"
#include "SysParmError.h"

#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace ReferrersLib {

// ---- module ReferrersH1 ---------------------------------------------------

// A parameter that cannot be read keeps the add-in switch as it was and is
// reported with the errors of the connection it was read on.
bool ReferrersH1::funcGetSysStatus()
{
    // Without a message object the failure stays silent, and the caller learns of it only from the
    // false result.
    const auto report = [](const Platform::ComError& e, const Ado::Errors& errors) {
        if (!puob_Message) return;
        puob_Message->setErrObject(e);
        puob_Message->DBERRDSP(QStringLiteral("11001"), errors, {},
                               QStringLiteral("CustCall.CustCallH1.funcGetSysStatus"));
    };
    try {
        // A negative result means the read failed and 0 means the parameter was read. A positive
        // result falls back to "1", so the add-in counts as on when no value was obtained.
        const int found = puob_SysParm->GetSysParm(1090);
        if (found < 0) {
            report(SysCommon::UnreadParameters(*puob_SysParm), puob_SysParm->LastErrors());
            return false;
        }
        pust_AddinKbn = found == 0 ? puob_SysParm->NAIYO() : QStringLiteral("1");
        return true;
    } catch (const Platform::ComError& e) {
        // Without a connection an empty error list is passed, so the report itself does not depend
        // on a connection being set.
        report(e, puob_DBCon ? puob_DBCon->errors() : Ado::Errors());
        return false;
    }
}

// The switch is compared as a number, not as text, so an empty value gives false.
bool ReferrersH1::AddinOn()
{
    return Common::Val(pust_AddinKbn) == 1;
}

// A new message object is made for each call, so this works without ReferrersH1::puob_Message.
void MsgDsp(const QString& code, const QString& title)
{
    auto msg = ReferrersH1::CreateObject<SysCommon::SysCommonC1>(QStringLiteral("SysCommon.SysCommonC1"));
    msg->MSGDSP(code, {}, title);
}

// ---- the component ---------------------------------------------------------

namespace {

const QColor kHeaderColour(244, 228, 179);
const QColor kFemaleColour(255, 234, 230);
const QString kAmountPattern = QStringLiteral("###,###,###,###");
const QString kTotalPattern = QStringLiteral("##,###,###,###");

QColor WindowColour()
{
    return QApplication::palette().color(QPalette::Base);
}

QString Text(const CustEntryRecords::RowCursor& rs, const QString& column)
{
    return rs.Fields(column).Text();
}

QString FormatAmount(qint64 value, const QString& pattern)
{
    return Common::Format(static_cast<double>(value), pattern);
}

// An amount cell of a recordset: empty for Null, else formatted.
QString FormatCell(const QVariant& value, const QString& pattern)
{
    if (!value.isValid() || value.isNull()) return {};
    const QString t = Ado::Field::TextOf(value);
    // Text that is not a number is shown as it stands instead of raising a conversion error.
    if (!Common::IsNumeric(t)) return t;
    return Common::Format(Common::CDbl(t), pattern);
}

// The sum is held in 64 bits but must stay in the 32-bit range. Adding first and testing
// afterwards is sound because two 32-bit values cannot overflow 64 bits: 2147483647 plus 1 gives
// 2147483648 and raises error 6.
void CheckedAdd(qint64& sum, qint64 value)
{
    sum += value;
    if (sum > std::numeric_limits<qint32>::max() || sum < std::numeric_limits<qint32>::min())
        throw Platform::ComError(6, QStringLiteral("オーバーフローしました。"));
}

struct Column {
    const char* header;
    int width;
    int align;
};

// The order must match the cells FillGrid joins for a family row and the OwnColumn numbers. The
// last three entries have no header and no width; they stand for the sort keys that prfn_SetHonnin
// puts in its rows.
const Column kFamilyColumns[] = {
    {"続柄", 820, Platform::FlexGrid::flexAlignLeftCenter},
    {"名前", 2940, Platform::FlexGrid::flexAlignLeftCenter},
    {"紹介者", 2940, Platform::FlexGrid::flexAlignLeftCenter},
    {"年齢", 600, Platform::FlexGrid::flexAlignRightCenter},
    {"職種", 1500, Platform::FlexGrid::flexAlignLeftCenter},
    {"最新来店日", 1400, Platform::FlexGrid::flexAlignCenterCenter},
    {"商品名", 2940, Platform::FlexGrid::flexAlignLeftCenter},
    {"来店数", 800, Platform::FlexGrid::flexAlignRightCenter},
    {"商品分類", 1960, Platform::FlexGrid::flexAlignLeftCenter},
    {"最新購入額", 1400, Platform::FlexGrid::flexAlignRightCenter},
    {"購入累計額", 1400, Platform::FlexGrid::flexAlignRightCenter},
    {"", 0, 0},
    {"", 0, 0},
    {"", 0, 0},
};

// The family columns without relation and referrer, which moves the amount from column 9 to column
// 7, as kReferralLayout states.
const Column kReferralColumns[] = {
    {"名前", 2940, Platform::FlexGrid::flexAlignLeftCenter},
    {"年齢", 800, Platform::FlexGrid::flexAlignRightCenter},
    {"職種", 1500, Platform::FlexGrid::flexAlignLeftCenter},
    {"最新来店日", 1400, Platform::FlexGrid::flexAlignCenterCenter},
    {"商品名", 2940, Platform::FlexGrid::flexAlignLeftCenter},
    {"来店数", 800, Platform::FlexGrid::flexAlignRightCenter},
    {"商品分類", 1960, Platform::FlexGrid::flexAlignLeftCenter},
    {"最新購入額", 1400, Platform::FlexGrid::flexAlignRightCenter},
    {"購入累計額", 1400, Platform::FlexGrid::flexAlignRightCenter},
};

// Leaves a grid with its header row only, so the first row added afterwards has index 1.
// FillGrid's row counter depends on this.
void InitGrid(Platform::FlexGrid& g, const Column* columns, int count, int headerColumns)
{
    g.Clear();
    // 15000 twips wide; the window places it 120 twips from its left edge.
    g.setFixedWidth(Platform::TwipsToPixels(15000));
    g.setFixedCols(0);
    g.setCols(count);
    g.setRows(1);
    g.setFixedRows(1);
    for (int c = 0; c < count; ++c) g.setTextMatrix(0, c, QString::fromUtf8(columns[c].header));
    for (int c = 0; c < headerColumns; ++c) {
        g.setRow(0);
        g.setCol(c);
        g.setCellBackColor(kHeaderColour);
        g.setCellAlignment(Platform::FlexGrid::flexAlignCenterCenter);
        g.setColWidth(c, columns[c].width);
    }
    // Columns past the headed ones get width 0: they exist and can hold text but are not seen.
    for (int c = headerColumns; c < count; ++c) g.setColWidth(c, 0);
}

// What one fill of a grid keeps from row to row.
struct FillState {
    // Values of the recordset row read just before, compared with the current row to tell a new
    // purchase, a new category or a further line of the same category. The customer's own rows do
    // not touch them.
    QString prevKey, prevDate, prevCategory;
    bool anyShown = false;
    // The customer whose block is being built, and the date of that customer's first row, which is
    // taken as the newest.
    QString shownKey, newestDate;
    // Grid index of the last row added. It must move with every AddItem, the own block's rows
    // included, since cells are painted and summed by this index.
    int rowCounter = 0;
    // Grid row that carries the amount of the current category; later lines of the category are
    // added into it.
    int categoryRow = 0;
    // Whether the last row read went into the grid. Lines of an older purchase clear it, so their
    // amounts are not added to a visible category.
    bool shown = false;
    qint64 sum = 0;
};

// The names of the recordset's columns for one of the two grids.
struct Layout {
    QString key, name, birth, sex, visits, gl, cl, oth, ho;
    bool family;
    const Column* columns;
    // colourColumns is how many columns from the left are painted and aligned; amountColumn is the
    // index of the category amount among the cells of a row.
    int colourColumns;
    int amountColumn;
};

const Layout kFamilyLayout{QStringLiteral("UNIQUEKEY"), QStringLiteral("SHIMEI"), QStringLiteral("CUBSBD"),
                           QStringLiteral("CUSSEX"), QStringLiteral("RAITENSU"), QStringLiteral("GLSUM"),
                           QStringLiteral("CLSUM"), QStringLiteral("OTHSUM"), QStringLiteral("HOSUM"),
                           true, kFamilyColumns, 11, 9};
const Layout kReferralLayout{QStringLiteral("CUBS_UNIQUE_KEY"), QStringLiteral("CUBS_CUSTOM_MEI"),
                             QStringLiteral("CUBS_BIRTH_DT"), QStringLiteral("CUBS_SEX"),
                             QStringLiteral("CUBS_BUY_TIMES"), QStringLiteral("CUBS_GL_AMT_SUM"),
                             QStringLiteral("CUBS_CL_AMT_SUM"), QStringLiteral("CUBS_OTH_AMT_SUM"),
                             QStringLiteral("CUBS_HO_AMT_SUM"), false, kReferralColumns, 9, 7};

// The row colour of a sex code; any other code keeps the last one.
void PickColour(const QString& sex, QColor& colour)
{
    if (sex == QLatin1String("1")) colour = WindowColour();
    else if (sex == QLatin1String("2")) colour = kFemaleColour;
}

// Fills one grid from its recordset, one block per customer: the newest
// purchase's lines, amounts of one category summed on the category's first
// row. Customers are told apart by their unique key, never by their name,
// so that two members of the same name keep their own blocks and sums.
// The customer's own block, built from the in-memory customer: adds his
// total to the sum and answers the rows added, or -1 after a failure.
using OwnRows = std::function<qint32(qint64& sum)>;

// The cursor must deliver each customer's rows together, newest date first, with equal categories
// side by side, because every decision compares only with the previous row and the block's first
// row. The colour comes in by reference, so an unknown sex code takes the colour of the row
// before, even across the two grids. After a false result sumOut is unchanged.
bool FillGrid(Platform::FlexGrid& g, CustEntryRecords::RowCursor& rs, const Layout& lay, QColor& colour, qint64& sumOut,
              const OwnRows& ownRows = {})
{
    FillState st;
    bool ownDone = false;
    g.setRedraw(false);
    while (!rs.Eof()) {
        const QString key = Common::Trim(Text(rs, lay.key));
        // Only the family list replaces the customer's recordset rows; the callback runs at the
        // first of them and the others are skipped. With no row under his key the callback never
        // runs and he does not appear.
        if (lay.family && key == ReferrersH1::pukey_UniqueKey.text()) {
            // The customer himself shows as registration holds him in
            // memory, once, where his first row would have gone.
            if (!ownDone) {
                ownDone = true;
                const qint32 added = ownRows ? ownRows(st.sum) : 0;
                if (added < 0) {
                    g.setRedraw(true);
                    return false;
                }
                // The own block has already been added to the grid, so the counter jumps over it.
                // With the counter at 3 and 2 rows added, the next customer starts at row 6.
                st.rowCounter += added;
                st.shown = false;
            }
            rs.MoveNext();
            continue;
        }
        const QString date = Text(rs, QStringLiteral("CSALE_SALE_DT"));
        const QString category = Text(rs, QStringLiteral("ITEM_NM"));
        // A change of customer or date makes the row New, even when the category name is the same
        // as before.
        enum { New, NewCategory, SameCategory } kind = New;
        if (key == st.prevKey && date == st.prevDate)
            kind = category == st.prevCategory ? SameCategory : NewCategory;

        QString relation, referrer, name, shownDate, age, job, visits, cat, amount, total;
        PickColour(Text(rs, lay.sex), colour);
        // The four category sums are added in 64 bits; the 32-bit limit is tested only when the
        // result joins the grid's sum.
        const auto totals = [&] {
            return qint64(ReferrersC1::prf_NullToLng(rs.Value(lay.gl))) + ReferrersC1::prf_NullToLng(rs.Value(lay.cl)) +
                   ReferrersC1::prf_NullToLng(rs.Value(lay.oth)) + ReferrersC1::prf_NullToLng(rs.Value(lay.ho));
        };
        if (kind == New) {
            if (lay.family) {
                relation = Common::Val(Text(rs, QStringLiteral("FAMKBN"))) == 1 ? QStringLiteral("代表者")
                                                                                : Common::Trim(Text(rs, QStringLiteral("ZOKUGARA")));
                referrer = Text(rs, QStringLiteral("SYOKAISYA"));
            }
            name = Text(rs, lay.name);
            shownDate = date;
            age = ReferrersC1::prf_GetAge(rs.Value(lay.birth));
            if (ReferrersH1::AddinOn()) job = Text(rs, QStringLiteral("JOB"));
            visits = Text(rs, lay.visits);
            cat = category;
            amount = FormatCell(rs.Value(QStringLiteral("CSALE_S_TTL")), kAmountPattern);
            total = FormatAmount(totals(), kTotalPattern);
        } else if (kind == NewCategory) {
            cat = category;
            amount = FormatCell(rs.Value(QStringLiteral("CSALE_S_TTL")), kAmountPattern);
        } else if (st.shown) {
            // The running amount is read back from the grid cell. With 10,000 on the category row
            // and a further line of 5,000, that cell becomes 15,000, and the further line gets a
            // row with only its goods name.
            qint64 v = ReferrersC1::prf_NullToLng(g.TextMatrix(st.categoryRow, lay.amountColumn));
            CheckedAdd(v, ReferrersC1::prf_NullToLng(rs.Value(QStringLiteral("CSALE_S_TTL"))));
            g.setTextMatrix(st.categoryRow, lay.amountColumn, FormatAmount(v, kAmountPattern));
        }
        st.prevKey = key;
        st.prevDate = date;
        if (kind != SameCategory) st.prevCategory = category;
        const QString goods = Common::Trim(Text(rs, QStringLiteral("CSALE_GOODS_NM")));

        // The first row of a customer opens the block and fixes its newest date. The customer's
        // total is added here alone, so it counts once however many lines follow.
        if (!st.anyShown || key != st.shownKey) {
            st.shown = true;
            st.anyShown = true;
            st.shownKey = key;
            st.newestDate = date;
            ++st.rowCounter;
            st.categoryRow = st.rowCounter;
            // The customer's sums belong to the person, not to a sale line; adding them on other
            // rows would multiply them.
            CheckedAdd(st.sum, totals());
        } else if (date == st.newestDate) {
            st.shown = true;
            ++st.rowCounter;
            // A further line of the same category leaves categoryRow where it is, so its amount
            // goes on gathering on the category's first row.
            if (kind == NewCategory) st.categoryRow = st.rowCounter;
        } else {
            st.shown = false;
        }

        if (st.shown) {
            QStringList cells;
            if (lay.family) cells << relation << name << referrer;
            else cells << name;
            // The order of the cells is the order of the grid's columns. Values left empty above,
            // such as name and age on later rows of a block, still take their place so that the
            // rest stay aligned.
            cells << age << job << shownDate << goods << visits << cat << amount << total;
            g.AddItem(cells.join(QLatin1Char('\t')) + QLatin1Char('\t'));
            g.setRow(st.rowCounter);
            for (int c = 0; c < lay.colourColumns; ++c) {
                g.setCol(c);
                g.setCellBackColor(colour);
                g.setCellAlignment(lay.columns[c].align);
            }
        }
        rs.MoveNext();
    }
    g.setRedraw(true);
    g.setHighLight(Platform::FlexGrid::flexHighlightNever);
    // The list opens at its first cell, whatever cell the fill touched last.
    g.setRow(g.Rows() > 1 ? 1 : 0);
    g.setCol(0);
    g.horizontalScrollBar()->setValue(0);
    g.verticalScrollBar()->setValue(0);
    sumOut = st.sum;
    return true;
}

} // namespace

// A component that cannot be made raises to the host that creates the list.
ReferrersC1::ReferrersC1()
{
    // The message object comes first because funcGetSysStatus reports through it, and the
    // parameter object must exist before the switch is read. A failed read does not stop the
    // construction; the switch keeps its value.
    ReferrersH1::puob_Message = ReferrersH1::CreateObject<SysCommon::SysCommonC1>(QStringLiteral("SysCommon.SysCommonC1"));
    m_form = std::make_unique<ReferrersF1>();
    // Creating the window reads the add-in switch.
    ReferrersH1::puob_SysParm = ReferrersH1::CreateObject<SysCommon::SysCommonC2>(QStringLiteral("SysCommon.SysCommonC2"));
    ReferrersH1::funcGetSysStatus();
    connect(m_form.get(), &ReferrersF1::Load, this, &ReferrersC1::prfrm_ReferrersF1_Load);
    connect(m_form.get(), &ReferrersF1::UnloadEvent, this, &ReferrersC1::prfrm_ReferrersF1_Unload);
    connect(m_form.get(), &ReferrersF1::F1FuncKeyBarKeyClick, this, &ReferrersC1::prfrm_ReferrersF1_F1FuncKeyBarKeyClick);
}

ReferrersC1::~ReferrersC1()
{
    // The window's signals are cut before it is destroyed, so that closing it cannot call back
    // into a component that is being taken down.
    m_form->disconnect(this);
    m_form.reset();
    ReferrersH1::pus_DBRelease();
    ReferrersH1::puob_SysParm.reset();
    ReferrersH1::puob_CustBase.reset();
}

void ReferrersC1::setFamilyKey(Common::CustomerKey key) { ReferrersH1::pukey_FamilyKey = key; }
void ReferrersC1::setUniqueKey(Common::CustomerKey key) { ReferrersH1::pukey_UniqueKey = key; }
void ReferrersC1::setFamily_Key(const QString& key) { ReferrersH1::pukey_FamilyKey = Common::CustomerKey::fromText(key); }
void ReferrersC1::setUnique_Key(const QString& key) { ReferrersH1::pukey_UniqueKey = Common::CustomerKey::fromText(key); }
void ReferrersC1::setInt_Unique_Key(double key) { ReferrersH1::pukey_IntUniqueKey = Common::CustomerKey::fromDouble(key); }
void ReferrersC1::setCustBase(std::shared_ptr<CustStoreLib::CustStoreC1> customer) { ReferrersH1::puob_CustBase = std::move(customer); }
void ReferrersC1::setKanji_Mei(const QString& name) { ReferrersH1::pust_KanjiMei = name; }
void ReferrersC1::setObjConnect(Ado::Connection* connection) { ReferrersH1::puob_DBCon = connection; }

// The flag records that the host supplied a list. A grid whose cursor was not supplied keeps its
// header row only.
void ReferrersC1::setFamily_Rs(const CustEntryRecords::RowCursor& rs)
{
    m_familyRs = rs;
    m_hasFamilyRs = true;
}

void ReferrersC1::setSyokaisya_Rs(const CustEntryRecords::RowCursor& rs)
{
    m_syokaiRs = rs;
    m_hasSyokaiRs = true;
}

// The load handler marks a failed load with 1 and hides the window; the unloading is done here,
// after ShowModeless has returned. An exception is kept from the host and leaves -1.
void ReferrersC1::Show()
{
    try {
        m_form->ShowModeless();
        if (m_showRetValue == 1) m_form->Unload();
    } catch (...) {
        m_showRetValue = -1;
    }
}

// The grids are set up before the fill, since InitGrid clears them and fixes the header row. The
// wait cursor is taken off on success and failure alike, because exceptions end in ok being false.
void ReferrersC1::prfrm_ReferrersF1_Load()
{
    m_form->move(0, 0);
    m_form->setCursor(Qt::WaitCursor);
    bool ok = false;
    try {
        prs_InitToolbar();
        prs_InitGrid();
        ok = prf_SetList();
    } catch (...) {
        ok = false;
    }
    m_form->unsetCursor();
    if (!ok) {
        m_showRetValue = 1;
        m_form->hide();
    }
}

// Nothing is written to cancel, so this handler does not hold the window open.
void ReferrersC1::prfrm_ReferrersF1_Unload(qint16& cancel)
{
    Q_UNUSED(cancel);
    // The host always hears 0, whatever it writes back.
    qint16 value = 0;
    emit ShowEnd(value);
}

void ReferrersC1::prfrm_ReferrersF1_F1FuncKeyBarKeyClick(qint16& key)
{
    // prs_Print turns its own failures into a message, so what arrives here comes mainly from
    // closing the window. An exception that carries no number is shown with 0.
    try {
        switch (key) {
        case 2: prs_Print(2); break;
        case 3: prs_Print(1); break;
        case 12: m_form->Unload(); break;
        default: break;
        }
    } catch (const Platform::ComError& e) {
        Platform::ErrorMsgBox(e.Number(), e.Description(), QStringLiteral("ReferrersF1:ocx_Toolbar_KeyClick Event"));
    } catch (const std::exception& e) {
        Platform::ErrorMsgBox(0, QString::fromUtf8(e.what()), QStringLiteral("ReferrersF1:ocx_Toolbar_KeyClick Event"));
    }
}

// The keys report their own error and the load goes on.
void ReferrersC1::prs_InitToolbar()
{
    const QString title = QStringLiteral("ReferrersF1:prs_InitToolbar Sub");
    try {
        Platform::FuncKeyBar* bar = m_form->FuncKeyBar;
        // Keys 1 to 11 are switched off first and the used ones switched on again, so a key
        // without an action in the click handler stays disabled.
        for (int k = 1; k <= 11; ++k) bar->setButtonEnabled(k, false);
        bar->setButtonEnabled(2, true);
        bar->setButtonCaption(2, QStringLiteral("02 印刷"));
        bar->setButtonEnabled(3, true);
        bar->setButtonCaption(3, QStringLiteral("03 ﾌﾟﾚﾋﾞｭｰ"));
        bar->setButtonEnabled(12, true);
        bar->setButtonCaption(12, QStringLiteral("12 中断"));
    } catch (const Platform::ComError& e) {
        Platform::ErrorMsgBox(e.Number(), e.Description(), title);
    } catch (const std::exception& e) {
        Platform::ErrorMsgBox(0, QString::fromUtf8(e.what()), title);
    }
}

void ReferrersC1::prs_InitGrid()
{
    // The family grid has 14 columns, 11 of them visible; all 9 referral columns are visible.
    InitGrid(*m_form->grdFamily, kFamilyColumns, 14, 11);
    InitGrid(*m_form->grdSyokai, kReferralColumns, 9, 9);
}

// Fills both grids, then the names and the two sums. Both cursors are dropped on every way out, so
// the lists have to be set again before another fill.
bool ReferrersC1::prf_SetList()
{
    try {
        QColor colour = WindowColour();
        qint64 familySum = 0, referralSum = 0;
        // A failure in the customer's own block arrives here as false and ends the load before the
        // referral grid is filled. The error has already been shown by prfn_SetHonnin.
        if (m_hasFamilyRs &&
            !FillGrid(*m_form->grdFamily, m_familyRs, kFamilyLayout, colour, familySum, [this](qint64& sum) {
                qint32 added = 0;
                prfn_SetHonnin(sum, added);
                return added;
            })) {
            m_familyRs = {};
            m_syokaiRs = {};
            return false;
        }
        // The result is not tested because the referral layout takes no own rows, and that is the
        // only case in which FillGrid returns false.
        if (m_hasSyokaiRs) FillGrid(*m_form->grdSyokai, m_syokaiRs, kReferralLayout, colour, referralSum);

        m_form->lbl_Kanji_Mei->setText(ReferrersH1::pust_KanjiMei + QStringLiteral("　様"));
        // Without a connection, or when no name is found, the label keeps the text it had.
        if (ReferrersH1::puob_DBCon) {
            if (const auto name = CustEntryRecords::ReferrerName(*ReferrersH1::puob_DBCon, ReferrersH1::pukey_IntUniqueKey))
                m_form->lbl_Ins_Kana_Mei->setText(*name + QStringLiteral("　様"));
        }
        m_form->lblFGokei->setText(FormatAmount(familySum, kAmountPattern));
        m_form->lblSGokei->setText(FormatAmount(referralSum, kAmountPattern));
    } catch (...) {
        m_familyRs = {};
        m_syokaiRs = {};
        return false;
    }
    m_familyRs = {};
    m_syokaiRs = {};
    return true;
}

namespace {

// The number in a money text, or 0 when its trimmed text is not numeric.
double NumericOrZero(const QString& text)
{
    const QString t = Common::Trim(text);
    return Common::IsNumeric(t) ? Common::CDbl(t) : 0.0;
}

// The number in a money text, 0 for the empty text; other text that is no
// number raises type mismatch.
double NumberOrEmpty(const QString& text)
{
    const QString t = Common::Trim(text);
    return t.isEmpty() ? 0.0 : Common::CDbl(t);
}

// Generic ascending order of grid cells: numbers as numbers when both cells
// are numeric, else as text.
int CompareGeneric(const QString& a, const QString& b)
{
    if (Common::IsNumeric(a) && Common::IsNumeric(b)) {
        const double x = Common::CDbl(a), y = Common::CDbl(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return QString::compare(a, b, Qt::CaseInsensitive);
}

// Column numbers of the customer's own block. They must follow kFamilyColumns, because the cells
// are written to the grid by these numbers.
enum OwnColumn { cRelation = 0, cName = 1, cReferrer = 2, cAge = 3, cJob = 4, cDate = 5, cGoods = 6, cVisits = 7,
                 cCategory = 8, cAmount = 9, cTotal = 10, cCode = 11, cHistory = 12, cGoodsCode = 13 };

} // namespace

// Appends the customer's block to the family grid in three passes: it finds the newest purchase
// date, adds the lines of that date in sorted order, then writes the personal values and category
// sums into the rows. The result is the number of rows added, at least 1, or -1 after the error
// has been shown. It runs inside FillGrid, which needs that number to keep its row counter right.
void ReferrersC1::prfn_SetHonnin(qint64& familySum, qint32& result)
{
    Platform::FlexGrid& g = *m_form->grdFamily;
    // Rows count from 0, so the present row count is the index the block's first row will get.
    const int startRow = g.Rows();
    try {
        const auto& customer = ReferrersH1::puob_CustBase;
        if (!customer) throw Platform::ComError(91, Platform::ObjectNotSetText());
        auto items = ReferrersH1::CreateObject<Outside::MasterLibC5>(QStringLiteral("MasterLib.MasterLibC5"));
        auto details = ReferrersH1::CreateObject<Outside::MasterLibC6>(QStringLiteral("MasterLib.MasterLibC6"));

        // The newest purchase over glasses, contact lenses and other goods
        // (hearing aids do not count), the visits and the customer's total.
        const std::shared_ptr<CustStoreLib::CustStoreC10> kinds[] = {customer->URIAGE_GLASS(), customer->URIAGE_CONTACT(),
                                                                     customer->URIAGE_OTHER()};
        QString newest;
        bool flags[3] = {false, false, false};
        int visits = 0;
        double total = 0;
        for (int k = 0; k < 3; ++k) {
            const auto& records = kinds[k];
            for (int i = 1; i <= records->Count(); ++i) {
                const auto record = records->Item(i);
                // Each purchase record counts as a visit, even one without lines and whatever its
                // date.
                ++visits;
                const auto lines = record->URIAGE();
                if (lines && lines->Count() > 0) {
                    const QString date = record->SALE_DT();
                    // Dates are compared as text, so they must sort in time order as text. A later
                    // date clears the flags of the other kinds; an equal date adds its kind. If
                    // glasses and contact lenses share the newest date and other goods are older,
                    // the flags end as true, true, false. At k 0 only flags[0] can be set, so
                    // accepting an equal date there changes nothing.
                    const bool later = k == 0 ? date >= newest : date > newest;
                    if (later) {
                        newest = date;
                        std::fill(std::begin(flags), std::end(flags), false);
                        flags[k] = true;
                    } else if (date == newest) {
                        flags[k] = true;
                    }
                }
                for (int j = 1; lines && j <= lines->Count(); ++j) {
                    const auto line = lines->Item(j);
                    // The total covers the lines of all dates, not only the newest. An unreadable
                    // amount counts as 0 here: 12000 less 2000 adds 10000, while a blank discount
                    // takes nothing off.
                    total += NumericOrZero(line->AMT()) - NumericOrZero(line->NEBIKI());
                }
            }
        }
        const QColor colour = customer->SEX() == 2 ? kFemaleColour : WindowColour();
        const auto paintRow = [&](int row) {
            g.setRow(row);
            for (int c = 0; c <= cTotal; ++c) {
                g.setCol(c);
                g.setCellBackColor(colour);
                g.setCellAlignment(kFamilyColumns[c].align);
            }
        };

        const bool anyLine = flags[0] || flags[1] || flags[2];
        // A customer without purchase lines still gets one blank row, which carries his name, age
        // and the other personal values.
        if (!anyLine) {
            g.AddItem(QString(13, QLatin1Char('\t')) + QLatin1Char('\t'));
            paintRow(g.Rows() - 1);
        } else {
            // The lines of the newest purchase, ordered by category code,
            // history number and goods code.
            QList<QStringList> block;
            for (int k = 0; k < 3; ++k) {
                if (!flags[k]) continue;
                const auto& records = kinds[k];
                for (int i = 1; i <= records->Count(); ++i) {
                    const auto record = records->Item(i);
                    if (record->SALE_DT() != newest) continue;
                    const auto lines = record->URIAGE();
                    for (int j = 1; lines && j <= lines->Count(); ++j) {
                        const auto line = lines->Item(j);
                        QString code, category;
                        if (!Common::Trim(line->GOODS_KBN()).isEmpty()) {
                            // The code is padded to three digits, 5 becoming 005, before the
                            // lookup. When the lookup does not answer 0, the category name stays
                            // empty but the line is still listed.
                            code = Common::Format(line->GOODS_KBN(), QStringLiteral("000"));
                            if (items->GetMITEMCD(code) == 0) category = items->ITEM_NM();
                        }
                        // Unlike in the total, text that is no number raises here and ends the
                        // whole block with -1. Fractions are rounded down: 100.5 becomes 100 and
                        // -0.5 becomes -1.
                        const double amount = std::floor(NumberOrEmpty(line->AMT()) - NumberOrEmpty(line->NEBIKI()));
                        QStringList cells(14);
                        cells[cGoods] = line->GOODS_NM();
                        cells[cCategory] = category;
                        cells[cAmount] = Common::Format(amount, QStringLiteral("#,##0"));
                        cells[cCode] = code;
                        cells[cHistory] = Common::Format(static_cast<double>(record->HISTORY_NO()), QStringLiteral("0000000000"));
                        cells[cGoodsCode] = line->GOODS_CD();
                        block.append(cells);
                    }
                }
            }
            // Lines equal in all three keys stay in the order they were read. Sorting by code also
            // brings the lines of one category together, which the summing below needs because it
            // compares only neighbouring rows.
            std::stable_sort(block.begin(), block.end(), [](const QStringList& a, const QStringList& b) {
                for (int c : {cCode, cHistory, cGoodsCode})
                    if (const int d = CompareGeneric(a[c], b[c]); d != 0) return d < 0;
                return false;
            });
            for (const QStringList& cells : block) {
                g.AddItem(cells.join(QLatin1Char('\t')) + QLatin1Char('\t'));
                paintRow(g.Rows() - 1);
            }
        }

        // The customer's own values on the block's first row.
        QString relation;
        const double kbn = Common::Val(Common::Trim(customer->FAMILY_KBN()));
        // Code 1 gives the fixed title, code 2 looks the relation up by a numeric code, and any
        // other value leaves it empty.
        if (kbn == 1) {
            relation = QStringLiteral("代表者");
        } else if (kbn == 2) {
            const QString code = Common::Trim(customer->FAMILY_CD());
            if (Common::IsNumeric(code) && details->GetDETAIL(8, code) == 0) relation = Common::Trim(details->D_DETAIL_NM());
        }
        QString referrer;
        if (ReferrersH1::puob_DBCon) {
            // The customer object gives the referrer's key as a Double.
            const auto referrerKey = Common::CustomerKey::fromDouble(customer->YOBI3());
            if (const auto name = CustEntryRecords::ReferrerName(*ReferrersH1::puob_DBCon, referrerKey)) referrer = *name;
        }
        QString job;
        if (ReferrersH1::AddinOn() && ReferrersH1::puob_DBCon) {
            if (const auto occupation = CustEntryRecords::Occupation(*ReferrersH1::puob_DBCon, customer->UniqueKey()))
                job = *occupation;
        }
        QString totalText;
        // A total of 0 leaves the cell blank and adds nothing. Otherwise the sum may raise the
        // overflow error, which is caught below and gives -1.
        if (total != 0) {
            totalText = Common::Format(total, QStringLiteral("###,###,###,###"));
            CheckedAdd(familySum, Common::CLng(total));
        }
        const QVariant values[] = {relation, Common::Trim(ReferrersH1::pust_KanjiMei), referrer,
                                   prf_GetAge(customer->BIRTHDAY()), job, newest, QString::number(visits), totalText};
        const int columns[] = {cRelation, cName, cReferrer, cAge, cJob, cDate, cVisits, cTotal};
        // values and columns run in parallel, so an entry added to one needs its partner in the
        // other and a new loop limit.
        for (int i = 0; i < 8; ++i) g.setTextMatrix(startRow, columns[i], prf_NullToStr(values[i]));

        // One summed amount per category, on the category's first row.
        if (anyLine) {
            int groupRow = startRow;
            QString groupName = g.TextMatrix(startRow, cCategory);
            double groupAmount = NumberOrEmpty(g.TextMatrix(startRow, cAmount));
            const int last = g.Rows() - 1;
            // Neighbouring rows with the same category name form a group. With rows A 10,000, A
            // 5,000 and B 3,000, the second row adds up to 15,000 and its category and amount are
            // cleared; the third row then causes 15,000 to be written on the first row and starts
            // group B.
            for (int r = startRow + 1; r <= last; ++r) {
                const QString name = g.TextMatrix(r, cCategory);
                if (name == groupName) {
                    groupAmount += NumberOrEmpty(g.TextMatrix(r, cAmount));
                    g.setTextMatrix(r, cCategory, {});
                    g.setTextMatrix(r, cAmount, {});
                } else {
                    g.setTextMatrix(groupRow, cAmount, Common::Format(groupAmount, kAmountPattern));
                    groupRow = r;
                    groupName = name;
                    groupAmount = NumberOrEmpty(g.TextMatrix(r, cAmount));
                }
            }
            // The last group has no following row to trigger its writing, so it is written here.
            // When it is a single row, that row already shows its own amount.
            if (groupRow != last) g.setTextMatrix(groupRow, cAmount, Common::Format(groupAmount, kAmountPattern));
        }
        result = g.Rows() - startRow;
    } catch (const Platform::ComError& e) {
        Platform::ErrorMsgBox(e.Number(), e.Description(), QStringLiteral("ReferrersC1:prfn_SetHonnin Event"));
        result = -1;
    } catch (const Common::ValueError& e) {
        Platform::ErrorMsgBox(e.Number(), e.Description(), QStringLiteral("ReferrersC1:prfn_SetHonnin Event"));
        result = -1;
    } catch (const std::exception& e) {
        Platform::ErrorMsgBox(0, QString::fromUtf8(e.what()), QStringLiteral("ReferrersC1:prfn_SetHonnin Event"));
        result = -1;
    }
}

// Mode 1 opens the preview and any other mode prints. The sums are taken from the labels, so the
// report shows the same text as the window.
void ReferrersC1::prs_Print(int mode)
{
    std::unique_ptr<ReferrersR> report;
    // One report per call: the family list (with the referral list appended
    // when there are referrals), else the referral list alone.
    try {
        const Platform::FlexGrid& family = *m_form->grdFamily;
        const Platform::FlexGrid& referral = *m_form->grdSyokai;
        // Fewer than 2 rows means the header alone, so the list is empty. With both lists empty
        // only a message is shown and no report is made.
        if (family.Rows() < 2) {
            if (referral.Rows() < 2) {
                MsgDsp(QStringLiteral("10502"), kTitleList);
                return;
            }
            report = std::make_unique<ReferrersR2>();
            report->setReferrersF1R(m_form.get());
            report->FildTitle().Text = QStringLiteral("＜ 紹 介 一 覧＞");
            report->fldGokei().Text = m_form->lblSGokei->text();
        } else {
            report = std::make_unique<ReferrersR1>();
            report->setReferrersF1R(m_form.get());
            report->FildTitle().Text = QStringLiteral("＜ 家 族 一 覧＞");
            report->fldGokei().Text = m_form->lblFGokei->text();
        }
        report->FldSubTitle().Text = QStringLiteral("顧 客 名　") + ReferrersH1::pust_KanjiMei + QStringLiteral("　様");
        if (mode == 1) {
            report->ViewerGeometry = m_form->geometry();
            report->Show(m_form.get());
        } else {
            // The flag is raised before the run and tested after it, so a run that clears it ends
            // without printing.
            ReferrersH1::publ_PrintFlg = true;
            report->Run();
            if (ReferrersH1::publ_PrintFlg) report->PrintReport(true);
        }
    } catch (...) {
        QApplication::restoreOverrideCursor();
        MsgDsp(QStringLiteral("11010"), kTitleList);
        m_form->update();
    }
}

QString ReferrersC1::prf_GetAge(const QVariant& birth)
{
    // A missing, blank, unreadable or future birth date gives an empty text rather than an age.
    if (!birth.isValid() || birth.isNull()) return {};
    QDate d;
    if (birth.typeId() == QMetaType::QDateTime) d = birth.toDateTime().date();
    else if (birth.typeId() == QMetaType::QDate) d = birth.toDate();
    else {
        const QString t = Common::Trim(birth.toString());
        if (t.isEmpty()) return {};
        // The general date reader is tried first; only text it refuses is read as month/day/year,
        // from its first ten characters so that a time behind the date does no harm.
        if (const auto parsed = Common::ParseDateText(t)) d = *parsed;
        else d = QDate::fromString(t.left(10), QStringLiteral("MM/dd/yyyy"));
    }
    if (!d.isValid()) return {};
    const QDate today = Common::Clock::Today();
    int age = today.year() - d.year();
    // The year difference is one too high until the birthday is reached. Born 15 May 1980, a
    // customer is 43 on 14 May 2024 and 44 the day after.
    if (today.month() < d.month() || (today.month() == d.month() && today.day() < d.day())) --age;
    if (age < 0) return {};
    return QString::number(age);
}

QString ReferrersC1::prf_NullToStr(const QVariant& value)
{
    if (!value.isValid() || value.isNull()) return {};
    return Common::Trim(Ado::Field::TextOf(value));
}

// Gives 0 for anything that cannot be a 32-bit number: null, blank, non-numeric text or a value
// out of range. It also reads amounts back from grid cells, so it has to accept the text
// FormatAmount writes.
qint32 ReferrersC1::prf_NullToLng(const QVariant& value)
{
    if (!value.isValid() || value.isNull()) return 0;
    const QString t = Common::Trim(Ado::Field::TextOf(value));
    if (t.isEmpty() || !Common::IsNumeric(t)) return 0;
    const double v = Common::CDbl(t);
    // The range is tested before the conversion, so a value that is too large counts as 0 here,
    // while CheckedAdd raises for a sum that is too large.
    if (v > std::numeric_limits<qint32>::max() || v < std::numeric_limits<qint32>::min()) return 0;
    return Common::CLng(v);
}

} // namespace ReferrersLib
