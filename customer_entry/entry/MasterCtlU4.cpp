#include "MasterCtlU4.h"

#include "Format.h"
#include "MasterLib.h"
#include "NumericText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace CustEntryLib {

namespace {

QString sevenDigits(const QString& code)
{
    return Common::IsNumeric(code) ? Common::Format(code.toLongLong(), QStringLiteral("0000000")) : code;
}

// The staff master. A code is found as typed or by its number, so that a
// master keeping shorter codes ("0012") still names "0000012".
class StaffMaster : public Outside::MasterReader {
public:
    int Find(const QString& code, QString* name)
    {
        bool ok = false;
        const auto rows = readRows(QStringLiteral("SELECT CHARGE_CD, CHARGE_NM FROM MCHARGE ORDER BY CHARGE_CD"), &ok);
        if (!ok)
            return -1;
        const bool numeric = Common::IsNumeric(code);
        for (const auto& r : rows) {
            const QString c = r.value(QStringLiteral("CHARGE_CD")).toString().trimmed();
            if (c == code || (numeric && Common::IsNumeric(c) && c.toLongLong() == code.toLongLong())) {
                *name = r.value(QStringLiteral("CHARGE_NM")).toString();
                return 0;
            }
        }
        return 1;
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

QString MasterCtlU4::CD_Text() const { return m_code->text().trimmed(); }
void MasterCtlU4::setCD_Text(const QString& code) { m_code->setText(code); }
QString MasterCtlU4::NM_Text() const { return m_name->text(); }
void MasterCtlU4::setNM_Text(const QString& name) { m_name->setText(name); }

int MasterCtlU4::CheckCode()
{
    const QString code = CD_Text();
    m_name->clear();
    if (code.isEmpty())
        return 1;
    StaffMaster staff;
    QString name;
    const int r = staff.Find(code, &name);
    if (r != 0)
        return r;
    m_code->setText(sevenDigits(code));
    m_name->setText(name);
    return 0;
}

int MasterCtlU4::SansyoList()
{
    StaffMaster staff;
    QString code;
    const int r = staff.Pick(&code);
    if (r != 0)
        return r;
    m_code->setText(code.trimmed());
    return CheckCode();
}

} // namespace CustEntryLib
