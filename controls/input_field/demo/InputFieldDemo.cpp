// One field of each kind under the function-key bar, to try the keys by
// hand or to take a picture of the screen.
//   InputFieldDemo [--shot file.png]

#include "FuncKeyBar.h"
#include "InputFieldU1.h"
#include "InputFieldU2.h"
#include "InputFieldU3.h"
#include "InputFieldU4.h"
#include "InputFieldU5.h"
#include "MessageService.h"
#include "QtMessageService.h"

#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

using namespace InputFieldCtl;

// The form lives on the stack after the application object, so it is destroyed first and takes its
// child fields and the bar with it; nothing here is deleted by hand.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Set before any field exists, because the birthday field is checked below with its messages
    // switched on.
    Platform::QtMessageService::UseInProgram();
    QFont base(QStringLiteral("IPAGothic"));
    base.setPointSize(11);
    QApplication::setFont(base);

    QWidget form;
    form.setObjectName(QStringLiteral("InputFieldDemo"));
    form.setWindowTitle(QStringLiteral("入力フィールド"));
    auto* outer = new QVBoxLayout(&form);
    auto* fields = new QFormLayout;
    fields->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fields->setHorizontalSpacing(16);
    fields->setVerticalSpacing(10);

    // Fields are parented to the form at once and join the form layout later; that later order of
    // rows, not this one, gives the order on screen.
    auto* name = new InputFieldU1(&form);
    name->setObjectName(QStringLiteral("txt_Name"));
    name->setMaxLength(20);
    name->setEnterSendTabKey(-1);
    name->setText(QStringLiteral("山田　太郎"));
    name->setFixedSize(260, 30);

    auto* price = new InputFieldU2(&form);
    price->setObjectName(QStringLiteral("ocx_Tanka"));
    price->setMaxLength(9);
    price->setMainasuInFlg(-1);
    price->setFormatKanmaFlg(-1);
    price->setEnterSendTabKey(-1);
    // The digits go in without commas. Formatting is called after the length, the flags and the
    // text are set, so it works on the final value.
    price->setText(QStringLiteral("1234567"));
    price->pus_StringFormat();
    price->setFixedSize(140, 30);

    auto* visit = new InputFieldU3(&form);
    visit->setObjectName(QStringLiteral("ocx_VisitDate"));
    visit->setEnterSendTabKey(-1);
    visit->setText(QStringLiteral("2024/06/15"));
    visit->setFixedSize(140, 30);

    auto* birthday = new InputFieldU4(&form);
    birthday->setObjectName(QStringLiteral("txt_Birthday"));
    // Mask and message settings come before the date, so that CheckDate runs with all of them in
    // force.
    birthday->setMask(QStringLiteral("##年##月##日"));
    birthday->setMaskFormatDisp(true);
    birthday->setEnterErrCheck(true);
    birthday->setEnterSendTabKey(-1);
    birthday->setErrMsgDisp(true);
    birthday->setErrMsgString(QStringLiteral("生年月日を正しく入力して下さい。"));
    birthday->setErrMsgTitle(QStringLiteral("入力フィールド"));
    birthday->setDateText(QStringLiteral("1980/01/02"));
    birthday->CheckDate();
    birthday->setFixedSize(260, 64);

    auto* sphere = new InputFieldU5(&form);
    sphere->setObjectName(QStringLiteral("txt_S"));
    sphere->setMinValue(-20);
    sphere->setMaxValue(20);
    // Six characters hold the longest value of the range in this format, such as -20.00 or +20.00.
    sphere->setMaxLength(6);
    sphere->setMiddleDosuCheck(true);
    sphere->setErrMsgDsp(true);
    sphere->setEnterSendTabKey(true);
    // The three parts are for positive, negative and zero values: 1.25 gives +1.25, -1.25 gives
    // -1.25 and 0 gives +0.00.
    sphere->setFormatString(QStringLiteral("+0.00;-0.00;+0.00"));
    sphere->setText(QStringLiteral("-1.25"));
    sphere->Refresh();
    sphere->setFixedSize(90, 30);

    fields->addRow(QStringLiteral("氏名"), name);
    fields->addRow(QStringLiteral("単価"), price);
    fields->addRow(QStringLiteral("来店日"), visit);
    fields->addRow(QStringLiteral("生年月日・年齢"), birthday);
    fields->addRow(QStringLiteral("球面度数 (S)"), sphere);
    outer->addLayout(fields);
    outer->addStretch(1);

    auto* bar = new Platform::FuncKeyBar(&form);
    bar->setGyoumu(QStringLiteral("顧客登録"));
    bar->setSyori(QStringLiteral("入力フィールド見本"));
    bar->setTenpoName(QStringLiteral("本店"));
    const QStringList captions = {
        QStringLiteral("01 更新"), QString(), QString(), QStringLiteral("04 参照"),
        QString(), QString(), QString(), QString(),
        QStringLiteral("09 クリア"), QString(), QString(), QStringLiteral("12 終了")};
    // Keys count from 1 and the list from 0, so key 9 takes entry 8. The list must keep twelve
    // entries, empty ones included; an empty caption disables its key.
    for (int k = 1; k <= 12; ++k) {
        bar->setButtonCaption(k, captions.at(k - 1));
        bar->setButtonEnabled(k, !captions.at(k - 1).isEmpty());
    }
    bar->setGuideText(QStringLiteral("Enterで次の項目へ進みます。"));
    outer->addWidget(bar);

    // The lambda refers to locals of main, which stay alive as long as the event loop runs.
    QObject::connect(bar, &Platform::FuncKeyBar::KeyClick, &form, [&](int key) {
        switch (key) {
        case 1:
            // One arg call with all six values fills the places in a single pass. With chained
            // calls, a name typed as %2 would itself be replaced by the price.
            Platform::MsgBox(QStringLiteral("氏名: %1\n単価: %2\n来店日: %3\n生年月日: %4 (%5才)\n球面度数: %6")
                                 .arg(name->Text(), price->Text(), visit->Text(), birthday->DateText(),
                                      birthday->Age(), sphere->Text()),
                             Platform::vbOKOnly | Platform::vbInformation, QStringLiteral("入力フィールド"));
            break;
        case 9:
            name->setText(QString());
            price->setText(QString());
            visit->setText(QString());
            birthday->setDateText(QString());
            // The age has a setter of its own, so it is emptied explicitly along with the date.
            birthday->setAge(QString());
            sphere->setText(QString());
            name->setFocus();
            break;
        case 12:
            // Closing the last window ends the event loop by Qt's default, and main returns.
            form.close();
            break;
        default:
            break;
        }
    });

    form.resize(1024, 768);   // the counter screen
    form.show();
    name->setFocus();

    const QStringList args = app.arguments();
    const int shot = int(args.indexOf(QStringLiteral("--shot")));
    // With "--shot a.png" the option is at 1 of 3 arguments and the file at 2. Without a file name
    // 2 < 2 fails, and the demo runs as usual.
    if (shot >= 0 && shot + 1 < args.size()) {
        const QString file = args.at(shot + 1);
        // The timer fires only once exec runs, which leaves the window half a second to be laid
        // out and painted. The file name is captured by value because it goes out of scope before
        // then.
        QTimer::singleShot(500, &form, [&form, file] {
            form.grab().save(file);
            QApplication::quit();
        });
    }
    return app.exec();
}
