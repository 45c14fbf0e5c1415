#include "SlipEntryF2.h"

#include "CommandButton.h"
#include "GoodsPickC1.h"
#include "Guard.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace SlipEntryApp {
namespace {

bool numeric(const QString& t)
{
    bool ok = false;
    t.toDouble(&ok);
    return ok;
}

} // namespace

SlipEntryF2::SlipEntryF2(SlipEntryH1& shared, QWidget* parent) : QDialog(parent), m_h(shared)
{
    setObjectName(QStringLiteral("SlipEntryF2"));
    setWindowTitle(QStringLiteral("取寄せフレーム振替"));
    auto* grid = new QGridLayout(this);
    auto* label = new QLabel(QStringLiteral("商品コード"), this);
    label->setObjectName(QStringLiteral("Label1"));
    grid->addWidget(label, 0, 0);
    txtGoodsCd = new QLineEdit(this);
    txtGoodsCd->setObjectName(QStringLiteral("txtGoodsCd"));
    txtGoodsCd->setMaxLength(13);
    txtGoodsCd->installEventFilter(this);
    grid->addWidget(txtGoodsCd, 0, 1, 1, 2);
    // Enter on a button presses it (a scanned frame brings the focus to ＯＫ,
    // and the next Enter takes the frame); Enter in the code box presses none.
    cmdOk = new Platform::CommandButton(QStringLiteral("ＯＫ"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdCan = new Platform::CommandButton(QStringLiteral("キャンセル"), this);
    cmdCan->setObjectName(QStringLiteral("cmdCan"));
    grid->addWidget(cmdOk, 1, 1);
    grid->addWidget(cmdCan, 1, 2);
    connect(cmdOk, &QPushButton::clicked, this,
            [this] { Runtime::Guard(objectName(), QStringLiteral("cmdOk_Click"), [this] { cmdOk_Click(); }); });
    connect(cmdCan, &QPushButton::clicked, this, [this] { cancel(); });
    m_h.pust_FrmGoodsCd.clear();
}

void SlipEntryF2::selectAll()
{
    txtGoodsCd->setFocus();
    txtGoodsCd->selectAll();
}

void SlipEntryF2::cancel()
{
    m_h.pust_FrmGoodsCd.clear();
    reject();
}

bool SlipEntryF2::prf_GetGoods()
{
    GoodsPickLib::GoodsPickC1 pick;
    if (pick.GOODS_SELECT(txtGoodsCd->text()) != 0)
        return false;
    m_h.pust_FrmGoodsCd = txtGoodsCd->text();
    m_h.pust_FrmGoodsNm = pick.GOODS_NM();
    m_h.pust_FrmItemCd = pick.ITEM_CODE();
    m_h.pucy_FrmSiirePrc = pick.SIIRE_PRC();
    m_h.pucy_FrmKouriPrc = pick.KOURI_PRC();
    prst_BcKbn = numeric(pick.Bc_kbn()) ? pick.Bc_kbn() : QStringLiteral("0");
    return true;
}

void SlipEntryF2::enterCode()
{
    const QString t = txtGoodsCd->text().trimmed();
    if (t.isEmpty())
        return;
    if (!numeric(t)) {
        pus_MsgDsp(QStringLiteral("10002"));
        selectAll();
    } else if (!prf_GetGoods()) {
        pus_MsgDsp(QStringLiteral("11003"));
        selectAll();
    } else if (prst_BcKbn.toInt() == 5) {
        cmdOk->setFocus();
    } else {
        pus_MsgDsp(QStringLiteral("11042"));
        selectAll();
    }
}

void SlipEntryF2::cmdOk_Click()
{
    const QString t = txtGoodsCd->text().trimmed();
    if (t.isEmpty()) {
        txtGoodsCd->setFocus();
    } else if (!numeric(t)) {
        pus_MsgDsp(QStringLiteral("10002"));
        selectAll();
    } else if (!prf_GetGoods()) {
        pus_MsgDsp(QStringLiteral("11003"));
        selectAll();
    } else if (prst_BcKbn.toInt() == 5) {
        accept();
    } else {
        pus_MsgDsp(QStringLiteral("11042"));
        selectAll();
    }
}

bool SlipEntryF2::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtGoodsCd && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            Runtime::Guard(objectName(), QStringLiteral("txtGoodsCd_KeyPress"), [this] { enterCode(); });
            return true;
        }
        if (k->key() == Qt::Key_Escape)
            return false;
        const QString text = k->text();
        if (!text.isEmpty() && text.at(0).isPrint()) {
            if (text.at(0) < QLatin1Char('0') || text.at(0) > QLatin1Char('9'))
                return true;
            if (txtGoodsCd->text().size() - txtGoodsCd->selectedText().size() > 12)
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void SlipEntryF2::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        cancel();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Closed by its window box: nothing is chosen.
void SlipEntryF2::closeEvent(QCloseEvent* event)
{
    m_h.pust_FrmGoodsCd.clear();
    QDialog::closeEvent(event);
}

} // namespace SlipEntryApp
