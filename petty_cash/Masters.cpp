/*
 * Finds a code and name pair, either picked from a dialog by LookUp or matched to a given code by
 * Check, and keeps it in m_code and m_name. Both get their rows from uses and return 0 when a pair
 * was stored, or 1 with the members left unchanged. Without a connection uses gives no rows, so
 * both return 1.
 */
#include "Masters.h"

#include "PettyUses.h"
#include "WindowPlace.h"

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
    Platform::CentredDialog<QDialog> dlg(parent);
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
    // Items were added in the order of rows, so the list's row number is also the index into rows
    // that LookUp uses.
    return dlg.exec() == QDialog::Accepted ? list->currentRow() : -1;
}

QList<QPair<QString, QString>> PettyInputCtl::uses(const QString& kind, const QString& code)
{
    if (!m_cn)
        return {};
    return PettyUses(*m_cn, kind, code);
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
