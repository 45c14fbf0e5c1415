#pragma once
// The staff-code control of the reception screen: a code box with the staff
// member's name beside it, checked against the staff master (MCHARGE) on
// the reception's connection, with the staff list as look-up.

#include <QWidget>

class QLabel;
class QLineEdit;

namespace Ado { class Connection; }

namespace ReceptionLib {

class MasterCtlU4 : public QWidget {
    Q_OBJECT
public:
    explicit MasterCtlU4(QWidget* parent = nullptr);
    void setConnection(Ado::Connection* cn) { m_cn = cn; }

    // The code in seven digits when a number was typed.
    QString CD_Text() const;
    void setCD_Text(const QString& code);
    QString NM_Text() const;
    // 0 when the code names a member of staff (the name is then shown),
    // 1 when it does not, -1 when the master cannot be read; the box shows
    // the code as it is looked up.
    int CheckCode();
    // The staff list: 0 when a member was chosen (code and name shown).
    int SansyoList();
    // Shows the name of the code held (after a program set it).
    void CodeRefresh() { CheckCode(); }

    QLineEdit* box() const { return m_code; }

private:
    Ado::Connection* m_cn = nullptr;
    QLineEdit* m_code;
    QLabel* m_name;
};

} // namespace ReceptionLib
