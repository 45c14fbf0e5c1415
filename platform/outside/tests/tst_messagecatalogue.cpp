// The message catalogue: every code the built code asks for has a text,
// unknown codes raise, and MSGDSP / DBERRDSP show what the catalogue holds.

#include "Clock.h"
#include "Factory.h"
#include "MessageCatalogue.h"
#include "Rhodonite.h"
#include "ScriptedMessageService.h"
#include "SysCommon.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QtTest>

using namespace SysCommon;

// Checks the catalogue against its own rules and against the source tree, then drives MSGDSP and
// DBERRDSP and reads back what they displayed. A test that looks at displayed messages first makes
// a ScriptedMessageService on its stack. Nothing passes it to SysCommonC1, so making it is what
// puts it in the way of the messages, and it has to stand before the call. The factory tests swap
// registrations by name inside a block, and the end of the block puts the former one back for the
// tests that follow.
class TstMessageCatalogue : public QObject {
    Q_OBJECT

private slots:
    void everyEntryIsWellFormed();
    void everyCodeTheSourcesAskForIsCatalogued();
    void msgdspShowsTextTitleAndButtons_data();
    void msgdspShowsTextTitleAndButtons();
    void msgdspAnswersTheUsersChoice();
    void msgdspNamedByAProcedure_data();
    void msgdspNamedByAProcedure();
    void unknownCodeRaises();
    void dberrdspShowsSourceErrorAndProviderErrors();
    void dberrdspSaysEachCauseOnce();
    void dberrdspWithoutACodeShowsTheErrorsAlone();
    void factoryCreatesByNameAndTakesDoubles();
    void factoryMakesAnExtensionForItsInterface();
    void businessDateAndComputerName();
};

void TstMessageCatalogue::everyEntryIsWellFormed() {
    const auto& cat = MessageCatalogue::Instance();
    // The floor keeps an empty or cut-off catalogue from passing, since the loop below would then
    // have little or nothing to fail on.
    QVERIFY(cat.Codes().size() > 150);
    for (const QString& code : cat.Codes()) {
        const auto e = cat.Find(code);
        QVERIFY(e);
        // The same four or five digits that the source scan looks for, so a catalogued code of
        // another width could not be matched by that scan.
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4,5}$")).match(code).hasMatch(), qPrintable(code));
        QVERIFY2(!e->text.trimmed().isEmpty(), qPrintable(code));
        QVERIFY2(!e->text.contains(QLatin1Char('\t')), qPrintable(code));
        // The buttons value is a MsgBox sum: the low three bits hold the button set, 0 (OK) to 5
        // (Retry/Cancel), with the icon and the default button added above them. The largest
        // default-button flag is 768, so a sum stays under 1024; 260, for instance, is 4 (Yes/No)
        // plus 256.
        const int set = e->buttons & 7;
        QVERIFY2(set <= 5 && e->buttons < 1024, qPrintable(code));
    }
    // Questions come with a question's buttons.
    QCOMPARE(cat.Find("20064")->buttons & 7, 4);
    QCOMPARE(cat.Find("22004")->buttons & 7, 1);
    // 256 makes the second button the default, which on a Yes/No box is No: a bare Enter does not
    // agree to the question.
    QVERIFY(cat.Find("20064")->buttons & 256);
    QVERIFY(cat.Find("11001")->text.contains(QStringLiteral("読み込み")));
}

