#pragma once
// The outside masters the petty cash screen uses:
//   MasterCtlU4    the staff-code control of the product family;
//   PettyInputCtl  the uses (account subjects) of petty cash lines by kind,
//                  from MYOUTO.
// A look-up offers the rows in a list window: Enter takes the current row,
// Escape takes none.

#include "MasterCtlU4.h"

#include <QLineEdit>
#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

class QLabel;

namespace Ado { class Connection; }

namespace PettyCashApp {

// Lets the user pick one of rows (code, name); the index, or -1.
int PickFromList(QWidget* parent, const QString& title, const QList<QPair<QString, QString>>& rows);

using MasterCtlU4 = Outside::MasterCtlU4;

class PettyInputCtl {
public:
    void setConnection(Ado::Connection* cn) { m_cn = cn; }
    // kind "1" receipts, "2" payments. 0 when a use was picked.
    int LookUp(const QString& kind, QWidget* parent = nullptr);
    // 0 when the two-character code is a use of the kind.
    int Check(const QString& kind, const QString& code);
    QString Code() const { return m_code; }
    QString Name() const { return m_name; }

private:
    QList<QPair<QString, QString>> uses(const QString& kind, const QString& code = {});

    Ado::Connection* m_cn = nullptr;
    QString m_code;
    QString m_name;
};

} // namespace PettyCashApp
