/*
 * Checks a staff code against the staff master and shows the name beside it, or lets the clerk
 * pick the code from a list. Both ways end in CheckCode, which takes the code in its saved form
 * from CD_Text, looks it up and fills the name. The two setters write only their own field, so
 * after setCD_Text the old name stays until CheckCode or setNM_Text replaces it.
 */
#include "MasterCtlU4.h"

#include "MasterLib.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace CustEntryLib {

namespace {

// The staff master, by the code as it is saved.
class StaffMaster : public Outside::MasterLibC4 {
public:
    int Find(const QString& code, QString* name)
    {
        const int r = GetMCHARGE(code);
        if (r == 0)
            *name = CHARGE_NM();
        return r;
    }
    int Pick(QString* code)
    {
        return pickCode(QStringLiteral("SELECT CHARGE_CD, CHARGE_NM FROM MCHARGE ORDER BY CHARGE_CD"),
                        QStringLiteral("CHARGE_CD"), QStringLiteral("CHARGE_NM"), QStringLiteral("担当者選択"), code);
    }
};

} // namespace

MasterCtlU4::MasterCtlU4(QWidget* parent) : QWidget(parent), m_code(new QLineEdit(this)), m_name(new QLabel(this))
{
    m_code->setObjectName(QStringLiteral("CD_Text"));
    m_name->setObjectName(QStringLiteral("NM_Text"));
    m_code->setMaxLength(7);
    // The validator holds back typed keys only; setText is not validated, though it is still cut
    // to seven characters.
    m_code->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_code));
    m_name->setFrameShape(QFrame::Panel);
    m_name->setFrameShadow(QFrame::Sunken);
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(2);
    lay->addWidget(m_code, 1);
    lay->addWidget(m_name, 2);
    setFocusProxy(m_code);
    setFocusPolicy(Qt::StrongFocus);
}

// The code as it is looked up and saved: a number typed short is taken
// with seven digits, as the staff master keeps it.
QString MasterCtlU4::CD_Text() const { return Outside::MasterLibC4::StaffCode(m_code->text()); }
void MasterCtlU4::setCD_Text(const QString& code) { m_code->setText(code); }
QString MasterCtlU4::NM_Text() const { return m_name->text(); }
void MasterCtlU4::setNM_Text(const QString& name) { m_name->setText(name); }

int MasterCtlU4::CheckCode()
{
    const QString code = CD_Text();
    // Emptied before the lookup, so a code that fails never stands beside the name of another.
    m_name->clear();
    // Setting the same text again would move the cursor for nothing.
    if (m_code->text() != code)
        m_code->setText(code);
    if (code.isEmpty())
        return 1;
    StaffMaster staff;
    QString name;
    const int r = staff.Find(code, &name);
    if (r != 0)
        return r;
    m_name->setText(name);
    return 0;
}

int MasterCtlU4::SansyoList()
{
    StaffMaster staff;
    QString code;
    const int r = staff.Pick(&code);
    // Without a choice both fields keep what they showed.
    if (r != 0)
        return r;
    // The pick returns only the code; CheckCode reads the name and can still answer non-zero.
    m_code->setText(code.trimmed());
    return CheckCode();
}

} // namespace CustEntryLib