// Scans the source tree for message codes passed as literals to MSGDSP,
// DBERRDSP and the small wrappers around them (prs_MsgDsp, PrsErrDsp,
// ReportDbError, ...).
void TstMessageCatalogue::everyCodeTheSourcesAskForIsCatalogued() {
    // The test program does not know where its sources lie, so without the variable the test is
    // skipped rather than failed.
    const QString top = qEnvironmentVariable("SHOP_SOURCE_DIR");
    if (top.isEmpty()) QSKIP("SHOP_SOURCE_DIR is not set");
    // No word boundary stands before the names, so the tail of a wrapper matches too: "errdsp"
    // finds both DBERRDSP and PrsErrDsp. The code may be a bare number or a literal, wrapped or
    // not, so both DBERRDSP(11015 and MSGDSP(QStringLiteral("11003") give their code. The closing
    // boundary refuses longer numbers: 123456 does not match as 12345. A code passed in a variable
    // is not seen.
    static const QRegularExpression call(
        QStringLiteral("(?:msgdsp|errdsp|reportdberror)\\w*\\s*\\(\\s*(?:QStringLiteral\\s*\\(\\s*|QString\\s*\\(\\s*|u)?\"?(\\d{4,5})\\b"),
        QRegularExpression::CaseInsensitiveOption);
    // Gathered over the whole tree and checked at the end, so that one run names all the codes to
    // be added.
    QStringList missing;
    int files = 0, calls = 0;
    QDirIterator it(top, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = QDir(top).relativeFilePath(path);
        // The test is on the start of the path relative to the top: "build/x.cpp" and
        // "build-debug/x.cpp" are passed over, while "src/build/x.cpp" is still read.
        if (rel.startsWith(QLatin1String("build")) || rel.startsWith(QLatin1Char('.'))) continue;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) continue;
        ++files;
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = call.globalMatch(text); m.hasNext();) {
            const QString code = m.next().captured(1);
            ++calls;
            if (!MessageCatalogue::Instance().Find(code)) missing << code + QStringLiteral(" in ") + rel;
        }
    }
    // A wrong directory gives an iterator with nothing in it and so an empty list of missing
    // codes; this line keeps that from counting as a pass.
    QVERIFY(files > 0);
    qInfo("%d message calls with literal codes in %d files", calls, files);
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("codes without a text: ") + missing.join(", ")));
}

void TstMessageCatalogue::msgdspShowsTextTitleAndButtons_data() {
    // Code and buttons are variants because callers hand over text, a number or nothing, and the
    // rows cover each form.
    QTest::addColumn<QVariant>("code");
    QTest::addColumn<QVariant>("buttons");
    QTest::addColumn<QString>("expectCode");
    QTest::addColumn<int>("expectButtons");
    // With the buttons left out, the value shown depends on the code: 48 (exclamation mark) here,
    // 64 (information mark) for 10009 below. An empty text counts as left out, as the last row
    // shows, but a number 0 is a value and gives 0.
    QTest::newRow("text code, buttons left out") << QVariant("11003") << QVariant() << "11003" << 48;
    QTest::newRow("number code, buttons 0") << QVariant(21078) << QVariant(0) << "21078" << 0;
    QTest::newRow("question with 260") << QVariant("20064") << QVariant(260) << "20064" << 260;
    QTest::newRow("four-digit code") << QVariant("9001") << QVariant() << "9001" << 48;
    // The blanks are dropped before the look-up, and the service is told the code without them.
    QTest::newRow("blanks around") << QVariant(" 10009 ") << QVariant("") << "10009" << 64;
}

void TstMessageCatalogue::msgdspShowsTextTitleAndButtons() {
    QFETCH(QVariant, code);
    QFETCH(QVariant, buttons);
    QFETCH(QString, expectCode);
    QFETCH(int, expectButtons);
    Platform::ScriptedMessageService msgs;
    SysCommonC1 sys;
    sys.MSGDSP(code, buttons, QStringLiteral("顧客登録"));
    QCOMPARE(msgs.Count(), 1);
    QCOMPARE(msgs.Last().code, expectCode);
    QCOMPARE(msgs.Last().title, QStringLiteral("顧客登録"));
    QCOMPARE(msgs.Last().buttons, expectButtons);
    // Compared with the catalogue's entry and not with a literal, so rewording a message does not
    // break this test.
    QCOMPARE(msgs.Last().text, MessageCatalogue::Instance().Find(expectCode)->text);
}

