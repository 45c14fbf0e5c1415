#pragma once
// Small stand-ins of the outside controls the slip form hosts beside the
// slip controls: the staff control (XenotimeU1), the planned-date control
// (YuksporiteU1) and the payment-history control (ZoisiteU1). Each takes
// its values through the members the slip form uses, raises NextControl
// when Enter leaves its last field, and draws itself with plain fields.

#include "SaleTran.h"

#include "Currency.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include <memory>

class QTableWidget;

#include "FuncKeyBar.h"

namespace SlipOutsideCtl {

// Staff and the two salesmen, codes checked against the staff master.
class XenotimeU1 : public QWidget {
    Q_OBJECT
public:
    explicit XenotimeU1(QWidget* parent = nullptr);

    // The codes as they are looked up and saved: a number typed short is
    // taken with seven digits, as the staff master keeps it.
    QString Tantou_Cd() const { return staffCode(m_tanto); }
    void setTantou_Cd(const QString& v) { m_tanto->setText(v); }
    QString Salesman_1() const { return staffCode(m_sales1); }
    void setSalesman_1(const QString& v) { m_sales1->setText(v); }
    QString Salesman_2() const { return staffCode(m_sales2); }
    void setSalesman_2(const QString& v) { m_sales2->setText(v); }
    void setTantou_Nm(const QString& v) { m_tantoNm->setText(v); }
    void setSalesman_1_Nm(const QString& v) { m_sales1Nm->setText(v); }
    void setSalesman_2_Nm(const QString& v) { m_sales2Nm->setText(v); }
    QString Tantou_Nm() const { return m_tantoNm->text(); }

    // Looks the codes held up and shows their names; Ret 0 when every code
    // held is known, 1 when one is not, -1 when the look-up failed (its
    // cause shown).
    void Requery();
    long Ret() const { return m_ret; }

    void setInputEnabled(bool on);
    bool InputEnabled() const { return m_input; }
    void setEntryEnabled(bool on) { m_entry = on; setInputEnabled(m_input); }
    void setSalesmanUse(bool on);
    void setTantouOption(bool on) { m_option = on; }
    void setSansyoFncNo(int key) { m_sansyoKey = key; }
    // The bar whose reference key shows the staff list while a code field
    // has the focus.
    void setButtonEnabled(Platform::FuncKeyBar* bar);
    void setPrevPageInf(const void* pages) { m_prevPages = pages; }

signals:
    void NextControl();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static QString staffCode(const QLineEdit* field);
    // The field shows the code as it is saved.
    static void showStaffCode(QLineEdit* field);
    QString nameOf(const QString& code, bool* found, bool* failed = nullptr) const;
    // The code field with the focus, or null.
    QLineEdit* codeField(QObject* o) const;
    QLabel* nameField(QLineEdit* code) const;
    // What Enter does in a code field: on to the next field, or out of the
    // control after the last one.
    void moveOn(QObject* from);
    void keyClick(int key);
    void setReferenceKey(bool on);

    QLineEdit* m_tanto;
    QLineEdit* m_sales1;
    QLineEdit* m_sales2;
    QLabel* m_tantoNm;
    QLabel* m_sales1Nm;
    QLabel* m_sales2Nm;
    long m_ret = 0;
    bool m_input = false;
    bool m_entry = true;
    bool m_salesman = true;
    bool m_option = true;
    int m_sansyoKey = 4;
    QPointer<Platform::FuncKeyBar> m_bar;
    const void* m_prevPages = nullptr;
};

// The planned date of an order (DateKind 1) or of a receivable (2).
class YuksporiteU1 : public QWidget {
    Q_OBJECT
public:
    explicit YuksporiteU1(QWidget* parent = nullptr);

    int DateKind() const { return m_kind; }
    void setDateKind(int kind);
    // "yyyy/mm/dd" or empty (a date typed as yyyymmdd reads as yyyy/mm/dd).
    QString PlanDate() const;
    // False while the box holds a text that is no date, which its Enter
    // refuses (PlanDate then answers that text as it stands).
    bool PlanDateValid() const;
    // The box's whole text selected, as a refused Enter leaves it.
    void SelectPlanDate() { m_date->selectAll(); }
    void setPlanDate(const QString& v) { m_date->setText(v); }
    void setPlanDateOrg(const QString& v) { m_org = v; }
    QString PlanDateOrg() const { return m_org; }
    void setDaysText(const QString& v) { m_days->setText(v); }
    QString DaysText() const { return m_days->text(); }
    void setWorkDate(const QString& v) { m_workDate = v; }
    void setDateText(const QString& v) { m_dateText = v; }
    void setInputEnabled(bool on) { m_date->setEnabled(on); }
    bool InputEnabled() const { return m_date->isEnabled(); }

signals:
    void NextControl();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static QDate typedDate(const QString& text);

    QLabel* m_caption;
    QLineEdit* m_date;
    QLabel* m_days;
    int m_kind = 0;
    QString m_org;
    QString m_workDate;
    QString m_dateText;
};

// The payment history of an order or a receivable.
class ZoisiteU1 : public QWidget {
    Q_OBJECT
public:
    explicit ZoisiteU1(QWidget* parent = nullptr);

    void setNyukinHist(std::shared_ptr<SaleTranLib::SaleTranC5> hist) { m_hist = std::move(hist); }
    void setTotalMny(const Common::Currency& v);
    void setListEnabled(bool on);
    void Requery();
    int rows() const;

private:
    std::shared_ptr<SaleTranLib::SaleTranC5> m_hist;
    QLabel* m_total;
    QTableWidget* m_list;
};

} // namespace SlipOutsideCtl
