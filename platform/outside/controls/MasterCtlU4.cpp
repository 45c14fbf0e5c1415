/*
 * Shows a staff code with the member's name beside it and keeps the two in step. Typed keys pass
 * through the event filter, which offers them to the host first and handles Enter itself when the
 * host has switched that on. Enter checks the code against the staff master and then either moves
 * the focus on or keeps it in the box. Look-ups and the staff list share one reader, so LastError
 * speaks for whichever ran last.
 */
#include "MasterCtlU4.h"

#include "KeyCodes.h"
#include "MasterRecords.h"
#include "SysCommon.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace Outside {

MasterCtlU4::MasterCtlU4(QWidget* parent) : QWidget(parent), m_code(new QLineEdit(this)), m_name(new QLabel(this))
{
    m_code->setObjectName(QStringLiteral("CD_Text"));
    m_name->setObjectName(QStringLiteral("NM_Text"));
    m_code->setMaxLength(10);
    m_code->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_code));
    m_name->setFrameShape(QFrame::Panel);
    m_name->setFrameShadow(QFrame::Sunken);
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(2);
    lay->addWidget(m_code, 1);
    lay->addWidget(m_name, 2);
    // Focus given to the control goes to the code box, so the host can treat the whole as one
    // field.
    setFocusProxy(m_code);
    setFocusPolicy(Qt::StrongFocus);
    m_code->installEventFilter(this);
}

MasterCtlU4::~MasterCtlU4() = default;

void MasterCtlU4::setConnection(Ado::Connection* cn) { m_staff.setConnection(cn); }

QString MasterCtlU4::CD_Text() const
{
    const QString code = MasterRecords::StaffCode(m_code->text());
    return code.isEmpty() ? QString() : code;
}

// Codes are compared in their filled form, so replacing "123" with "0000123" keeps the name. The
// comparison must come before setText, which overwrites the old code.
void MasterCtlU4::setCD_Text(const QString& code)
{
    if (MasterRecords::StaffCode(code) != MasterRecords::StaffCode(m_code->text()))
        m_name->clear();
    m_code->setText(code);
}

QString MasterCtlU4::NM_Text() const { return m_name->text(); }
void MasterCtlU4::setNM_Text(const QString& name) { m_name->setText(name); }

// The name is cleared before the look-up, so no failed check leaves another member's name beside
// the code.
int MasterCtlU4::CheckCode()
{
    const QString code = CD_Text();
    m_name->clear();
    // Written only when different, since setting the text again would move the cursor and drop the
    // selection.
    if (m_code->text() != code)
        m_code->setText(code);
    if (code.isEmpty())
        return 1;
    const int r = m_staff.GetMCHARGE(code);
    if (r != 0)
        return r;
    m_name->setText(m_staff.CHARGE_NM());
    return 0;
}

// Without a choice, or on a failure, the code and name already shown stay untouched.
int MasterCtlU4::SansyoList()
{
    const int r = m_staff.GetMCHARGE_List();
    if (r != 0)
        return r;
    m_code->setText(m_staff.CHARGE_CD().trimmed());
    m_name->setText(m_staff.CHARGE_NM());
    return 0;
}

void MasterCtlU4::ReSelect()
{
    m_code->setFocus(Qt::OtherFocusReason);
    m_code->selectAll();
}

const std::optional<Platform::ComError>& MasterCtlU4::LastError() const { return m_staff.LastError(); }

// An empty code moves on without a look-up unless emptychk is set. Any answer but 0 from CheckCode
// keeps the focus here, whether or not errmsgdsp shows a message.
void MasterCtlU4::enterPressed()
{
    if (CD_Text().isEmpty()) {
        if (emptychk) {
            SysCommon::SysCommonC1().MSGDSP(QStringLiteral("11019"), {}, QStringLiteral("MasterCtl"));
            ReSelect();
            return;
        }
    } else if (CheckCode() != 0) {
        if (errmsgdsp)
            SysCommon::SysCommonC1().MSGDSP(QStringLiteral("11021"), {}, QStringLiteral("MasterCtl"));
        ReSelect();
        return;
    }
    focusNextChild();
}

// The host sees KeyDown first and then KeyPress, and setting either value to 0 ends the handling
// there. Returning true keeps the key from the line edit; keys not consumed go on to it unchanged.
bool MasterCtlU4::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_code && event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        int keyCode = Platform::VirtualKeyOf(ke);
        if (keyCode != 0) {
            emit KeyDown(keyCode, Platform::ShiftStateOf(ke));
            if (keyCode == 0)
                return true;
        }
        int ch = Platform::KeyAsciiOf(ke);
        if (ch != 0) {
            emit KeyPress(ch);
            if (ch == 0)
                return true;
            // Tested after both signals, so a host can still cancel Enter before the code is
            // checked and the focus moves.
            if (ch == Platform::vkReturn && entersendtabkey == 1) {
                enterPressed();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace Outside
