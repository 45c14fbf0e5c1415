/*
 * Loads the chosen condition items and shows them read-only in a three-column grid. The
 * constructor builds the captions and the grid and then runs the load: key bar and grid are
 * prepared, the connection is opened, the masters are made on it, the rows are read into m_rows
 * and at last copied into the grid. The order matters, because the masters and the catalogue reads
 * need m_cn, and the grid is filled from m_rows after the whole read has succeeded. A database
 * error goes through the message object and leaves the grid without rows.
 */
#include "CondPickF1.h"

#include "CondRecords.h"
#include "Conversions.h"
#include "CreateNamed.h"
#include "FixedPitch.h"
#include "FlexGrid.h"
#include "ComError.h"
#include "SysCommon.h"

#include <QLabel>

namespace CondPickApp {

namespace {
const QString kSourceLoad = QStringLiteral("CondPick.prf_TempCondDefine_Set");
const long kErrSubscript = 9;   // subscript out of range

QFont gothic12() { return Platform::FixedPitchFont(12); }
} // namespace

CondPickF1::CondPickF1(CondProgram program, QWidget* parent)
    : Platform::Screen(QStringLiteral("CondPickF1"), 15360, 11520, parent), m_program(std::move(program))
{
    setWindowTitle(QStringLiteral("選択条件参照"));
    keyBar()->setObjectName(QStringLiteral("FuncKeyBarU11"));
    setKeyHandlerName(QStringLiteral("FuncKeyBarU11_KeyClick"));
    const auto caption = [&](const QString& name, const QString& text, int left, int width) {
        auto* l = place(new QLabel(text), this, name, left, 1800, width, 450);
        l->setAlignment(Qt::AlignCenter);
        l->setAutoFillBackground(true);
        l->setStyleSheet(QStringLiteral("background: rgb(192, 192, 192);"));
    };
    caption(QStringLiteral("xLabel1_0"), QStringLiteral("項目名"), 345, 2215);
    // The second caption starts at 345 + 2215 = 2560, exactly where the first one ends, so a
    // change of the first width has to be made in both calls and in the width of grid column 0.
    caption(QStringLiteral("xLabel1_1"), QStringLiteral("条件"), 345 + 2215, 11900);
    grd_msgrid = place(new Platform::FlexGrid, this, QStringLiteral("grd_msgrid"), 345, 2265, 14580, 7100);
    pufsansyojikou();
}

void CondPickF1::pufsansyojikou()
{
    // A component that cannot be made is named in the load's box; the
    // screen stays with its grid empty, keys 4 and 12 working.
    guard(QStringLiteral("Form_Load"), [this] {
        // A -1 here has already been reported, so the load just stops. After a 0 the connection is
        // there, which the masters and the catalogue reads depend on, since they use m_cn without
        // testing it.
        if (prf_FormInit() != 0) return;
        m_masters = MakeMasters(m_cn.get());
        prf_DataLoad();
    });
}

int CondPickF1::prf_FormInit()
{
    keyBar()->setGyoumu(QStringLiteral("選択条件参照"));
    prs_KeyCaption();
    prs_GridInit();
    prs_KeyEnabled();
    return prf_init_dbopen();
}

void CondPickF1::prs_KeyCaption() { setKeys({{4, QStringLiteral("04 条件定義")}, {12, QStringLiteral("12 終了")}}); }

void CondPickF1::prs_GridInit()
{
    grd_msgrid->Clear();
    grd_msgrid->setFixedRows(0);
    grd_msgrid->setFixedCols(0);
    grd_msgrid->setRows(0);
    grd_msgrid->setCols(3);
    grd_msgrid->setFont(gothic12());
    grd_msgrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grd_msgrid->setHighLight(Platform::FlexGrid::flexHighlightNever);
}

void CondPickF1::prs_KeyEnabled() { enableKeys({4, 12}); }

bool CondPickF1::prf_DataLoad()
{
    if (!prf_TempCondDefine_Set()) return false;
    prf_GridSet();
    return true;
}

// The range is tested on the double before the cast, because converting a double that does not fit
// a 32-bit integer is undefined in C++. A value of 2147483648 therefore gives 0, while 12.7 is cut
// to 12.
qint32 CondPickF1::prf_NullNum(const QVariant& value)
{
    const double v = Common::Val(prf_NullStr(value));
    return v > 2147483647.0 || v < -2147483648.0 ? 0 : qint32(v);
}

QString CondPickF1::prf_NullStr(const QVariant& value) { return Ado::Field::TextOf(value); }

QString CondPickF1::prf_CatalogName(qint16 no)
{
    const std::optional<CondViewLib::CondItemRow> c = CondViewLib::ReadCondItem(*m_cn, no);
    return c ? c->ItemNm : QString();
}

// The screen's own connection. A failure is reported with the provider's
// errors; the screen stays, its grid empty, keys 4 and 12 working.
// The messages, made by their name where the screen needs them.
std::shared_ptr<SysCommon::SysCommonC1> CondPickF1::messages()
{
    return Outside::CreateNamed<SysCommon::SysCommonC1>(QStringLiteral("SysCommon.SysCommonC1"));
}

// An open that raises and an open that returns without a connection end in the same place: the
// caught error is kept in own.error, and afterwards the test of m_cn alone decides. An unset open
// function leaves own empty and is reported the same way.
int CondPickF1::prf_init_dbopen()
{
    const QString source = QStringLiteral("CondPick.prf_init_dbopen");
    Runtime::OwnConnection own;
    try {
        if (m_program.open) own = m_program.open();
    } catch (const Platform::ComError& e) {
        own.error = e;
    }
    m_cn = std::move(own.connection);
    if (m_cn) return 0;
    const auto sys = messages();
    // Without a stored error, one is built from own.status, so the box has an error object in both
    // cases.
    sys->setErrObject(own.error ? *own.error : Platform::ComError(Platform::errDatabase, own.status, source));
    sys->DBERRDSP(QStringLiteral("11004"), own.errors, {}, source);
    return -1;
}

// Reads all chosen items into m_rows, or none: an error that reaches the outer handlers clears the
// rows already read and answers false, and prf_DataLoad then skips the grid. Trouble with the text
// or the catalogue name of one item is handled inside the loop and does not end the read.
bool CondPickF1::prf_TempCondDefine_Set()
{
    const auto messagesMade = messages();
    SysCommon::SysCommonC1& sys = *messagesMade;
    m_rows.clear();
    try {
        CondText text(*m_masters);
        CondViewLib::CondDefineRows rows = CondViewLib::CondDefineRows::Chosen(*m_cn);
        while (rows.next()) {
            // The item rows hold 101 items; a 102nd has no place.
            if (m_rows.size() >= 101)
                throw Platform::ComError(kErrSubscript, QStringLiteral("インデックスが有効範囲にありません。"), kSourceLoad);
            const CondViewLib::CondDefinePlaced& stored = rows.placed();
            CondItemView item;
            item.no = qint16(prf_NullNum(stored.No));
            // An item without a catalogue row keeps 0 in masterNo, kind and hyokbn, so it is
            // written out by the general layout of eight pairs.
            if (const std::optional<CondViewLib::CondItemRow> c = CondViewLib::ReadCondItem(*m_cn, item.no)) {
                item.masterNo = Common::CInt(Common::Val(c->ItemNo));
                item.kind = Common::CInt(Common::Val(c->Zokusei));
                item.hyokbn = Common::CInt(Common::Val(c->Hyokbn));
            }
            for (int s = 1; s <= 16; ++s) {
                item.val[size_t(s)] = prf_NullNum(stored.Cond[size_t(s)]);
                item.flg[size_t(s)] = qint16(prf_NullNum(stored.Flg[size_t(s)]));
                item.str[size_t(s)] = prf_NullStr(stored.Str[size_t(s)]);
            }
            // This must run before the lines and the name are built, as both read the title, use
            // and kind it sets. A missing definition brings the message, and the item is still
            // shown.
            if (!text.ReadMaster(item)) sys.MSGDSP(QStringLiteral("10007"), {}, kSourceLoad);
            ItemRow row;
            try {
                row.lines = text.prf_CondLines(item);
            } catch (...) {
                // The item keeps its place in the list as a row with no name and no lines, so the
                // row count still equals the number of chosen items.
                m_rows.push_back(ItemRow{});
                continue;
            }
            // A name that cannot be read is the database's error, and "-1".
            row.name = text.prf_ItemName(item, [&] {
                try {
                    return prf_CatalogName(item.no);
                } catch (const Platform::ComError& e) {
                    sys.setErrObject(e);
                    sys.DBERRDSP(QStringLiteral("11001"), m_cn->errors(), {}, kSourceLoad);
                }
                return QStringLiteral("-1");
            });
            m_rows.push_back(row);
        }
        return true;
    } catch (const Platform::ComError& e) {
        sys.setErrObject(e);
        sys.DBERRDSP(QStringLiteral("11001"), m_cn->errors(), {}, kSourceLoad);
    } catch (const std::exception& e) {
        sys.setErrObject(Platform::errDatabase, QString::fromUtf8(e.what()), kSourceLoad);
        sys.DBERRDSP(QStringLiteral("11001"), m_cn->errors(), {}, kSourceLoad);
    }
    m_rows.clear();
    return false;
}

void CondPickF1::prf_GridSet()
{
    grd_msgrid->setRedraw(false);
    grd_msgrid->setRows(0);
    for (const ItemRow& r : m_rows) {
        QStringList left, right;
        for (int k = 1; k <= 4; ++k) left << r.lines[size_t(k)];
        for (int k = 5; k <= 8; ++k) right << r.lines[size_t(k)];
        // Lines stand one below the other in a cell (the grid's line break).
        grd_msgrid->AddItem(r.name.trimmed() + u'\t' + left.join(u'\n') + u'\t' + right.join(u'\n'));
        const int row = grd_msgrid->Rows() - 1;
        grd_msgrid->setRowHeight(row, 1175);
        grd_msgrid->setColWidth(0, 2215);
        grd_msgrid->setColWidth(1, 5950);
        grd_msgrid->setColWidth(2, 5950);
        for (int c = 0; c < 3; ++c) {
            // Alignment and background are set for the current cell, so row and column have to be
            // selected before the two calls.
            grd_msgrid->setRow(row);
            grd_msgrid->setCol(c);
            // The name centred, the conditions left, all from the top of
            // the cell, where the first of the four lines stands.
            grd_msgrid->setCellAlignment(c == 0 ? int(Platform::FlexGrid::flexAlignCenterTop)
                                                : int(Platform::FlexGrid::flexAlignLeftTop));
            grd_msgrid->setCellBackColor(c == 0 ? QColor(191, 208, 193) : palette().color(QPalette::Base));
        }
    }
    grd_msgrid->setStyleSheet(QStringLiteral("gridline-color: rgb(242, 228, 172);"));
    grd_msgrid->setCurrentCell(-1, -1);   // read-only: no current cell shown
    grd_msgrid->setRedraw(true);
}

void CondPickF1::keyClick(int key)
{
    if (key == 4) prs_ToCondDef();
    else if (key == 12) prs_End();
}

void CondPickF1::prs_ToCondDef()
{
    // With no show function the screen still closes, which then ends the visit without a
    // successor.
    if (m_program.show) m_program.show(CondScreen::Definition);
    close();
}

void CondPickF1::prs_End() { close(); }

} // namespace CondPickApp
