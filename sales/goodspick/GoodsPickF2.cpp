/*
 * Runs the add-on step of a goods choice as one dialog that serves up to two passes. The pass is
 * held in the shared record's KAKOU_MODE: "1" works on list 52, "2" on list 53. Opening connects
 * and fills the grid for the current mode. Taking or skipping a detail writes the outcome to the
 * record and moves the mode on, then either refills the same grid for the second pass or closes.
 * The record's mode and flags must therefore be set before the dialog opens, since they decide
 * what is listed and what follows.
 */
#include "GoodsPickF2.h"

#include "ComError.h"
#include "CommandButton.h"
#include "GoodsPickC1.h"
#include "GoodsPickF3.h"
#include "GoodsPickRows.h"
#include "SysCommon.h"
#include "Twips.h"
#include "MasterRecords.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace GoodsPickLib {

GoodsPickF2::GoodsPickF2(QWidget* parent) : PickDialog(QStringLiteral("GoodsPickF2"), parent)
{
    lbl_title = new QLabel(QStringLiteral("TITLE"), this);
    lbl_title->setObjectName(QStringLiteral("lbl_title"));
    Label4 = new QLabel(QStringLiteral("No."), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label3 = new QLabel(QStringLiteral("省略時はＥＳＣキーを押して下さい"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    cmd_Break = new Platform::CommandButton(QStringLiteral("中断(&Z)"), this);
    cmd_Break->setObjectName(QStringLiteral("cmd_Break"));
    auto* number = new QHBoxLayout;
    number->addWidget(Label4);
    number->addWidget(txt_Count);
    number->addStretch();
    number->addWidget(cmd_Break);
    txt_Count->setFixedWidth(Platform::TwipsToPixels(900));
    auto* all = new QVBoxLayout(this);
    all->addWidget(lbl_title);
    all->addWidget(MSFlexGrid1);
    all->addLayout(number);
    all->addWidget(Label3);
    MSFlexGrid1->setMinimumHeight(Platform::TwipsToPixels(4000));
    fitGridWidth(16, 5495);

    QObject::connect(cmd_Break, &QPushButton::clicked, this, [this] { prsb_Cancel(); });
    // An empty grid has no row to select or to copy into the number box, hence the check first.
    QObject::connect(MSFlexGrid1, &Platform::FlexGrid::Click, this, [this] {
        if (m_rows == 0)
            return;
        m_currentRow = MSFlexGrid1->Row();
        selectWholeRow(m_currentRow);
        numberBoxFollowsRow();
    });
    // Only selection changes made while the grid has the focus reach the number box. Changes that
    // arrive while the focus is elsewhere, for instance in the number box itself, leave its text
    // alone.
    QObject::connect(MSFlexGrid1, &Platform::FlexGrid::SelChange, this, [this] {
        if (MSFlexGrid1->hasFocus() && m_rows > 0)
            numberBoxFollowsRow();
    });
    QObject::connect(MSFlexGrid1, &Platform::FlexGrid::KeyDown, this, [this](int& keyCode, int) {
        if (keyCode == 13) {
            // The key comes by reference and is zeroed before the take, because the take may
            // refill this grid or close the dialog.
            keyCode = 0;
            prsb_SetFuka(0);
        }
    });
    QObject::connect(MSFlexGrid1, &Platform::FlexGrid::DblClick, this, [this] { prsb_SetFuka(0); });
    QObject::connect(MSFlexGrid1, &Platform::FlexGrid::KeyPress, this, [this](int& ch) { digitTyped(ch); });
    installPreview();
}

void GoodsPickF2::opening()
{
    Form_Load();
    MSFlexGrid1->setFocus(Qt::OtherFocusReason);
}

// The title, grid, row count and number box are reset before the connection is tried, so a failed
// connection shows an empty list and not the rows of an earlier opening.
void GoodsPickF2::Form_Load()
{
    lbl_title->setText(QStringLiteral("TITLE"));
    MSFlexGrid1->setRows(0);
    m_rows = 0;
    txt_Count->clear();
    if (connect(QStringLiteral("GoodsPickF2.prfDBconnect")) != 0) {
        Record().SELECT_RESULT = emFailed;
        return;
    }
    m_typedDigit = 0;
    MSFlexGrid1->setCols(2);
    MSFlexGrid1->setColWidth(0, 1000);
    MSFlexGrid1->setColWidth(1, 4150);
    const QString mode = Record().KAKOU_MODE;
    // A mode other than "1" or "2" keeps the placeholder title, and prsb_Grid_Make leaves the list
    // empty for it.
    if (mode == QLatin1String("1"))
        lbl_title->setText(prfn_GetTitle(52));
    else if (mode == QLatin1String("2"))
        lbl_title->setText(prfn_GetTitle(53));
    prsb_Grid_Make(mode);
}

// A list without a title row gives an empty string. A failed read is reported here and also gives
// an empty string, so the caller can go on to fill the list.
QString GoodsPickF2::prfn_GetTitle(int listNo)
{
    try {
        MasterRecords::Rows rs = MasterRecords::ItemTitle(*m_cn, listNo);
        return rs.Eof() ? QString() : rs.Text(1);
    } catch (const Platform::ComError& e) {
        SysCommon::SysCommonC1 msg;
        msg.setErrObject(e);
        msg.DBERRDSP(QStringLiteral("11001"), m_cn->errors(), 0, QStringLiteral("GoodsPickF2.prfn_GetTitle"));
        return {};
    }
}

void GoodsPickF2::prsb_Grid_Make(const QString& step)
{
    MSFlexGrid1->Clear();
    MSFlexGrid1->setRows(0);
    m_rows = 0;
    const int list = step == QLatin1String("1") ? 52 : step == QLatin1String("2") ? 53 : 0;
    if (list == 0 || !m_cn)
        return;
    QStringList names;
    int count = 0;
    try {
        // Both reads share one try block: if either fails, the error is shown and the count
        // becomes 0, so names already read are not listed. With a count of 5 and 4 names, the row
        // numbered 0005 stands without a name.
        count = ReadDetailCount(*m_cn, list);
        names = ReadDetailNames(*m_cn, list);
    } catch (const Platform::ComError& e) {
        SysCommon::SysCommonC1 msg;
        msg.setErrObject(e);
        msg.DBERRDSP(QStringLiteral("11001"), m_cn->errors(), 0, QStringLiteral("GoodsPickF2.prsb_Grid_Make"));
        count = 0;
    }
    // The count sizes the list; the names fill it in detail order (a name
    // read past the count has no row, a row past the names has no name).
    m_rows = count;
    MSFlexGrid1->setRows(m_rows);
    for (int r = 0; r < m_rows; ++r) {
        // The number shown is the row index plus one, padded to four digits: row 0 shows 0001 and
        // row 11 shows 0012.
        MSFlexGrid1->setTextMatrix(r, 0, QStringLiteral("%1").arg(r + 1, 4, 10, QLatin1Char('0')));
        if (r < names.size())
            MSFlexGrid1->setTextMatrix(r, 1, names[r]);
    }
    MSFlexGrid1->setColAlignment(1, Platform::FlexGrid::flexAlignLeftTop);
    if (m_rows == 0) {
        txt_Count->clear();
        return;
    }
    fitGridWidth(m_rows, 5495);
    m_currentRow = 0;
    selectWholeRow(0);
    txt_Count->setText(MSFlexGrid1->TextMatrix(0, 0));
}

// Ends the current pass: skip 0 takes the selected detail, skip 1 leaves the add-on empty. From
// mode "1" with FUKA2_FLG "1" the next mode is "2" and the dialog stays open with list 53. With
// another flag value "2" is turned into "3" and the dialog closes, as it also does from mode "2".
void GoodsPickF2::prsb_SetFuka(int skip)
{
    GoodsRecord& r = Record();
    // Without a connection nothing can be listed: the dialog only lets the
    // user leave.
    if (!m_cn) {
        finish();
        return;
    }
    MSFlexGrid1->setFocus(Qt::OtherFocusReason);
    // Taking from an empty list skips the add-on.
    if (m_rows == 0)
        skip = 1;
    // The detail is read before anything else changes, because the grid may be refilled further
    // down.
    const QString detail = skip == 0 ? MSFlexGrid1->TextMatrix(MSFlexGrid1->Row(), 1) : QString();
    // A taken detail leaves the four prices of its add-on as they stand in the record; only a skip
    // sets them to zero.
    if (r.KAKOU_MODE == QLatin1String("1")) {
        r.ADD_1 = detail;
        if (skip == 1)
            r.S_ADD1_PRC = r.H_ADD1_PRC = r.K_ADD1_PRC = r.O_ADD1_PRC = Currency();
    } else if (r.KAKOU_MODE == QLatin1String("2")) {
        r.ADD_2 = detail;
        if (skip == 1)
            r.S_ADD2_PRC = r.H_ADD2_PRC = r.K_ADD2_PRC = r.O_ADD2_PRC = Currency();
    }
    QString next = QString::number(r.KAKOU_MODE.toInt() + 1);
    if (next == QLatin1String("2") && r.FUKA2_FLG != QLatin1String("1"))
        next = QStringLiteral("3");
    r.KAKOU_MODE = next;
    if (next == QLatin1String("2")) {
        lbl_title->setText(prfn_GetTitle(53));
        prsb_Grid_Make(next);
        // Set here as well, because prsb_Grid_Make returns before its own reset when the second
        // list is empty.
        m_currentRow = 0;
        return;
    }
    // This dialog is finished before the next one is shown, and the mode is already "3" by then,
    // which the special processing dialog needs to fill its list.
    finish();
    if (next == QLatin1String("3") && r.TOKUCHU_FLG == QLatin1String("1"))
        ShowModal(&F3());
}

// Returning true marks the key as handled. Enter in the number box only moves the focus to the
// grid when countEnter accepts the entry; a further Enter there takes the detail.
bool GoodsPickF2::previewKey(QWidget* target, QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        prsb_SetFuka(1);
        return true;
    }
    if (target == txt_Count && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        if (countEnter())
            MSFlexGrid1->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}

// Details already written in an earlier pass stay in the record; the cancelled result is what
// tells the choice was ended.
void GoodsPickF2::prsb_Cancel()
{
    Record().SELECT_RESULT = emCancelled;
    finish();
}

} // namespace GoodsPickLib
