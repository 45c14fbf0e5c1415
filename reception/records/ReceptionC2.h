#pragma once
// Reads the ten values the reception screen shows from one customer's base
// row (CBASE), on the reception's own connection.

#include <QString>

namespace Ado { class Connection; }

namespace ReceptionLib {

class ReceptionC2 {
public:
    explicit ReceptionC2(Ado::Connection* cn) : m_cn(cn) {}

    // The statement that reads the customer doUnique of shop stStore.
    static QString SelectText(const QString& stStore, double doUnique);
    // 0 found (the properties hold the row), 1 no such row (the properties
    // keep what they held), -1 an error (no message; may be partly read).
    long PufGetCBASE(const QString& stStore, double doUnique);

    QString CUSTOMER_NO() const { return m_customerNo; }
    QString KANA_MEI() const { return m_kanaMei; }
    QString CUSTOM_MEI() const { return m_customMei; }
    qint16 SEX() const { return m_sex; }
    QString BIRTH_DT() const { return m_birthDt; }
    QString HOME_TEL() const { return m_homeTel; }
    QString CONNECT_TEL() const { return m_connectTel; }
    QString CARRY_TEL() const { return m_carryTel; }
    QString CONNECT_KBN() const { return QString::number(m_connectKbn); }
    QString CONNECT_CMT() const { return m_connectCmt; }

private:
    Ado::Connection* m_cn;
    QString m_customerNo, m_kanaMei, m_customMei, m_birthDt, m_homeTel, m_connectTel, m_carryTel, m_connectCmt;
    qint16 m_sex = 0;
    qint16 m_connectKbn = 0;
};

} // namespace ReceptionLib
