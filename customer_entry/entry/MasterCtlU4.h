#pragma once
// The staff-code control of the customer screens: a code box with the
// staff member's name beside it, checked against the staff master
// (MCHARGE) and offering the staff list as a look-up. A staff code is kept
// as seven digits, as the customer record keeps it.

#include <QWidget>

class QLabel;
class QLineEdit;

namespace CustEntryLib {

class MasterCtlU4 : public QWidget {
    Q_OBJECT
public:
    explicit MasterCtlU4(QWidget* parent = nullptr);

    QString CD_Text() const;
    void setCD_Text(const QString& code);
    QString NM_Text() const;
    void setNM_Text(const QString& name);
    // 0 when the code names a member of staff: the code is shown in seven
    // digits and the name beside it; otherwise the name is emptied and the
    // answer is 1 (-1 when the master cannot be read).
    int CheckCode();
    // The staff list: 0 when a member was chosen (code and name shown).
    int SansyoList();

    QLineEdit* box() const { return m_code; }

private:
    QLineEdit* m_code;
    QLabel* m_name;
};

} // namespace CustEntryLib
