#include "Masters.h"

#include "Ado.h"
#include "KeyCodes.h"
#include "MasterLib.h"
#include "SqlValue.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace PettyCashApp {

int PickFromList(QWidget* parent, const QString& title, const QList<QPair<QString, QString>>& rows)
{
    if (rows.isEmpty())
        return -1;
    QDialog dlg(parent);
    dlg.setObjectName(QStringLiteral("PickList"));
    dlg.setWindowTitle(title);
    auto* list = new QListWidget(&dlg);
    list->setObjectName(QStringLiteral("lstPick"));
    for (const auto& r : rows)
        list->addItem(r.first + QStringLiteral("  ") + r.second);
    list->setCurrentRow(0);
    auto* lay = new QVBoxLayout(&dlg);
    lay->addWidget(list);
    QObject::connect(list, &QListWidget::itemActivated, &dlg, &QDialog::accept);
    dlg.resize(360, 320);
    return dlg.exec() == QDialog::Accepted ? list->currentRow() : -1;
}

MasterCtlU4::MasterCtlU4(QWidget* parent)
    : QWidget(parent)
    , m_code(new QLineEdit(this))
    , m_name(new QLabel(this))
{
    m_code->setObjectName(QStringLiteral("txtCode"));
    m_name->setObjectName(QStringLiteral("lblName"));
    m_code->setMaxLength(10);
    m_name->setFrameShape(QFrame::Panel);
    m_name->setFrameShadow(QFrame::Sunken);
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(m_code, 1);
    lay->addWidget(m_name, 2);
    setFocusProxy(m_code);
    m_code->installEventFilter(this);
}

// The code as it is looked up and saved: a number typed short is taken
// with seven digits, as the staff master keeps it.
QString MasterCtlU4::Code() const { return Outside::MasterLibC4::StaffCode(m_code->text()); }
void MasterCtlU4::setCode(const QString& code) { m_code->setText(code); }
QString MasterCtlU4::NameText() const { return m_name->text(); }
void MasterCtlU4::setNameText(const QString& name) { m_name->setText(name); }

int MasterCtlU4::CodeCheck()
{
    m_name->clear();
    if (m_code->text() != Code())
        m_code->setText(Code());
    if (!m_cn || Code().isEmpty())
        return 1;
    Ado::Recordset rs = m_cn->Query(QStringLiteral("SELECT CHARGE_NM FROM MCHARGE WHERE CHARGE_CD = ") +
                                    Ado::Sql::Text(Code()));
    if (rs.Eof())
        return 1;
    m_name->setText(rs.Fields(0).Text());
    return 0;
}

int MasterCtlU4::LookUp()
{
    if (!m_cn)
        return 1;
    QList<QPair<QString, QString>> rows;
    for (Ado::Recordset rs = m_cn->Query(QStringLiteral("SELECT CHARGE_CD, CHARGE_NM FROM MCHARGE ORDER BY CHARGE_CD"));
         !rs.Eof(); rs.MoveNext())
        rows.append({rs.Fields(0).Text(), rs.Fields(1).Text()});
    const int i = PickFromList(this, QStringLiteral("担当者"), rows);
    if (i < 0)
        return 1;
    setCode(rows[i].first);
    setNameText(rows[i].second);
    return 0;
}

void MasterCtlU4::ReSelect()
{
    m_code->setFocus(Qt::OtherFocusReason);
    m_code->selectAll();
}

bool MasterCtlU4::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_code && event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        int code = Platform::VirtualKeyOf(ke);
        if (code != 0) {
            emit KeyDown(code, Platform::ShiftStateOf(ke));
            if (code == 0)
                return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QList<QPair<QString, QString>> PettyInputCtl::uses(const QString& kind, const QString& code)
{
    QList<QPair<QString, QString>> rows;
    if (!m_cn)
        return rows;
    QString sql = QStringLiteral("SELECT YOUTO_CD, YOUTO_NM FROM MYOUTO WHERE YOUTO_KBN = ") + Ado::Sql::Text(kind);
    if (!code.isNull())
        sql += QStringLiteral(" AND YOUTO_CD = ") + Ado::Sql::Text(code);
    sql += QStringLiteral(" ORDER BY YOUTO_CD");
    for (Ado::Recordset rs = m_cn->Query(sql); !rs.Eof(); rs.MoveNext())
        rows.append({rs.Fields(0).Text(), rs.Fields(1).Text()});
    return rows;
}

int PettyInputCtl::LookUp(const QString& kind, QWidget* parent)
{
    const QList<QPair<QString, QString>> rows = uses(kind);
    const int i = PickFromList(parent, QStringLiteral("科目"), rows);
    if (i < 0)
        return 1;
    m_code = rows[i].first;
    m_name = rows[i].second;
    return 0;
}

int PettyInputCtl::Check(const QString& kind, const QString& code)
{
    const QList<QPair<QString, QString>> rows = uses(kind, code);
    if (rows.isEmpty())
        return 1;
    m_code = rows[0].first;
    m_name = rows[0].second;
    return 0;
}

} // namespace PettyCashApp
