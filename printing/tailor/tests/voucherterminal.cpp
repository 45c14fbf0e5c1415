// One terminal printing vouchers in a loop, as a process of its own, for the
// test of terminals printing at once:
//   voucherterminal <terminal> <customer> <inquiry number> <rounds>
// The database and the settings come from $SHOP_SETTINGS, the jobs go to
// $SHOP_PRINT_TO_PDF. The exit code is the number of messages shown.

#include "SaleTran.h"
#include "ScriptedMessageService.h"
#include "TailorTicket.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 5) return 100;
    const QString terminal = QString::fromLocal8Bit(argv[1]);
    const QString customer = QString::fromLocal8Bit(argv[2]);
    const QString inq = QString::fromLocal8Bit(argv[3]);
    const int rounds = atoi(argv[4]);
    auto tranH = std::make_shared<SaleTranLib::SaleTranC1>();
    auto tranM = std::make_shared<SaleTranLib::SaleTranC3>();
    SaleTranLib::SaleTranC2 h;
    h.TANTOU_CD = QStringLiteral("T01");
    h.GOODS_KBN = QStringLiteral("3");
    h.OTH_NAME = customer + QStringLiteral("の品");
    h.TOTAL_MNY = Common::Currency::FromInteger(1000);
    tranH->Add(h);
    Platform::ScriptedMessageService messages;
    for (int i = 0; i < rounds; ++i) {
        TailorTicketLib::TailorTicketC1 ticket(terminal);
        ticket.setGyoumu(QStringLiteral("01"));
        ticket.Kanji_name = customer;
        ticket.InqNo = inq;
        ticket.TranH = tranH;
        ticket.TranM = tranM;
        ticket.PrintReport();
    }
    for (const QString& code : messages.Codes()) fprintf(stderr, "message %s\n", qPrintable(code));
    return messages.Count();
}
