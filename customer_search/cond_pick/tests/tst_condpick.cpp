#include <QtTest>
class CondPickTest : public QObject { Q_OBJECT private slots: void none() {} };
QTEST_MAIN(CondPickTest)
#include "tst_condpick.moc"
