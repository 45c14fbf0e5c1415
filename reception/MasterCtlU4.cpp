/*
 * Pairs a digits-only code box with a read-only name label and fills the label from MCHARGE over a
 * connection it borrows and does not own. Typing changes only the box; CheckCode rewrites it in
 * the form CD_Text gives and looks the name up, and SansyoList puts a chosen code in the box and
 * ends in CheckCode too. Without a connection CheckCode answers 1 and SansyoList -1.
 */
#include "MasterCtlU4.h"

#include "Ado.h"
#include "ComError.h"
#include "MasterLib.h"
#include "SqlValue.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace ReceptionLib {

MasterCtlU4::MasterCtlU4(QWidget* parent) : QWidget(parent), m_code(new QLineEdit(this)), m_name(new QLabel(this))
{
    m_code->setObjectName(QStringLiteral("CD_Text"));
    m_name->setObjectName(QStringLiteral("NM_Text"));
    m_code->setMaxLength(10);
    // The validator holds back typed text only; setCD_Text writes past it.
    m_code->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_code));
    m_name->setFrameShape(QFrame::Panel);
    m_name->setFrameShadow(QFrame::Sunken);
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(4);
    lay->addWidget(m_code, 2);
    lay->addWidget(m_name, 3);
    setFocusProxy(m_code);
    setFocusPolicy(Qt::StrongFocus);
}

// The code as it is looked up and saved: a number typed short is taken
// with seven digits, as the staff master keeps it.
QString MasterCtlU4::CD_Text() const { return Outside::MasterLibC4::StaffCode(m_code->text()); }
void MasterCtlU4::setCD_Text(const QString& code)
{
    m_code->setText(code);
    m_name->clear();
}
QString MasterCtlU4::NM_Text() const { return m_name->text(); }

int MasterCtlU4::CheckCode()
{
    // The name goes first, so that a code failing at a later step does not stand beside the
    // previous member's name.
    m_name->clear();
    const QString code = CD_Text();
    if (m_code->text() != code)
        m_code->setText(code);
    if (code.isEmpty() || !m_cn)
        return 1;
    try {
        Ado::Recordset rs = m_cn->Query(QStringLiteral("SELECT CHARGE_NM FROM MCHARGE WHERE CHARGE_CD = ") +
                                        Ado::Sql::Text(code));
        if (rs.Eof())
            return 1;
        m_name->setText(rs.Fields(0).Text());
        return 0;
    } catch (const Platform::ComError&) {
        return -1;
    }
}

int MasterCtlU4::SansyoList()
{
    if (!m_cn)
        return -1;
    QStringList codes, shown;
    try {
        for (Ado::Recordset rs = m_cn->Query(QStringLiteral("SELECT CHARGE_CD, CHARGE_NM FROM MCHARGE ORDER BY CHARGE_CD"));
             !rs.Eof(); rs.MoveNext()) {
            codes << rs.Fields(0).Text().trimmed();
            shown << codes.last() + QLatin1Char(' ') + rs.Fields(1).Text();
        }
    } catch (const Platform::ComError&) {
        return -1;
    }
    const int i = Outside::PickFromList(QStringLiteral("担当者選択"), shown);
    // An index outside the list means no choice: box and name stay as they were.
    if (i < 0 || i >= codes.size())
        return 1;
    m_code->setText(codes[i]);
    return CheckCode();
}

} // namespace ReceptionLib
