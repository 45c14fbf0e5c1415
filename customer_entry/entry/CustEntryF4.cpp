/*
 * Shows a customer's purchase totals in a modal window that changes nothing. The constructor lays
 * out the labels with empty figures; the opener then hands over the totals through the setters and
 * calls Form_Load, which copies them into the labels once and works out the averages. A setter
 * called after Form_Load therefore does not show until Form_Load runs again.
 */
#include "CustEntryF4.h"

#include "CustStoreC1.h"
#include "CustStoreContact.h"
#include "CustStoreGlass.h"
#include "CustStoreHocho.h"
#include "CustStoreSale.h"
#include "Format.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>

namespace CustEntryLib {

namespace {
// The amount with the currency sign: a backslash, which the Japanese fonts
// of the counter show as the yen sign.
const QString kMoney = QStringLiteral("\\\\#,##0");

// The label is made without a parent; adding it to the grid, which is already the dialog's layout,
// gives it to the dialog, which deletes it.
QLabel* label(QGridLayout* grid, const QString& name, const QString& text, int row, int column,
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* l = new QLabel(text);
    l->setObjectName(name);
    l->setAlignment(align);
    l->setMinimumWidth(110);
    grid->addWidget(l, row, column);
    return l;
}
} // namespace

CustEntryF4::CustEntryF4(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CustEntryF4"));
    setWindowTitle(QStringLiteral("累計"));
    setModal(true);
    QFont f(QStringLiteral("IPAGothic"));
    f.setPointSize(12);
    setFont(f);
    auto* grid = new QGridLayout(this);
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    label(grid, QStringLiteral("Label1"), QStringLiteral("お買上回数"), 0, 0);
    lbl_BUY_TIMES = label(grid, QStringLiteral("lbl_BUY_TIMES"), QString(), 0, 1, right);
    label(grid, QStringLiteral("Label2"), QStringLiteral("Ｓ"), 1, 0);
    lbl_F_DEGREE_SUM = label(grid, QStringLiteral("lbl_F_DEGREE_SUM"), QString(), 1, 1, right);
    label(grid, QStringLiteral("Label3"), QStringLiteral("Ｃ"), 2, 0);
    lbl_CYL_SUM = label(grid, QStringLiteral("lbl_CYL_SUM"), QString(), 2, 1, right);
    label(grid, QStringLiteral("Label4"), QStringLiteral("ＡＤＤ"), 3, 0);
    lbl_N_DEGREE_SUM = label(grid, QStringLiteral("lbl_N_DEGREE_SUM"), QString(), 3, 1, right);

    label(grid, QStringLiteral("Label5"), QStringLiteral("お買上累計"), 4, 1, right);
    label(grid, QStringLiteral("xLabel1"), QStringLiteral("お買上平均"), 4, 2, right);
    // The order of the kinds is shared: m_amt, the counts in Form_Load and the three label arrays
    // all use the same index, so a row moved here has to move in each of them.
    const char* kinds[4][3] = {{"lbl_Glass", "検眼メガネ", "lbl_GL_AMT_SUM"},
                               {"lbl_Contact", "検眼コンタクト", "lbl_CL_AMT_SUM"},
                               {"lbl_Sale", "その他売上", "lbl_OTH_AMT_SUM"},
                               {"lbl_Hocho", "補聴器", "lbl_HO_AMT_SUM"}};
    for (int k = 0; k < 4; ++k) {
        lbl_Kind[k] = label(grid, QString::fromLatin1(kinds[k][0]), QString::fromUtf8(kinds[k][1]), 5 + k, 0);
        lbl_AmtSum[k] = label(grid, QString::fromLatin1(kinds[k][2]), QString(), 5 + k, 1, right);
        lbl_AVG[k] = label(grid, QStringLiteral("lbl_AVG_%1").arg(k), QString(), 5 + k, 2, right);
    }
    auto* esc = new QLabel(QStringLiteral(" ESCキーで終了します。"));
    esc->setObjectName(QStringLiteral("Label9"));
    grid->addWidget(esc, 9, 0, 1, 3);
}

void CustEntryF4::Form_Load(const CustStoreLib::CustStoreC1& customer, const std::array<QString, 3>& kindTitles,
                            bool hearingAids)
{
    lbl_BUY_TIMES->setText(QString::number(m_buyTimes));
    lbl_F_DEGREE_SUM->setText(m_fDegree);
    lbl_N_DEGREE_SUM->setText(m_nDegree);
    lbl_CYL_SUM->setText(m_cyl);
    const int counts[4] = {customer.GLASS()->Count(), customer.CONTACT()->Count(), customer.URIAGE_OTHER()->Count(),
                           customer.HOCHO()->Count()};
    for (int k = 0; k < 4; ++k) {
        // The average is over the records of the kind; the totals are
        // those of the slips.
        double average = 0;
        lbl_AmtSum[k]->setText(Common::Format(m_amt[k], kMoney));
        // A kind without records keeps the average 0 instead of dividing by zero. With a total of
        // 30000 over 4 records the average shown is 7,500.
        if (counts[k] != 0)
            average = m_amt[k].ToDouble() / counts[k];
        lbl_AVG[k]->setText(Common::Format(average, kMoney));
    }
    // Only the first three captions are replaced; the hearing-aid row keeps the one from the
    // constructor.
    for (int k = 0; k < 3; ++k)
        lbl_Kind[k]->setText(kindTitles[k]);
    // The row is filled either way and merely hidden when hearing aids are not in use.
    lbl_Kind[3]->setVisible(hearingAids);
    lbl_AmtSum[3]->setVisible(hearingAids);
    lbl_AVG[3]->setVisible(hearingAids);
}

// Every key but Esc is marked as handled here, so none of them reaches QDialog's own key handling,
// where Enter could press a default button.
void CustEntryF4::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        accept();
    else
        event->accept();
}

} // namespace CustEntryLib
