#pragma once
// A history screen in small for the tests: the control as ocx_Uriage, a
// field of the host after it, the masters of a demo shop database and the
// settings that name it.

#include "Ado.h"
#include "CustSalesU1.h"
#include "FormDriver.h"
#include "ScriptedMessageService.h"
#include "SqlValue.h"
#include "TestDb.h"

#include <QLineEdit>

namespace CustSalesTest {

using CustSalesCtl::CustSalesU1;
using CustStoreLib::CustStoreC10;

// The process's database of the engine emptied down to the demo masters,
// the settings naming it, and the system parameters a test sets before the
// control is made.
struct Shop {
    explicit Shop(const QString& engine = QStringLiteral("sqlite"))
        : db(ShopTest::TestDb::shared(engine, true))
    {
        if (db)
            settings = std::make_unique<ShopTest::TestSettings>(db->connectionString(), db->connectionString(),
                                                                QStringLiteral("1"));
    }
    void parm(int number, const QString& value)
    {
        auto& cn = db->connection();
        cn.Execute(QStringLiteral("DELETE FROM GSYSPARM WHERE PARM_NO = ") + Ado::Sql::Integer(number));
        cn.Execute(QStringLiteral("INSERT INTO GSYSPARM (PARM_NO, PARM_NM, PARM_NAIYO) VALUES (") +
                   Ado::Sql::Integer(number) + QStringLiteral(", ") + Ado::Sql::Text(QStringLiteral("test")) +
                   QStringLiteral(", ") + Ado::Sql::Text(value) + QStringLiteral(")"));
    }
    void goods(const QString& code, const QString& item, const QString& name, const QString& spec,
               const QString& detail, qint64 price)
    {
        db->connection().Execute(
            QStringLiteral("INSERT INTO MGOODS (GOODS_CD, DAI_BUNRUI_CD, GOODS_NM, SIYO_NM, SYOUSAI_NM, KOURI_PRC, "
                           "STATUS_CD) VALUES (") +
            Ado::Sql::Text(code) + QStringLiteral(", ") + Ado::Sql::Text(item) + QStringLiteral(", ") +
            Ado::Sql::Text(name) + QStringLiteral(", ") + Ado::Sql::Text(spec) + QStringLiteral(", ") +
            Ado::Sql::Text(detail) + QStringLiteral(", ") + Ado::Sql::Integer(price) + QStringLiteral(", ") +
            Ado::Sql::Text(QStringLiteral("0")) + QStringLiteral(")"));
    }
    void stock(const QString& code, qint64 quantity)
    {
        db->connection().Execute(
            QStringLiteral("INSERT INTO IZAIKO (STORE_CD, STORESUB_CD, GOODS_CD, ZAIKO_QTY) VALUES (") +
            Ado::Sql::Text(QStringLiteral("001")) + QStringLiteral(", ") + Ado::Sql::Text(QStringLiteral("00")) +
            QStringLiteral(", ") + Ado::Sql::Text(code) + QStringLiteral(", ") + Ado::Sql::Integer(quantity) +
            QStringLiteral(")"));
    }

    ShopTest::TestDb* db;
    std::unique_ptr<ShopTest::TestSettings> settings;
};

class Host : public QWidget {
public:
    Host()
    {
        setObjectName(QStringLiteral("CustEntryTest"));
        ctl = new CustSalesU1(this);
        ctl->setObjectName(QStringLiteral("ocx_Uriage"));
        txtHost = new QLineEdit(this);
        txtHost->setObjectName(QStringLiteral("txtHost"));
        txtHost->setGeometry(0, ctl->height() + 8, 200, 24);
        resize(ctl->width() + 8, ctl->height() + 40);
    }
    CustSalesU1* ctl;
    QLineEdit* txtHost;
};

} // namespace CustSalesTest
