// The customer object in memory: the rules of its base properties and the
// values it derives from its histories.
#include "Clock.h"
#include "CustStoreC1.h"
#include "Factory.h"
#include "ScriptedMessageService.h"
#include "SysCommon.h"
#include "TestDb.h"
#include "UnreadableParameters.h"
#include "Unmakeable.h"

#include "Beryl.h"

#include <QtTest>

using namespace CustStoreLib;

// Exercises the customer object without a database: what its properties read after a set, what it
// derives from its histories, and how it fails when a component it needs fails. Around each test,
// init and cleanup set up and take down the settings, a message service that records boxes instead
// of showing them, and system parameters that hold no value. The later tests register their own
// components by name on top of these and count or record what is made, so a registration has to be
// in place before the customer object is constructed.
class tst_StoreCustomer : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and each data row, so no box or registration
    // carries over from one row to the next.
    void init()
    {
        // No database: the reader and the writer stay unconnected, and the
        // system parameters come from a stand-in that holds none.
        m_settings = std::make_unique<ShopTest::TestSettings>(QString(), QString(), QStringLiteral("3"));
        m_msgs = std::make_unique<Platform::ScriptedMessageService>();
        m_noParameters.emplace(QStringLiteral("SysCommon.SysCommonC2"), [] { return std::make_shared<NoParameters>(); });
    }
    void cleanup()
    {
        // Taken down in the reverse order of init, the registration first.
        m_noParameters.reset();
        m_msgs.reset();
        m_settings.reset();
    }

    // What a fresh object reads before any set. The collections are made by the get itself, so
    // Count can be called on them at once.
    void newObject()
    {
        CustStoreC1 c;
        QCOMPARE(c.SEX(), int(emNon));
        QCOMPARE(c.DM_SEND_FLG(), 0);
        QCOMPARE(c.FAMILY_KBN(), QStringLiteral("1"));
        QCOMPARE(c.Age(), 0);
        QCOMPARE(c.DENPYO_NO(), QString());
        QCOMPARE(c.Total_S(), QString());
        QCOMPARE(c.Total_ADD(), QString());
        QCOMPARE(c.Total_C(), QString());
        QCOMPARE(c.BUY_TIMES(), 0);
        QCOMPARE(c.GLASS()->Count(), 0);
        QCOMPARE(c.URIAGE_OTHER()->Count(), 0);
        QCOMPARE(m_msgs->Count(), 0);
    }

    // The property column must be one of the keys of the table in baseRules; an unknown name makes
    // its lookup throw.
    void baseRules_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("reads");
        QTest::newRow("birthday formats") << "BIRTHDAY" << "1970/1/2" << "1970/01/02";
        QTest::newRow("birthday text") << "BIRTHDAY" << "abc" << "";
        QTest::newRow("first visit") << "FIRST_VISIT_DT" << "2001/2/3" << "2001/02/03";
        QTest::newRow("newest visit text") << "NEWEST_VISIT_DT" << "x" << "";
        // A numeric code is padded to four digits, so 12 reads 0012, while text that is not
        // numeric is emptied.
        QTest::newRow("area code") << "AREA_CD" << "12" << "0012";
        QTest::newRow("area code text") << "AREA_CD" << "A1" << "";
        QTest::newRow("family code") << "FAMILY_CD" << "12" << "0012";
        QTest::newRow("family code text") << "FAMILY_CD" << "A1" << "";
        QTest::newRow("zip trimmed") << "ZIP_CD" << " 123-4567 " << "123-4567";
        QTest::newRow("licence year") << "LICENSE_YEAR" << "2025" << "2025";
        QTest::newRow("licence year text") << "LICENSE_YEAR" << "R7" << "";
        // Unlike the codes above, text here falls back to 1, the value a new object starts with,
        // and not to empty.
        QTest::newRow("family kind text") << "FAMILY_KBN" << "x" << "1";
        QTest::newRow("family kind") << "FAMILY_KBN" << "2" << "2";
    }
    void baseRules()
    {
        QFETCH(QString, property);
        QFETCH(QString, value);
        QFETCH(QString, reads);
        CustStoreC1 c;
        // Pairs each name with its setter and getter, so one test body serves all the rows. The
        // lambdas hold c by reference and are valid only while it lives.
        const std::map<QString, std::pair<std::function<void(const QString&)>, std::function<QString()>>> props = {
            {"BIRTHDAY", {[&](const QString& v) { c.setBIRTHDAY(v); }, [&] { return c.BIRTHDAY(); }}},
            {"FIRST_VISIT_DT", {[&](const QString& v) { c.setFIRST_VISIT_DT(v); }, [&] { return c.FIRST_VISIT_DT(); }}},
            {"NEWEST_VISIT_DT", {[&](const QString& v) { c.setNEWEST_VISIT_DT(v); }, [&] { return c.NEWEST_VISIT_DT(); }}},
            {"AREA_CD", {[&](const QString& v) { c.setAREA_CD(v); }, [&] { return c.AREA_CD(); }}},
            {"FAMILY_CD", {[&](const QString& v) { c.setFAMILY_CD(v); }, [&] { return c.FAMILY_CD(); }}},
            {"ZIP_CD", {[&](const QString& v) { c.setZIP_CD(v); }, [&] { return c.ZIP_CD(); }}},
            {"LICENSE_YEAR", {[&](const QString& v) { c.setLICENSE_YEAR(v); }, [&] { return c.LICENSE_YEAR(); }}},
            {"FAMILY_KBN", {[&](const QString& v) { c.setFAMILY_KBN(v); }, [&] { return c.FAMILY_KBN(); }}},
        };
        const auto& p = props.at(property);
        p.first(value);
        QCOMPARE(p.second(), reads);
    }

    void sexAndMailFlag_data()
    {
        QTest::addColumn<int>("set");
        QTest::addColumn<int>("sex");
        QTest::addColumn<int>("dm");
        // One number is set on both properties. SEX keeps 0, 1 and 2 and reads 1 for the others
        // tried; the mail flag keeps 0 and reads 1 for the rest. So 2 gives 2 and 1, and 3 gives 1
        // and 1.
        QTest::newRow("0 kept") << 0 << 0 << 0;
        QTest::newRow("1") << 1 << 1 << 1;
        QTest::newRow("2") << 2 << 2 << 1;
        QTest::newRow("3") << 3 << 1 << 1;
        QTest::newRow("-1") << -1 << 1 << 1;
    }
    void sexAndMailFlag()
    {
        QFETCH(int, set);
        QFETCH(int, sex);
        QFETCH(int, dm);
        CustStoreC1 c;
        c.setSEX(set);
        c.setDM_SEND_FLG(set);
        QCOMPARE(c.SEX(), sex);
        QCOMPARE(c.DM_SEND_FLG(), dm);
    }

    // Indexes start at 1, and a bad one is met in two ways: ADDRESS, EVENT_FLG and FREE17 raise an
    // error, whereas FREE and BUY_FLG drop the write and read a default. Callers of the second
    // kind get no sign that the index was wrong.
    void indexedProperties()
    {
        CustStoreC1 c;
        c.setADDRESS(3, "c/o");
        QCOMPARE(c.ADDRESS(3), QStringLiteral("c/o"));
        QVERIFY_THROWS_EXCEPTION(Platform::ComError, c.ADDRESS(4));
        QVERIFY_THROWS_EXCEPTION(Platform::ComError, c.setEVENT_FLG(17, "1"));
        QVERIFY_THROWS_EXCEPTION(Platform::ComError, c.FREE17(0));
        // 17 is one past the end: the set is ignored and the get answers "0". Index 16, the last
        // one, stores its value.
        c.setFREE(17, "5");
        QCOMPARE(c.FREE(17), QStringLiteral("0"));
        c.setFREE(16, "5");
        QCOMPARE(c.FREE(16), QStringLiteral("5"));
        // Index 0 is ignored in the same way and reads false.
        c.setBUY_FLG(0, true);
        QCOMPARE(c.BUY_FLG(0), false);
        c.setBUY_FLG(16, true);
        QCOMPARE(c.BUY_FLG(16), true);
        c.setFREE19(16, true);
        QCOMPARE(c.FREE19(16), true);
    }

    void collectionsCreatedOnGet()
    {
        CustStoreC1 c;
        auto glass = c.GLASS();
        // A null set drops the collection, and the next get makes another one, different from the
        // one held in glass. Without a set in between, repeated gets answer the same collection.
        c.setGLASS(nullptr);
        QVERIFY(c.GLASS());
        QVERIFY(c.GLASS() != glass);
        auto other = c.URIAGE_OTHER();
        QCOMPARE(c.URIAGE_OTHER(), other);
    }

    // Everything the save writes counts: examinations read or changed, and
    // every other-goods purchase with lines, changed or not.
    void buyTimes()
    {
        CustStoreC1 c;
        // The set has no effect on what is read: the count comes from the histories, which are
        // still empty, so it is 0 and not 9.
        c.setBUY_TIMES(9);
        QCOMPARE(c.BUY_TIMES(), 0);
        c.GLASS()->Add("012", "1", 1)->setDbDataFlag(true);
        c.GLASS()->Add("012", "1", 2)->setDbDataFlag(true);
        c.GLASS()->Add("012", "1", 3);   // added, never changed: not written
        // This record was not marked as read from the database; the changed remarks alone make it
        // count.
        c.CONTACT()->Add("012", "1", 1)->setREMARKS("changed");
        c.HOCHO()->Add("012", "1", 1)->setDbDataFlag(true);
        c.URIAGE_OTHER()->Add("012", "1", 3, 1)->URIAGE()->Add("1", "A", "", "1", "1", "1", "", "", 0);
        auto edited = c.URIAGE_OTHER()->Add("012", "1", 3, 2);
        edited->URIAGE()->Add("1", "B", "", "1", "1", "1", "", "", 0);
        edited->setCHARGE_CD("1");
        c.URIAGE_OTHER()->Add("012", "1", 3, 3);   // no lines: writes nothing
        // Two examinations read, one contact changed, one HOCHO read and two purchases with lines
        // make 6. The unchanged third examination and the purchase without lines add nothing.
        QCOMPARE(c.BUY_TIMES(), 2 + 1 + 1 + 2);
    }

    void age()
    {
        // Fixes today at 15 June 2024 until the test ends, so the ages below do not depend on the
        // day of the run.
        const Common::ClockOverride today(QDateTime(QDate(2024, 6, 15), QTime(10, 0)));
        CustStoreC1 c;
        // The birthday itself already counts: 2024 - 1980 = 44. Born one day later in the year,
        // the customer has not reached it yet and is 43.
        c.setBIRTHDAY("1980/06/15");
        QCOMPARE(c.Age(), 44);
        c.setBIRTHDAY("1980/06/16");
        QCOMPARE(c.Age(), 43);
        c.setBIRTHDAY("2000/02/29");
        QCOMPARE(c.Age(), 24);
        c.setBIRTHDAY("2025/06/16");   // in the future: the year difference less one
        QCOMPARE(c.Age(), -2);
        c.setBIRTHDAY("2024/06/15");
        QCOMPARE(c.Age(), 0);
        // A text that is not a date leaves no birthday, and the age is 0 as for a new object.
        c.setBIRTHDAY("x");
        QCOMPARE(c.Age(), 0);
    }

    void newestSlipNumber_data()
    {
        QTest::addColumn<QString>("glassDate");
        QTest::addColumn<QString>("contactDate");
        QTest::addColumn<QString>("newest");
        // On equal dates the eyeglass slip stays, so the contact slip must be strictly later to
        // win. A record without a date takes no part, and when neither has one the answer is empty
        // although both carry numbers.
        QTest::newRow("same date: eyeglass") << "2020/01/01" << "2020/01/01" << "100";
        QTest::newRow("contact later") << "2020/01/01" << "2020/01/02" << "200";
        QTest::newRow("eyeglass later") << "2020/01/03" << "2020/01/02" << "100";
        QTest::newRow("only contact dated") << "" << "2020/01/02" << "200";
        QTest::newRow("none dated") << "" << "" << "";
    }
    void newestSlipNumber()
    {
        QFETCH(QString, glassDate);
        QFETCH(QString, contactDate);
        QFETCH(QString, newest);
        CustStoreC1 c;
        c.GLASS()->Add("012", "1", 1, glassDate, "100");
        c.CONTACT()->Add("012", "1", 1, contactDate, "200");
        QCOMPARE(c.NewestDenpyoNo(), newest);
        // Until a number is set, DENPYO_NO answers the derived one. A set number then wins over
        // the histories, here 300 over 100 or 200.
        QCOMPARE(c.DENPYO_NO(), newest);
        c.setDENPYO_NO("300");
        QCOMPARE(c.DENPYO_NO(), QStringLiteral("300"));
    }

    void totals_data()
    {
        QTest::addColumn<QString>("glassR");
        QTest::addColumn<QString>("contactR");
        QTest::addColumn<QString>("totalS");
        QTest::addColumn<QString>("totalAdd");
        QTest::addColumn<QString>("totalC");
        // The spheres compare by size without their sign: 4.00 beats 2.50, and -2.50 against 2.50
        // is a tie that goes to the contact. The winner keeps its sign, and a plus is written for
        // a positive value and for zero.
        QTest::newRow("contact wins the tie") << "-2.50" << "2.50" << "+2.50" << "1.00" << "-0.50";
        QTest::newRow("eyeglass larger") << "-4.00" << "2.50" << "-4.00" << "1.00" << "-0.50";
        QTest::newRow("zero sphere") << "0" << "" << "+0.00" << "1.00" << "-0.50";
    }
    void totals()
    {
        QFETCH(QString, glassR);
        QFETCH(QString, contactR);
        QFETCH(QString, totalS);
        QFETCH(QString, totalAdd);
        QFETCH(QString, totalC);
        CustStoreC1 c;
        // The values are passed by position, and the two Add calls differ: sphere, cylinder and
        // addition are the 5th, 7th and 11th arguments here but the 7th, 9th and 13th for the
        // contact. The additions 1 and 0.75 give 1.00, and the cylinders -0.50 and -0.25 give
        // -0.50, the larger without its sign.
        c.GLASS()->Add("012", "1", 1)->KENGAN_DOSU()->Add("1", {}, {}, {}, glassR, {}, "-0.50", {}, {}, {}, "1");
        c.CONTACT()->Add("012", "1", 1)->KENGAN_DOSU()->Add("1", {}, {}, {}, {}, {}, contactR, {}, "-0.25", {}, {}, {},
                                                           "0.75");
        QCOMPARE(c.Total_S(), totalS);
        QCOMPARE(c.Total_ADD(), totalAdd);
        QCOMPARE(c.Total_C(), totalC);
    }

    // Every customer object reports through a common services object of
    // its own, which lives as long as it does: one that outlives another
    // still reports its failures. (The writer each one holds makes its own
    // as it is made, before the customer object's.)
    void ownCommonServices()
    {
        // Notes which services object reported and from where. It keeps a reference to the list,
        // so the list must outlive each object made here.
        struct Recording : SysCommon::SysCommonC1 {
            Recording(int id, QList<QPair<int, QString>>& log) : id(id), log(log) {}
            int DBERRDSP(const QVariant& code, const Ado::Errors& errors, const QVariant& buttons,
                         const QString& source) override
            {
                log.append({id, source});
                // Passes the call on, so the box is still raised and the message service can be
                // checked at the end.
                return SysCommonC1::DBERRDSP(code, errors, buttons, source);
            }
            int id;
            QList<QPair<int, QString>>& log;
        };
        int made = 0;
        QList<QPair<int, QString>> reports;
        Outside::ScopedRegistration<SysCommon::SysCommonC1> recording(
            QStringLiteral("SysCommon.SysCommonC1"),
            [&] { return std::make_shared<Recording>(++made, reports); });

        auto first = std::make_unique<CustStoreC1>();
        // Two are made per customer object, the writer's first and then its own. The first
        // customer therefore has 1 and 2, the second 3 and 4.
        QCOMPARE(made, 2);
        auto second = std::make_unique<CustStoreC1>();
        QCOMPARE(made, 4);
        // Destroyed before the second one fails, to show that the second does not depend on
        // anything the first owned.
        first.reset();
        second->setCreateMenteTRN(false);
        QCOMPARE(second->Delete(), -1);   // no connection to delete on
        const QPair<int, QString> own{4, QStringLiteral("CustStoreC1:Delete Method")};
        // Looks for the pair and does not compare the whole list, so reports from other services
        // objects do no harm. Number 4 proves that the second customer used its own.
        QVERIFY(reports.contains(own));
        QCOMPARE(m_msgs->Last().source, own.second);
    }

    // A deletion that fails shows 11015 with the failing procedure and what
    // the connection listed; the customer object hands its common services
    // no error of its own, so the cause caught (here the system parameters
    // of the exchange queue, which cannot be read) is no line of the box.
    void failedDeletionShowsNoCaughtError()
    {
        struct Unreadable : SysCommon::SysCommonC2 {
            Unreadable() : SysCommonC2(QString()) {}
            // Readable as the object is made, not by the exchange queue.
            int GetSysParm(qint16 number) override { return number == 1090 ? 1 : -1; }
        };
        // Takes the place of the registration made in init, whose parameters can be read and would
        // not make the deletion fail here.
        Outside::ScopedRegistration<SysCommon::SysCommonC2> unreadable(
            QStringLiteral("SysCommon.SysCommonC2"), [] { return std::make_shared<Unreadable>(); });
        CustStoreC1 c;
        c.setCreateMenteTRN(true);
        QCOMPARE(c.Delete(), -1);
        QCOMPARE(m_msgs->Codes(), QStringList{QStringLiteral("11015")});
        QCOMPARE(m_msgs->Last().source, QStringLiteral("CustStoreC1:Delete Method"));
        const QStringList lines = m_msgs->Last().text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Blank lines are skipped, leaving the message and the line with the place. A caught error
        // handed on would add a third.
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.last(), QStringLiteral("発生場所：CustStoreC1:Delete Method"));
    }

    // The components the customer object makes by their names as it is
    // made: its messages, the system parameters that say whether the add-in
    // mirrors the saves (1090), and the mirror when it does. One that
    // cannot be made (its creator fails, or makes nothing) fails the
    // making of the object, named on the first line of the error; no box
    // shows.
    void componentsThatCannotBeMade_data()
    {
        QTest::addColumn<QString>("progId");
        QTest::addColumn<QString>("cause");   // empty: the creator makes nothing
        const QString cannot = QStringLiteral("オブジェクトを作成できません。");
        QTest::newRow("messages") << "SysCommon.SysCommonC1" << cannot;
        QTest::newRow("system parameters") << "SysCommon.SysCommonC2" << cannot;
        QTest::newRow("system parameters made nothing") << "SysCommon.SysCommonC2" << QString();
        QTest::newRow("add-in mirror") << "Beryl.BerylC2" << cannot;
        QTest::newRow("add-in mirror made nothing") << "Beryl.BerylC2" << QString();
    }
    void componentsThatCannotBeMade()
    {
        QFETCH(QString, progId);
        QFETCH(QString, cause);
        // Parameter 1090 on: the mirror is made.
        struct MirrorOn : SysCommon::SysCommonC2 {
            MirrorOn() : SysCommonC2(QString()) {}
            int GetSysParm(qint16 number) override
            {
                // Answers 0 with the value "1" for parameter 1090, and 1 with no value for the
                // others.
                m_naiyo = number == 1090 ? QStringLiteral("1") : QString();
                return number == 1090 ? 0 : 1;
            }
        };
        std::optional<Outside::ScopedRegistration<SysCommon::SysCommonC2>> mirrorOn;
        // Left out when the parameters are the component under test, so that this working creator
        // does not compete with the failing one. The mirror below is handled alike.
        if (progId != u"SysCommon.SysCommonC2")
            mirrorOn.emplace(QStringLiteral("SysCommon.SysCommonC2"), [] { return std::make_shared<MirrorOn>(); });
        int mirrors = 0;
        std::optional<Outside::ScopedRegistration<Outside::BerylC2>> counted;
        if (progId != u"Beryl.BerylC2")
            counted.emplace(QStringLiteral("Beryl.BerylC2"), [&] {
                ++mirrors;
                return std::make_shared<Outside::BerylC2>();
            });
        // The three registrations have different types. A shared_ptr<void> can hold whichever was
        // made and still destroys it properly, so one reset below serves all the rows.
        std::shared_ptr<void> unmade = progId == u"SysCommon.SysCommonC1"
                                           ? ShopTest::Unmakeable<SysCommon::SysCommonC1>(progId, cause)
                                       : progId == u"SysCommon.SysCommonC2"
                                           ? ShopTest::Unmakeable<SysCommon::SysCommonC2>(progId, cause)
                                           : ShopTest::Unmakeable<Outside::BerylC2>(progId, cause);
        const auto raised = ShopTest::Raised([] { CustStoreC1 c; });
        QVERIFY(raised);
        // 429 is the classic runtime error for a component that cannot be created.
        QCOMPARE(raised->Number(), 429L);
        QCOMPARE(raised->Source(), QStringLiteral("CreateObject Function"));
        QCOMPARE(raised->Description(), ShopTest::UnmadeDescription(progId, cause));
        QCOMPARE(m_msgs->Count(), 0);
        // In the messages row the parameters ask for a mirror and its creator works, yet none is
        // made: the failure comes before that step.
        QCOMPARE(mirrors, 0);
        // The component back, the object is made (with its mirror where
        // parameter 1090 asks for one).
        unmade.reset();
        CustStoreC1 c;
        // Only the messages row has both the parameter switched on and the counter registered. In
        // the parameters row the ones from init answer again and ask for no mirror, and in the
        // mirror row the counter was never registered.
        QCOMPARE(mirrors, progId == u"SysCommon.SysCommonC1" ? 1 : 0);
    }

    void parametersThatCannotBeReadFailTheMaking_data()
    {
        QTest::addColumn<int>("reader");
        QTest::addColumn<long>("number");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("source");
        QTest::newRow("no database to read") << 0 << 0L << QString() << QString();   // the reader's own, below
        QTest::newRow("the read failed") << 1 << long(Platform::errDatabase)
                                         << QStringLiteral("オブジェクト名 'GSYSPARM' が無効です。")
                                         << QStringLiteral("SysCommon.SysCommonC2");
        QTest::newRow("no error kept") << 2 << long(Platform::errDatabase)
                                       << QStringLiteral("システムパラメータを読み込めません。")
                                       << QStringLiteral("SysCommon.SysCommonC2");
    }
    // Parameter 1090 that cannot be read is no answer: the object is not
    // made, with the reader's error (else one saying the parameters cannot
    // be read), no box and no add-in mirror.
    void parametersThatCannotBeReadFailTheMaking()
    {
        QFETCH(int, reader);
        QFETCH(long, number);
        QFETCH(QString, description);
        QFETCH(QString, source);
        // Row 0 has no fixed expectation. The same reader is asked directly first, and its number,
        // description and source become what the customer object must raise.
        if (reader == 0) {
            // The shop database of the settings, which name none.
            SysCommon::SysCommonC2 own;
            QCOMPARE(own.GetSysParm(1090), -1);
            QVERIFY(own.LastError());
            number = own.LastError()->Number();
            description = own.LastError()->Description();
            source = own.LastError()->Source();
            // An empty description would let the comparison below pass without showing that the
            // reader's error came through.
            QVERIFY(!description.isEmpty());
        }
        Outside::ScopedRegistration<SysCommon::SysCommonC2> failing(
            QStringLiteral("SysCommon.SysCommonC2"), [reader]() -> std::shared_ptr<SysCommon::SysCommonC2> {
                if (reader == 0)
                    return std::make_shared<SysCommon::SysCommonC2>();
                // Row 1 keeps the error of its failed read and row 2 keeps none, which is where
                // the general text about the parameters is expected.
                return std::make_shared<ShopTest::FailingParameters>(reader == 1);
            });
        int mirrors = 0;
        Outside::ScopedRegistration<Outside::BerylC2> counted(QStringLiteral("Beryl.BerylC2"), [&] {
            ++mirrors;
            return std::make_shared<Outside::BerylC2>();
        });
        const auto raised = ShopTest::Raised([] { CustStoreC1 c; });
        QVERIFY(raised);
        QCOMPARE(raised->Number(), number);
        QCOMPARE(raised->Description(), description);
        QCOMPARE(raised->Source(), source);
        QCOMPARE(m_msgs->Count(), 0);
        // The mirror could have been made here, so 0 shows that an unreadable parameter is not
        // taken as a yes.
        QCOMPARE(mirrors, 0);
    }

    void otherAmountText()
    {
        CustStoreC1 c;
        // A whole amount is written with its thousands grouped and without decimals.
        c.setOTH_AMT_SUM(Currency::FromInteger(1234567));
        QCOMPARE(c.OTH_AMT_SUM_Str(), QStringLiteral("1,234,567"));
    }

private:
    struct NoParameters : SysCommon::SysCommonC2 {
        NoParameters() : SysCommonC2(QString()) {}
        // Answers 1 with the value emptied, meaning that the parameter is not there. This must not
        // become -1, which stands for a failed read and would keep each customer object in these
        // tests from being made.
        int GetSysParm(qint16) override
        {
            m_naiyo.clear();
            return 1;
        }
    };
    // Optional, so that the registration can begin in init and end in cleanup instead of lasting
    // as long as the test object.
    std::optional<Outside::ScopedRegistration<SysCommon::SysCommonC2>> m_noParameters;
    std::unique_ptr<ShopTest::TestSettings> m_settings;
    std::unique_ptr<Platform::ScriptedMessageService> m_msgs;
};

QTEST_MAIN(tst_StoreCustomer)
#include "tst_storecustomer.moc"
