#pragma once
// Small stand-ins for the outside masters the petty cash screen uses:
//   MasterCtlU4    the staff-code control: a code box with the staff
//                  member's name beside it, checked against MCHARGE;
//   PettyInputCtl  the uses (account subjects) of petty cash lines by kind,
//                  from MYOUTO.
// A look-up offers the rows in a list window: Enter takes the current row,
// Escape takes none.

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

class MasterCtlU4 : public QWidget {
    Q_OBJECT
public:
    explicit MasterCtlU4(QWidget* parent = nullptr);
    void setConnection(Ado::Connection* cn) { m_cn = cn; }

    // The code in seven digits when a number was typed.
    QString Code() const;
    void setCode(const QString& code);
    QString NameText() const;
    void setNameText(const QString& name);
    // 0 when the code names a member of staff (the name is then shown);
    // the box shows the code as it is looked up.
    int CodeCheck();
    // 0 when the user picked a member of staff (code and name then shown).
    int LookUp();
    // Selects the code for typing again.
    void ReSelect();

    QLineEdit* box() const { return m_code; }

signals:
    void KeyDown(int& keyCode, int shift);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Ado::Connection* m_cn = nullptr;
    QLineEdit* m_code;
    QLabel* m_name;
};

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
