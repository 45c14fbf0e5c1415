#pragma once
// What the reception library's entry class, its screen and its customer
// reader share: the one connection every reception statement runs on, the
// settings read with it, the arguments of Show and the number issued for a
// reservation that becomes a visit. One set per open reception, owned by
// the entry class and handed to the screen.

#include "Ado.h"
#include "ComError.h"
#include "CreateNamed.h"
#include "Factory.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace SysCommon { class SysCommonC1; }

namespace ReceptionLib {

inline constexpr char kSource[] = "Reception";

// Menus of the screen.
enum emMenu { menuReserve = 1, menuVisit = 2, menuReserveVisit = 4, menuVisit5 = 5 };
// Processing kinds.
enum emMode { modeVisitor = 0, modeCustomer = 1, modeChange = 2, modeNone = 3, modeToVisit = 4 };

struct ReceptionH1 {
    std::unique_ptr<Ado::Connection> cn;  // open while a screen is up
    QString KIGYO;
    int prtbtn = 0;                       // 1: the save keys print or preview the visit slip

    int inMenu = 0;
    QString stTenpo;
    double doUnique = 0;
    int inMode = 0;
    QString stInqno;
    bool boHonbuSrc = false;
    QString stTaTenpo;

    bool noConfirm = false;   // key 1 saves without asking
    QString issuedNo;         // number shown for a reservation becoming a visit

    // Opens the library connection: kind 1 the shop database (DBPARMC), any
    // other kind head office (DBPARMS); reads KIGYO and prtbtn. 0 opened,
    // -1 failed (the error box shown). A failure leaves no connection open:
    // a prtbtn that is no Integer closes the connection it had opened.
    int PufDBconnect(int kind);
    void prs_DBclose();
    // The next reservation number: the highest reservation number plus one
    // ("1" for none); "" when the query failed (message 11001 shown through
    // messages made by name for it; messages that cannot be made raise).
    QString pufGetMaxP1InqNo();

    // Text in Shift-JIS bytes, as the reception's columns count it.
    // StrConv: 128 gives the bytes, 64 the text of bytes back; any other
    // flag is the width and kana conversion of that flag.
    static QVariant puf_AnsiStrConv(const QVariant& StrArg, int flag);
    static long puf_AnsiLenB(const QString& StrArg);
    // The leading or trailing characters that fit in n bytes.
    static QString puf_AnsiLeftB(const QString& StrArg, long n);
    static QString puf_AnsiRightB(const QString& StrArg, long n);
};

class ReceptMaster;

// Numbers and inserts a new reception inside the open transaction of m.cn
// (insert writes the row of a number and raises when it cannot):
// a reservation (menu 1) takes the highest reservation number plus one, a
// visit the next number of master. A failed insert (a number another
// terminal took meanwhile) rolls back, begins again, waits (wait) and tries
// a new number, 20 attempts at most; the last failure shows 11015. Returns
// the number written, or "" when nothing was written (the caller rolls
// back): also at once when the reservation number cannot be read (11001
// shown), since waiting would not bring one.
QString NumberAndInsert(ReceptionH1& m, ReceptMaster& master, SysCommon::SysCommonC1& sys,
                        const std::function<void(const QString& no)>& insert,
                        const std::function<void()>& wait);

// Creates an outside component by its programmatic name. A failure is
// raised again with its number, the source "CreateObject Function" and the
// name on the first line of the description, for the caller's own box;
// nothing half made is returned.
template <class T>
std::shared_ptr<T> CreateObject(const QString& progId)
{
    return Outside::CreateNamed<T>(progId);
}

inline const QString kSysCommonC1 = QStringLiteral("SysCommon.SysCommonC1");
inline const QString kSysCommonC2 = QStringLiteral("SysCommon.SysCommonC2");

// Hands a statement's error to the common services for the DBERRDSP that
// follows. The database layer raises every statement's failure under one
// number of its own and keeps the cause, under the cause's number, in the
// connection's errors: the error goes over with the number of the entry that
// says its cause, so that the box gives the cause once.
void SetErrObject(SysCommon::SysCommonC1& sys, const Platform::ComError& e, const Ado::Errors& errors);

// The box of an unexpected error: "<number>:<source>\n<description>",
// OK only, titled "<object>.<procedure>".
void ShowErrorBox(long number, const QString& source, const QString& description, const QString& title);
void ShowErrorBox(const std::exception& e, const QString& title);

} // namespace ReceptionLib
