// One shop terminal as a process of its own, for the load and crash tests:
//   slipterminal <connection> <termcd> save <count>
//     registers count new slips with numbers drawn from the counter, sales
//     and orders in turn, as the slip form hands them to the save;
//   slipterminal <connection> <termcd> twopages <no1> <no2> <flag>
//     locks two slip numbers as the form's registration does, saves page 1,
//     and in page 2's transaction (its header and lines written) creates the
//     flag file and waits there until the process is killed.
// Exit 0 when every slip asked for was saved; messages go to stderr.
#include "SlipTestSupport.h"

#include "RecordLock.h"
#include "SlipSaveLinks.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include <cstdio>

using namespace SlipTest;

namespace {

class ReceptWaits : public SlipSaveLib::ReceptCustUpdate {
public:
    static inline QString flag;
    static inline QString waitFor;  // the slip number whose save waits
    qint16 Execute() override
    {
        if (!waitFor.isEmpty() && InqNo == waitFor) {
            QFile f(flag);
            f.open(QIODevice::WriteOnly);
            f.close();
            for (;;)
                QThread::sleep(1);
        }
        return 1;
    }
};

bool save(const QString& gyoumu, const QString& inqNo, qint16 sinki = 0)
{
    Page p = MakePage(30000, 2400, 12400, 12400);
    SlipSaveLib::SlipSaveC1 s;
    s.setGyoumu(gyoumu);
    s.setSyoriKBN(0);
    s.setSinkiSairai(sinki);
    s.setTranH(p.h);
    s.setTranM(p.m);
    s.setNyukin(p.n);
    s.setInqNo(inqNo);
    s.setSlipDate(QDateTime(QDate(2026, 12, 8), QTime(0, 0)));
    s.setInqNoAutoSaiban(inqNo.isEmpty() ? 1 : 0);
    s.setKanjiName(QStringLiteral("山田 太郎"));
    s.setSex(QStringLiteral("1"));
    s.setAge(44);
    return !s.Update().isValid();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 5)
        return 2;
    ShopTest::TestSettings settings(a[1], a[1], QStringLiteral("1"), QStringLiteral("000001"), a[2]);
    Platform::ScriptedMessageService msgs;
    int rc = 0;
    if (a[3] == QLatin1String("save")) {
        const int n = a[4].toInt();
        for (int i = 0; i < n && rc == 0; ++i)
            if (!save(i % 2 ? QStringLiteral("02") : QStringLiteral("01"), {}))
                rc = 1;
    } else if (a[3] == QLatin1String("twopages") && a.size() >= 7) {
        SlipSaveLib::RegisterStandIns();
        ReceptWaits::flag = a[6];
        ReceptWaits::waitFor = a[5];
        Outside::ScopedRegistration<SlipSaveLib::ReceptCustUpdate> recept(
            SlipSaveLib::kReceptCustUpdate, [] { return std::make_shared<ReceptWaits>(); });
        Outside::RecordLock lock;
        if (lock.LockRecord(QStringLiteral("DENPYO"), a[4]) != 0 || lock.LockRecord(QStringLiteral("DENPYO"), a[5]) != 0)
            rc = 3;
        else if (!save(QStringLiteral("01"), a[4]) || !save(QStringLiteral("01"), a[5]))
            rc = 1;
    } else {
        rc = 2;
    }
    if (msgs.Count())
        std::fprintf(stderr, "messages: %s\n", qPrintable(msgs.Codes().join(u',')));
    return rc;
}
