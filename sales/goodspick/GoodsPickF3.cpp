/*
 * Lets the user mark any number of processing goods and copies the marked ones into the shared
 * record. The grid itself holds the working state: next to the visible number and name, each row
 * carries its mark, both prices and the goods code, so confirming needs no second read. Opening
 * connects and fills the grid, but only when KAKOU_MODE is "3". Marks are then switched row by
 * row, and the confirm button gathers them from top to bottom.
 */
#include "GoodsPickF3.h"

#include "ComError.h"
#include "CommandButton.h"
#include "Conversions.h"
#include "GoodsPickC1.h"
#include "NumericText.h"
#include "GoodsPickRows.h"
#include "SysCommon.h"
#include "Twips.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

namespace GoodsPickLib {

namespace {
// Background of the number and name cells of a marked row.
const QColor kMarked(255, 192, 128);
}

GoodsPickF3::GoodsPickF3(QWidget* parent) : PickDialog(QStringLiteral("GoodsPickF3"), parent)
{
    lbl_title = new QLabel(QStringLiteral("TITLE"), this);
    lbl_title->setObjectName(QStringLiteral("lbl_title"));
    Label1 = new QLabel(QStringLiteral("スペースキーで選択・解除"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label3 = new QLabel(QStringLiteral("省略時はＥＳＣキーを押して下さい"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    cmd_OK = new Platform::CommandButton(QStringLiteral("確定(&A)"), this);
    cmd_OK->setObjectName(QStringLiteral("cmd_OK"));
    cmd_Break = new Platform::CommandButton(QStringLiteral("中断(&Z)"), this);
    cmd_Break->setObjectName(QStringLiteral("cmd_Break"));
    // Rows are not chosen by number in this dialog, so the number box of the base class is hidden
    // and left out of the layout.
    txt_Count->hide();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Label1);
    buttons->addStretch();
    buttons->addWidget(cmd_OK);
    buttons->addWidget(cmd_Break);
    auto* all = new QVBoxLayout(this);
    all->addWidget(lbl_title);
    all->addWidget(MSFlexGrid1);
    all->addLayout(buttons);
    all->addWidget(Label3);
    MSFlexGrid1->setMinimumHeight(Platform::TwipsToPixels(4000));
    fitGridWidth(16, 5895);

    QObject::connect(cmd_OK, &QPushButton::clicked, this, [this] { cmd_OK_Click(); });
    QObject::connect(cmd_Break, &QPushButton::clicked, this, [this] { prsb_Cancel(); });
    QObject::connect(MSFlexGrid1, &Platform::FlexGrid::DblClick, this, [this] { toggleMark(); });
    // Space switches the mark of the current row. Enter does not confirm at once: it moves the
    // focus to the confirm button, which then has to be pressed.
    QObject::connect(MSFlexGrid1, &Platform::FlexGrid::KeyDown, this, [this](int& keyCode, int) {
        if (keyCode == 32)
            toggleMark();
        else if (keyCode == 13)
            cmd_OK->setFocus(Qt::OtherFocusReason);
    });
    installPreview();
}

void GoodsPickF3::opening()
{
    Form_Load();
    MSFlexGrid1->setFocus(Qt::OtherFocusReason);
}

void GoodsPickF3::Form_Load()
{
    lbl_title->setText(QStringLiteral("TITLE"));
    MSFlexGrid1->setRows(0);
    m_rows = 0;
    if (connect(QStringLiteral("GoodsPickF3.prfDBconnect")) != 0) {
        Record().SELECT_RESULT = emFailed;
        return;
    }
    MSFlexGrid1->setCols(6);
    // Columns 2 to 5 carry the mark, the purchase price, the retail price and the goods code. They
    // are data for cmd_OK_Click and are kept narrow, 100 each against 4150 for the name.
    const int widths[] = {1000, 4150, 100, 100, 100, 100};
    for (int c = 0; c < 6; ++c)
        MSFlexGrid1->setColWidth(c, widths[c]);
    if (Record().KAKOU_MODE == QLatin1String("3"))
        lbl_title->setText(QStringLiteral("特殊加工"));
    prsb_Grid_Make(Record().KAKOU_MODE);
}

void GoodsPickF3::prsb_Grid_Make(const QString& step)
{
    MSFlexGrid1->Clear();
    MSFlexGrid1->setRows(0);
    m_rows = 0;
    if (step != QLatin1String("3"))
        return;
    // The rows are collected before the grid is touched. If the read fails halfway, the collected
    // rows are dropped and the grid stays empty instead of showing part of the list.
    QList<QStringList> rows;
    try {
        for (const ProcessingGoods& g : ReadProcessingGoods(*m_cn))
            rows.append({g.name, NumberText(g.siirePrc), NumberText(g.kouriPrc), g.goodsCd});
    } catch (const Platform::ComError& e) {
        SysCommon::SysCommonC1 msg;
        msg.setErrObject(e);
        msg.DBERRDSP(QStringLiteral("11001"), m_cn->errors(), 0, QStringLiteral("GoodsPickF3.prsb_Grid_Make"));
        rows.clear();
    }
    m_rows = static_cast<int>(rows.size());
    MSFlexGrid1->setRows(m_rows);
    for (int r = 0; r < m_rows; ++r) {
        MSFlexGrid1->setTextMatrix(r, 0, QStringLiteral("%1").arg(r + 1, 4, 10, QLatin1Char('0')));
        MSFlexGrid1->setTextMatrix(r, 1, rows[r][0]);
        // Each row starts unmarked, so marks do not survive a new opening of the dialog.
        MSFlexGrid1->setTextMatrix(r, 2, QStringLiteral("0"));
        MSFlexGrid1->setTextMatrix(r, 3, rows[r][1]);
        MSFlexGrid1->setTextMatrix(r, 4, rows[r][2]);
        MSFlexGrid1->setTextMatrix(r, 5, rows[r][3]);
    }
    MSFlexGrid1->setColAlignment(1, Platform::FlexGrid::flexAlignLeftTop);
    fitGridWidth(m_rows, 5895);
    if (m_rows > 0)
        selectWholeRow(0);
}

// Switches column 2 of the current row between "0" and "1" and colours the row to match. Unmarking
// puts back the palette's base colour.
void GoodsPickF3::toggleMark()
{
    if (m_rows == 0)
        return;
    const int r = MSFlexGrid1->Row();
    const bool mark = MSFlexGrid1->TextMatrix(r, 2) == QLatin1String("0");
    MSFlexGrid1->setTextMatrix(r, 2, mark ? QStringLiteral("1") : QStringLiteral("0"));
    const QColor back = mark ? kMarked : QApplication::palette().color(QPalette::Base);
    // The back colour applies to the current cell, so row and column have to be set before each
    // call. This moves the selection.
    for (int c = 0; c < 2; ++c) {
        MSFlexGrid1->setRow(r);
        MSFlexGrid1->setCol(c);
        MSFlexGrid1->setCellBackColor(back);
    }
    // Stretches the selection over columns 0 to 2 again after the colouring moved the current
    // cell.
    MSFlexGrid1->setCol(0);
    MSFlexGrid1->setColSel(2);
}

// Packs the marked rows without gaps: marks on rows 0, 2 and 5 fill entries 0, 1 and 2 and give a
// count of 3. With no mark the count is 0 and the dialog closes all the same.
void GoodsPickF3::cmd_OK_Click()
{
    GoodsRecord& rec = Record();
    int n = 0;
    for (int r = 0; r < m_rows; ++r) {
        if (MSFlexGrid1->TextMatrix(r, 2) != QLatin1String("1"))
            continue;
        ++n;
        // The check stands before the writes, so no index reaches kKakouMax. One mark too many
        // shows a message and returns without finishing; KAKOU_COUNT keeps its value and the user
        // can unmark rows and confirm again.
        if (n > GoodsRecord::kKakouMax) {
            SysCommon::SysCommonC1().MSGDSP(QStringLiteral("51001"), {}, QStringLiteral("GoodsPickF3.cmd_OK_Click"));
            return;
        }
        rec.KAKOU[n - 1] = MSFlexGrid1->TextMatrix(r, 1);
        // The prices were put into the grid as text by prsb_Grid_Make and are turned back into
        // currency here.
        rec.K_SIIRE_PRC[n - 1] = Currency::CCur(MSFlexGrid1->TextMatrix(r, 3));
        rec.K_KOURI_PRC[n - 1] = Currency::CCur(MSFlexGrid1->TextMatrix(r, 4));
        rec.KAKOU_CODE[n - 1] = MSFlexGrid1->TextMatrix(r, 5);
    }
    rec.KAKOU_COUNT = n;
    finish();
}

// Esc leaves SELECT_RESULT as it is, so the choice goes on without special processing, whereas
// prsb_Cancel marks it as cancelled.
bool GoodsPickF3::previewKey(QWidget*, QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        finish();
        return true;
    }
    return false;
}

void GoodsPickF3::prsb_Cancel()
{
    Record().SELECT_RESULT = emCancelled;
    finish();
}

} // namespace GoodsPickLib
