#pragma once
// The slip program on the demo shop, as the tests of its own controls drive
// it: the shop (terminal code 012, with its shop row for the vouchers) and
// the slip form of one business and processing kind, typed into by keys.

#include "SlipEntryF1.h"
#include "SlipEntryH1.h"
#include "SlipEntryLinks.h"

#include "Ado.h"
#include "FormDriver.h"
#include "FuncKeyBar.h"
#include "SqlValue.h"
#include "SysValues.h"
#include "TestDb.h"

#include "FocusTakingMessages.h"
#include "ScriptedMessageService.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include <functional>
#include <QtTest>

namespace SlipProgramTest {

inline const QString kShop = QStringLiteral("012");

struct Shop {
    std::unique_ptr<ShopTest::TestDb> db;
    std::unique_ptr<ShopTest::TestSettings> settings;

    explicit Shop(const QString& engine)
    {
        db = ShopTest::TestDb::forEngine(engine, true);
        if (!db)
            return;
        settings = std::make_unique<ShopTest::TestSettings>(db->connectionString(), db->connectionString(),
                                                            QStringLiteral("1"), QStringLiteral("000001"), kShop);
        // The vouchers name the shop of the terminal code.
        cn().Execute(QStringLiteral("INSERT INTO MSTORE (STORE_CD, STORE_NM, TEL_NO) VALUES (") + Ado::Sql::Text(kShop) +
                     QStringLiteral(", '渋谷店', '03-3400-1212')"));
    }
    Ado::Connection& cn() { return db->connection(); }
    // The rows of a query, one text a row, the columns joined by '|'.
    QStringList rows(const QString& sql)
    {
        QStringList out;
        for (auto rs = cn().Query(sql); !rs.Eof(); rs.MoveNext()) {
            QStringList cols;
            for (int i = 0; i < rs.FieldCount(); ++i) {
                // Amounts as whole numbers, whatever scale the engine gives.
                const QString text = rs.Fields(i).Text().trimmed();
                bool number = false;
                const double d = text.toDouble(&number);
                cols << (number && text.contains(QLatin1Char('.')) ? QString::number(qint64(d)) : text);
            }
            out << cols.join(QLatin1Char('|'));
        }
        return out;
    }
};

struct Program {
    SlipEntryApp::SlipEntryH1 shared;
    std::unique_ptr<SlipEntryApp::SlipEntryF1> form;
    std::unique_ptr<Platform::Testing::FormDriver> d;

    // setUp changes the start values (a roster customer, the reception
    // setting) before the form loads.
    Program(const QString& gyoumu, const QString& syori,
            const std::function<void(SlipEntryApp::SlipEntryH1&)>& setUp = {})
    {
        shared.pust_Gyoumu = gyoumu;
        shared.pust_SyoriKbn = syori;
        Outside::SysValues values;
        shared.pus_GetSysValue(values);
        shared.puin_MeiboMode = 3;
        if (setUp)
            setUp(shared);
        form = std::make_unique<SlipEntryApp::SlipEntryF1>(shared, SlipEntryApp::ProgramParts());
        form->Load();
        d = std::make_unique<Platform::Testing::FormDriver>(form.get());
        d->settle();
    }
    bool keyOn(int key) const { return form->keyBar()->ButtonEnabled(key); }
    QString at() const { return d->focusName(); }
    // Types into the field that has the focus and presses Enter.
    void field(const QString& text)
    {
        if (!text.isEmpty())
            d->type(text);
        d->enter();
    }
    // The n-th entry of the focused list, chosen with the arrow key.
    void choose(int n)
    {
        for (int i = 0; i < n; ++i)
            d->key(Qt::Key_Down);
        d->enter();
    }
    // The money kind of that name, chosen with the arrow keys in the
    // payment lines' kind list; false when the focus is elsewhere or the
    // list has no such kind.
    bool chooseMoney(const QString& name)
    {
        auto* c = d->child<QComboBox>(QStringLiteral("cmb_Kinsyu"));
        if (!c || at() != QLatin1String("cmb_Kinsyu"))
            return false;
        for (int i = 0; i < 12 && c->currentText() != name; ++i)
            d->key(Qt::Key_Down);
        if (c->currentText() != name)
            return false;
        d->enter();
        return true;
    }
    void money(const QString& name) { QVERIFY2(chooseMoney(name), qPrintable(at())); }
};

} // namespace SlipProgramTest
