#pragma once
// The staff-code control of the product family: a code box with the staff
// member's name beside it. Codes and names come from the staff master
// through the masters library, on the connection the host hands in (or on
// the shop database of the settings when it hands in none). A staff code is
// shown, looked up and saved as the one staff-code rule gives it: a number
// typed short is filled to seven digits.
//
// Design settings, each off unless the host switches it on:
//   entersendtabkey 1  Enter in the code box moves to the next field, after
//                      the host's KeyDown and KeyPress have seen it (a host
//                      that sets the key to 0 keeps it);
//   emptychk           with entersendtabkey, an empty code stays (11019);
//   errmsgdsp          with entersendtabkey, a code that is no member of
//                      staff is told (11021) before it stays.

#include "MasterLib.h"

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;

namespace Ado { class Connection; }
namespace Platform { class ComError; }

namespace Outside {

class MasterCtlU4 : public QWidget {
    Q_OBJECT
public:
    explicit MasterCtlU4(QWidget* parent = nullptr);
    ~MasterCtlU4() override;

    // The connection the look-ups run on (null: the shop database of the
    // settings). The host keeps it open.
    void setConnection(Ado::Connection* cn);

    bool emptychk = false;
    int entersendtabkey = 0;
    bool errmsgdsp = false;

    // The code as it is looked up and saved; a null text while the box is
    // empty.
    QString CD_Text() const;
    // Shows a code; the name beside it is cleared when the code is another.
    void setCD_Text(const QString& code);
    QString NM_Text() const;
    void setNM_Text(const QString& name);
    // 0 when the code names a member of staff: the box shows the code as it
    // is kept and the name beside it. Otherwise the name is emptied and the
    // answer is 1 (-1 when the master cannot be read; LastError tells why).
    int CheckCode();
    // The staff list: 0 when a member was chosen (code and name shown), 1
    // when the list closed without a choice, -1 when it cannot be read.
    int SansyoList();
    // Shows the name of the code a program set.
    void CodeRefresh() { CheckCode(); }
    // Gives the box the focus with the code selected, for typing again.
    void ReSelect();
    // The error that ended the last look-up answering -1.
    const std::optional<Platform::ComError>& LastError() const;

    QLineEdit* box() const { return m_code; }

signals:
    // The key typed in the code box, by reference: a host that sets it to 0
    // keeps it from the box.
    void KeyDown(int& keyCode, int shift);
    void KeyPress(int& keyAscii);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void enterPressed();

    MasterLibC4 m_staff;
    QLineEdit* m_code;
    QLabel* m_name;
};

} // namespace Outside
