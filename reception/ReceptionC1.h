#pragma once
// The reception's public entry. A caller creates it, calls Show once with
// the menu, the shop, the customer and the reception to work on, and hears
// ShowEnd when the screen closes.
//   menus: 1 reservation "予約登録", 2 visit "来店登録", 4 reservation
//          becoming a visit "予約来店登録", 5 visit "来店登録"
//   kinds: 0 new visitor, 1 new for the registered customer doUnique,
//          2 change of the reception stInqno, 4 the reservation stInqno
//          becomes a visit

#include "ReceptionH1.h"
#include "ReceptionParts.h"

#include <QObject>
#include <QStringList>

#include <memory>

namespace ReceptionLib {

class ReceptionF1;

class ReceptionC1 : public QObject {
    Q_OBJECT
public:
    explicit ReceptionC1(ReceptionParts parts = DefaultParts(), QObject* parent = nullptr);
    ~ReceptionC1() override;

    // Returns once the screen is shown, or at once when it cannot be
    // prepared (a failed connection: its box shown, no screen, no ShowEnd).
    void Show(int inMenu, const QString& stTenpo, double doUnique, int inMode, const QString& stInqno,
              bool& boHonbuSrc, QString& stTaTenpo);

    // The screen while it is open (tests, the program).
    ReceptionF1* form() const { return m_form.get(); }
    const ReceptionH1& module() const { return m_module; }

signals:
    void ShowEnd(int& RetValue);

private:
    void PrsFormInit();
    // The staff fields look their codes up on the library connection.
    void staffOnLibraryConnection();
    void PrfSetCntCls();
    void PrsFormEdit(const QString& shop);
    void PrsSetCustomer(const QString& shop);
    void PrsSetReception();
    void showBirth(const QDate& birth);

    ReceptionParts m_parts;
    ReceptionH1 m_module;
    std::unique_ptr<ReceptionF1> m_form;
};

// The reception as a calling program opens it on its command line, for the
// shop shop (args: what follows the program's name):
//   MENU          a new visitor
//   MENU KEY      the registered customer with unique key KEY
//   4 NUMBER      the reservation NUMBER becomes a visit, its customer's
//                 (if it has one)
// MENU: 1 reservation, 2 visit, 4 reservation becoming a visit, 5 visit.
enum class StartResult { shown, notShown, wrongArguments };
StartResult ShowFromCommandLine(ReceptionC1& reception, const QStringList& args, const QString& shop);

// The customer of the reception stInqno, as a calling program passes it
// as doUnique when that reservation becomes a visit: 0 when no row holds
// the number or the row names no customer, and when the shop database
// cannot be read (Show then reports the connection).
double CustomerOfReception(const QString& stInqno);

} // namespace ReceptionLib
