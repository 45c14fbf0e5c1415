#pragma once
// SlipRosterC1: the roster call-up through which a slip program finds the
// customer of its slip.
//
//   Main_Meibo(TORI_CD, KBN)  the start-up call of the slip program: always
//                             answers 3 and shows nothing (the slip form
//                             opens at once).
//   BusinesCd / Main_Meibo2() the customer control sets the slip's business
//                             code and opens the search screen; the call
//                             answers 0 at once, and MainMeiboEnd tells later
//                             how the call-up ended:
//                               0 a customer was chosen (read the result
//                                 properties),
//                               1 a new customer (no customer chosen),
//                               2 the user ended the call-up.
//                             When the database cannot be opened, 11004 is
//                             shown, no screen opens and no event follows.
//
// The result properties hold the customer of the last pick in the program,
// whichever SlipRosterC1 object made it, until the next pick.

#include "Keys.h"

#include <QObject>
#include <QString>

#include <memory>

namespace SlipRosterLib {

class SlipRosterF1;

class SlipRosterC1 : public QObject {
    Q_OBJECT
public:
    explicit SlipRosterC1(QObject* parent = nullptr);
    ~SlipRosterC1() override;

    // Start-up call; the arguments are accepted and not used. Answers 3.
    qint32 Main_Meibo(qint32 TORI_CD, qint32 KBN);

    // The customer of the last pick (empty texts and 0 before any).
    QString CUSTOM_MEI() const;
    QString SEX() const;           // "1" male, "2" female
    QString HOME_TEL() const;
    QString BIRTH_DT() const;      // era form as listed, e.g. "昭和45年03月05日"; "" for none
    QString CUSTOMER_NO() const;   // "" when not numeric
    QString STORE_NM() const;
    QString STORE_NO() const;
    QString INQ_NO() const;
    QString KANA_MEI() const;
    QString CONNECT_TEL() const;
    qint16 AGE() const;            // 0 when no birth date
    double UniqKey() const;
    // The same unique key as a key (no key before any pick).
    Common::CustomerKey UniqueKey() const;

    // Opens the search screen modeless; answers 0 at once.
    qint32 Main_Meibo2();
    // Business code of the calling slip ("01", "02", ...), handed to the
    // screen by the next Main_Meibo2.
    void setBusinesCd(const QString& businesCd);

    // The search screen of this object (tests, placement); null until the
    // first Main_Meibo2.
    SlipRosterF1* searchScreen() const { return m_form.get(); }

signals:
    // Raised once each time the search screen closes; RetValue is the
    // library's result code itself: a handler that changes it changes it.
    void MainMeiboEnd(qint32& RetValue);

private:
    void prfrm_SlipRosterF1_Unload();

    std::unique_ptr<SlipRosterF1> m_form;
    QString prst_BusinesCd;
};

} // namespace SlipRosterLib