void TstMessageCatalogue::msgdspAnswersTheUsersChoice() {
    Platform::ScriptedMessageService msgs;
    SysCommonC1 sys;
    // A queued answer serves one call. The second call has the same arguments but finds the queue
    // empty, so it gets the default button: 260 is 4 + 256, the second of Yes and No. The third,
    // with 1 (OK/Cancel) and no default flag, gets the first button, OK.
    msgs.QueueAnswer(vbYes);
    QCOMPARE(sys.MSGDSP("22001", 260, "顧客登録"), int(vbYes));
    QCOMPARE(sys.MSGDSP("22001", 260, "顧客登録"), int(vbNo));  // No is the default button
    QCOMPARE(sys.MSGDSP("22004", 1, "顧客名簿呼出し"), int(vbOK));
}

void TstMessageCatalogue::msgdspNamedByAProcedure_data() {
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("source");
    QTest::newRow("screen title") << "顧客登録" << "顧客登録" << "";
    QTest::newRow("object and procedure") << "NameMerge.funcGetDList" << "" << "NameMerge.funcGetDList";
    QTest::newRow("three parts") << "SaleKind.SaleKindB1.PRFGetList" << "" << "SaleKind.SaleKindB1.PRFGetList";
    // A dot alone does not make a procedure's name: this text has one, but a blank as well, and
    // stays the title.
    QTest::newRow("error box title") << "SlipRosterC2.Show Method" << "SlipRosterC2.Show Method" << "";
    QTest::newRow("no title") << "" << "" << "";
}

// A procedure's name passed for a title goes to the source line; the box
// bears the program's title (an empty title).
void TstMessageCatalogue::msgdspNamedByAProcedure() {
    QFETCH(QString, given);
    QFETCH(QString, title);
    QFETCH(QString, source);
    Platform::ScriptedMessageService msgs;
    SysCommonC1 sys;
    // Buttons 0 is a box with OK alone, so vbOK comes back with no answer queued.
    QCOMPARE(sys.MSGDSP("11003", 0, given), int(vbOK));
    QCOMPARE(msgs.Last().kind, QStringLiteral("msgbox"));
    QCOMPARE(msgs.Last().code, QStringLiteral("11003"));
    QCOMPARE(msgs.Last().title, title);
    QCOMPARE(msgs.Last().source, source);
    QCOMPARE(msgs.Last().text, MessageCatalogue::Instance().Find("11003")->text);
}

void TstMessageCatalogue::unknownCodeRaises() {
    Platform::ScriptedMessageService msgs;
    SysCommonC1 sys;
    const QString unknown = QStringLiteral("9") + QStringLiteral("8765");
    try {
        // The code goes in as a variable, which keeps this call out of the scan for literal codes;
        // written as a literal it would be reported there as missing.
        sys.MSGDSP(unknown, 0, "x");
        QFAIL("an unknown code must raise");
    } catch (const Platform::ComError& e) {
        QVERIFY(e.Description().contains(unknown));
    }
    // DBERRDSP looks its code up as strictly as MSGDSP does, and a text that is no number fails in
    // the same way as an unknown number.
    QVERIFY_THROWS_EXCEPTION(Platform::ComError, sys.DBERRDSP(unknown, Ado::Errors(), 0, "x"));
    QVERIFY_THROWS_EXCEPTION(Platform::ComError, sys.MSGDSP(QStringLiteral("abc")));
    // The raise has to come before anything is displayed; a box shown first and an error raised
    // after it would leave a count here.
    QCOMPARE(msgs.Count(), 0);
}

