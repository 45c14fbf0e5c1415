#pragma once
// The purchase totals "累計" of the customer on the form, read-only: the
// number of purchases, the strongest sphere, cylinder and addition, and for
// eyeglasses, contact lenses, other goods and hearing aids the total of the
// sales slips and its average per record. Esc closes it.

#include "Currency.h"

#include <QDialog>
#include <QString>

#include <array>

class QLabel;

namespace CustStoreLib { class CustStoreC1; }

namespace CustEntryLib {

class CustEntryF4 : public QDialog {
    Q_OBJECT
public:
    explicit CustEntryF4(QWidget* parent = nullptr);

    void setBUY_TIMES(qint32 v) { m_buyTimes = v; }
    void setF_DEGREE_SUM(const QString& v) { m_fDegree = v; }
    void setN_DEGREE_SUM(const QString& v) { m_nDegree = v; }
    void setCYL_SUM(const QString& v) { m_cyl = v; }
    void setGL_AMT_SUM(Common::Currency v) { m_amt[0] = v; }
    void setCL_AMT_SUM(Common::Currency v) { m_amt[1] = v; }
    void setOTH_AMT_SUM(Common::Currency v) { m_amt[2] = v; }
    void setHO_AMT_SUM(Common::Currency v) { m_amt[3] = v; }

    // Fills the labels: the averages divide by the records of each kind in
    // the customer object; the three goods kinds take the titles of the
    // form's history tabs; the hearing-aid row shows only when hearing aids
    // are in use.
    void Form_Load(const CustStoreLib::CustStoreC1& customer, const std::array<QString, 3>& kindTitles,
                   bool hearingAids);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    qint32 m_buyTimes = 0;
    QString m_fDegree, m_nDegree, m_cyl;
    std::array<Common::Currency, 4> m_amt{};

    QLabel* lbl_BUY_TIMES = nullptr;
    QLabel* lbl_F_DEGREE_SUM = nullptr;
    QLabel* lbl_N_DEGREE_SUM = nullptr;
    QLabel* lbl_CYL_SUM = nullptr;
    std::array<QLabel*, 4> lbl_AmtSum{};  // lbl_GL_, lbl_CL_, lbl_OTH_, lbl_HO_AMT_SUM
    std::array<QLabel*, 4> lbl_AVG{};
    std::array<QLabel*, 4> lbl_Kind{};    // lbl_Glass, lbl_Contact, lbl_Sale, lbl_Hocho
};

} // namespace CustEntryLib
