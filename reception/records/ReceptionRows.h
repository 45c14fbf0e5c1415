#pragma once
// The statements that write the reception table URECEPT, built from the
// values the screen holds at the moment of the save.

#include <QDate>
#include <QString>

namespace ReceptionLib {

struct ReceptionValues {
    QString store;            // RC_STORE_CD
    double unique = 0;        // RC_CM_UNIQUE, Null when 0
    QString customNo;         // RC_CM_NO when numeric
    int menu = 0;             // RC_RSV_FLG by the menu
    int mode = 0;             // processing kind
    QString kana;
    QString name;
    int sex = 0;              // list position + 1, 0 none
    QString birth;            // era text + birth text, empty when no birth date
    QString tel;
    QString carryTel;
    QString connectTel;
    bool connectShown = false;  // the contact-class list is visible
    int connectCls = 0;         // code of the chosen class, 0 none
    QString connectRmks;
    QString rsvDate, rsvTime, comeDate, comeTime;
    QString rsvClark, receptClark;
    QString remarks;
    QDate today;
};

// Age on today of someone born on birth: the difference of the years, one
// less before the birthday.
int AgeOn(const QDate& birth, const QDate& today);
// The birth date of an era text ("平成05年03月10日"); invalid when none.
QDate BirthDate(const QString& eraText);

// prf_InsertReception (visitor = the processing kind decides RC_PROC_KBN)
// and prf_InsertReception2 (RC_PROC_KBN by the customer number shown).
QString InsertText(const QString& inqNo, const ReceptionValues& v, bool second);
QString UpdateText(const QString& inqNo, const ReceptionValues& v);
QString DeleteText(const QString& inqNo);

} // namespace ReceptionLib