void TstMessageCatalogue::dberrdspShowsSourceErrorAndProviderErrors() {
    Platform::ScriptedMessageService msgs;
    SysCommonC1 sys;
    Ado::Errors errs;
    Ado::Error e1;
    e1.Number = -2147217900;
    e1.Description = QStringLiteral("relation \"cbase\" does not exist");
    errs.Add(e1);
    // The error object is handed over ahead of the display, which takes it and uses it up. It has
    // to be set again before each DBERRDSP that is to show it.
    sys.setErrObject(Platform::ComError(Platform::errDatabase, QStringLiteral("読み込みエラー")));
    sys.DBERRDSP("11001", errs, {}, QStringLiteral("CustLookupC1.GetBaseData"));
    const auto shown = msgs.Last();
    QCOMPARE(shown.kind, QStringLiteral("dberror"));
    QCOMPARE(shown.code, QStringLiteral("11001"));
    QCOMPARE(shown.source, QStringLiteral("CustLookupC1.GetBaseData"));
    // The procedure's name went in as the last argument, yet it is recorded as the source, and the
    // title stays empty.
    QCOMPARE(shown.title, QString());  // the program's title
    // The catalogue's text comes first; the procedure, the error object and the provider's entries
    // follow somewhere after it.
    QVERIFY(shown.text.startsWith(MessageCatalogue::Instance().Find("11001")->text));
    QVERIFY(shown.text.contains(QStringLiteral("CustLookupC1.GetBaseData")));
    QVERIFY(shown.text.contains(QStringLiteral("読み込みエラー")));
    QVERIFY(shown.text.contains(QStringLiteral("-2147217900 : relation \"cbase\" does not exist")));
    // The error object is used once.
    sys.DBERRDSP(11015, Ado::Errors(), 0, QStringLiteral("CustUpdateC3.Execute"));
    QVERIFY(!msgs.Last().text.contains(QStringLiteral("読み込みエラー")));
    QCOMPARE(msgs.Last().code, QStringLiteral("11015"));
}

// An entry of the error list that repeats the error object (number and
// text) is not shown again; one of the same number with another text is a
// cause of its own and stays, in the box and in the log line.
void TstMessageCatalogue::dberrdspSaysEachCauseOnce() {
    Platform::ScriptedMessageService msgs;
    SysCommonC1 sys;
    Ado::Errors errs;
    // The first entry equals the error object set below in number and text, and is the one to
    // drop. The second shares only its number and the third only its text, so comparing by either
    // one alone would lose a cause.
    errs.Add(Ado::Error{-2147217900, "42000", QStringLiteral("Invalid column name 'X'."), {}, false});
    errs.Add(Ado::Error{-2147217900, "42000", QStringLiteral("Statement(s) could not be prepared."), {}, false});
    errs.Add(Ado::Error{-2147217871, "HYT00", QStringLiteral("Invalid column name 'X'."), {}, false});
    sys.setErrObject(Platform::ComError(-2147217900, QStringLiteral("Invalid column name 'X'.")));
    sys.DBERRDSP("11015", errs, {}, QStringLiteral("ReceptionC1.prf_InsertRecept"));
    const QString text = msgs.Last().text;
    QCOMPARE(text.count(QStringLiteral("Invalid column name 'X'.")), 2);   // the object, and the time-out's entry
    QCOMPARE(text.count(QStringLiteral("-2147217900")), 2);               // the object, and the other text
    // The error object stands first, behind its label; the entries that are kept follow, each on a
    // line of its own with number and text.
    QVERIFY(text.contains(QStringLiteral("エラー：-2147217900 : Invalid column name 'X'.")));
    QVERIFY(text.contains(QStringLiteral("\n-2147217900 : Statement(s) could not be prepared.")));
    QVERIFY(text.contains(QStringLiteral("\n-2147217871 : Invalid column name 'X'.")));
}

// A display without a code (a failure that has no message of its own)
// shows the error object and the connection's errors, and raises nothing.
void TstMessageCatalogue::dberrdspWithoutACodeShowsTheErrorsAlone() {
    Platform::ScriptedMessageService msgs;
    SysCommonC1 sys;
    Ado::Errors errs;
    errs.Add(Ado::Error{-2147217871, "HYT00", QStringLiteral("Query timeout expired"), {}, false});
    sys.setErrObject(Platform::ComError(Platform::errObjectNotSet, Platform::ObjectNotSetText()));
    // An empty code means no message of its own and is accepted, unlike an unknown code, which
    // raises.
    sys.DBERRDSP(QString(), errs, 0, QString());
    QCOMPARE(msgs.Count(), 1);
    QCOMPARE(msgs.Last().kind, QStringLiteral("dberror"));
    QCOMPARE(msgs.Last().code, QString());
    // The whole text is compared, so nothing may stand before the error object: no catalogue text
    // and, as the source is empty too, no source line. The label is followed by 91, the number of
    // errObjectNotSet.
    QCOMPARE(msgs.Last().text, QStringLiteral("エラー：91 : ") + Platform::ObjectNotSetText() +
                                   QStringLiteral("\n-2147217871 : Query timeout expired"));
}

namespace {
// Stands in for the real display: it notes the code as text and answers OK without looking in the
// catalogue or reaching the message service, so it takes any code.
struct RecordingSysCommon : SysCommonC1 {
    QStringList codes;
    int MSGDSP(const QVariant& code, const QVariant&, const QString&) override {
        codes << code.toString();
        return vbOK;
    }
};
} // namespace

void TstMessageCatalogue::factoryCreatesByNameAndTakesDoubles() {
    auto real = Outside::Factory::Create<SysCommonC1>(QStringLiteral("SysCommon.SysCommonC1"));
    QVERIFY(real);
    // Names are looked up without regard to case.
    QVERIFY(Outside::Factory::Create<SysCommonC2>(QStringLiteral("syscommon.syscommonc2")));
    QVERIFY(Outside::Factory::IsRegistered(QStringLiteral("Beryl.BerylC2")));
    auto double_ = std::make_shared<RecordingSysCommon>();
    {
        // The maker returns the same shared object each time, so the call made through the created
        // pointer can be read from double_ afterwards.
        Outside::ScopedRegistration<SysCommonC1> fake(QStringLiteral("SysCommon.SysCommonC1"),
                                                      [double_] { return double_; });
        auto created = Outside::Factory::Create<SysCommonC1>(QStringLiteral("SysCommon.SysCommonC1"));
        created->MSGDSP("11003", 0, "t");
        QCOMPARE(double_->codes, QStringList{"11003"});
    }
    auto again = Outside::Factory::Create<SysCommonC1>(QStringLiteral("SysCommon.SysCommonC1"));
    // Past the end of the block the earlier registration is in force again and makes a real
    // object, not the recording one.
    QVERIFY(dynamic_cast<RecordingSysCommon*>(again.get()) == nullptr);
    try {
        Outside::Factory::Create<SysCommonC1>(QStringLiteral("Nothing.NothingC1"));
        QFAIL("unknown name must raise");
    } catch (const Platform::ComError& e) {
        // 429 is the number Visual Basic gives when a component cannot be created, so callers that
        // test for it keep working.
        QCOMPARE(e.Number(), 429L);
    }
    try {
        Outside::Factory::Create<SysCommonC2>(QStringLiteral("SysCommon.SysCommonC1"));
        QFAIL("wrong type must raise");
    } catch (const Platform::ComError& e) {
        // Here the name is known but its object is not of the type asked for. That is a type
        // mismatch, told apart from the 429 of an unknown name.
        QCOMPARE(e.Number(), long(Platform::errTypeMismatch));
    }
}

namespace {
// The exporter's interface as one caller extends it, with something only
// that caller hands over.
struct ExtendedExport : Outside::RhodoniteC1 {
    using FactoryInterface = Outside::RhodoniteC1;
    QString extra;
};
struct ExtendedExportDouble : ExtendedExport {
    qint32 puf_ExportXML(qint32 kind) override { return kind == 3 && extra == u"lines" ? -1 : 0; }
};
} // namespace

// The exporter's stand-in answers 0 and is registered once; a class
// registered as an extension of the interface is made for a caller that
// asks for the interface, as the same object (the extension's own members
// reach it); a class registered as the interface is not made for a caller
// that asks for its extension.
void TstMessageCatalogue::factoryMakesAnExtensionForItsInterface() {
    Outside::RegisterRhodonite();
    const auto standIn = Outside::Factory::Create<Outside::RhodoniteC1>(QStringLiteral("rhodonite.rhodonitec1"));
    QVERIFY(standIn);
    standIn->SlipNo = QStringLiteral("1000000000001");
    QCOMPARE(standIn->puf_ExportXML(3), 0);
    try {
        Outside::Factory::Create<ExtendedExport>(Outside::kRhodoniteC1);
        QFAIL("the interface registered is no extension");
    } catch (const Platform::ComError& e) {
        QCOMPARE(e.Number(), long(Platform::errTypeMismatch));
    }
    {
        Outside::ScopedRegistration<ExtendedExport> extended(Outside::kRhodoniteC1,
                                                             [] { return std::make_shared<ExtendedExportDouble>(); });
        const auto made = Outside::Factory::Create<Outside::RhodoniteC1>(Outside::kRhodoniteC1);
        // The caller holds the interface only and has to cast to reach extra. Both pointers are to
        // one object, so the value set here is seen by the call through made.
        auto* extension = dynamic_cast<ExtendedExport*>(made.get());
        QVERIFY(extension);
        extension->extra = QStringLiteral("lines");
        QCOMPARE(made->puf_ExportXML(3), -1);
        QVERIFY(Outside::Factory::Create<ExtendedExport>(Outside::kRhodoniteC1));
        // The interface's own callers see nothing else.
        try {
            Outside::Factory::Create<SysCommonC1>(Outside::kRhodoniteC1);
            QFAIL("another type must raise");
        } catch (const Platform::ComError& e) {
            QCOMPARE(e.Number(), long(Platform::errTypeMismatch));
        }
    }
    // The stand-in is back when the scope ends, and a second registration
    // keeps it.
    Outside::RegisterRhodonite();
    // The temporary pointer lives to the end of the whole expression, so the raw pointer is still
    // good while it is cast.
    QVERIFY(!dynamic_cast<ExtendedExport*>(Outside::Factory::Create<Outside::RhodoniteC1>(Outside::kRhodoniteC1).get()));
}

// The business date is the system clock's date (which tests fix); the
// computer name is the host's unless a terminal names itself.
void TstMessageCatalogue::businessDateAndComputerName() {
    auto c3 = Outside::Factory::Create<SysCommonC3>(QStringLiteral("SysCommon.SysCommonC3"));
    {
        // The last second of a month: a date taken even one second late would read 1 April.
        Common::ClockOverride clock(QDateTime(QDate(2015, 3, 31), QTime(23, 59, 59)));
        QCOMPARE(c3->funcKihyobi(), 0);
        QCOMPARE(c3->KIHYOBI(), QDate(2015, 3, 31));
    }
    // The override ended with its block, so the date is fetched anew and has to follow the real
    // clock.
    QCOMPARE(c3->funcKihyobi(), 0);
    QCOMPARE(c3->KIHYOBI(), QDate::currentDate());

    auto c6 = Outside::Factory::Create<SysCommonC6>(QStringLiteral("SysCommon.SysCommonC6"));
    // A null array means the variable was not set, an empty one that it was set to nothing. The
    // lines at the end need the difference to put back what was there.
    const QByteArray saved = qgetenv("SHOP_COMPUTERNAME");
    qunsetenv("SHOP_COMPUTERNAME");
    QCOMPARE(c6->ComputerName(), QSysInfo::machineHostName());
    qputenv("SHOP_COMPUTERNAME", "COUNTER-2");
    QCOMPARE(c6->ComputerName(), QStringLiteral("COUNTER-2"));
    // Writing a null value back would leave the variable set but empty, so one that was not there
    // before is removed instead.
    if (saved.isNull()) qunsetenv("SHOP_COMPUTERNAME");
    else qputenv("SHOP_COMPUTERNAME", saved);
}

QTEST_MAIN(TstMessageCatalogue)
#include "tst_messagecatalogue.moc"
