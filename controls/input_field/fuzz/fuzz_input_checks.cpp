// Feeds random text to the checks of the date, era-date and lens-power
// fields, through their public members, for a bounded time. Any crash or
// sanitizer report fails the run; the seed printed at the start replays it.

#include "DateText.h"
#include "InputFieldU3.h"
#include "InputFieldU4.h"
#include "InputFieldU5.h"
#include "LensPower.h"
#include "MaskEdit.h"
#include "ScriptedMessageService.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>

#include <cstdio>
#include <random>

using namespace InputFieldCtl;

namespace {

// Pieces that the checks treat specially, plus odd characters.
const QStringList kPieces = {
    QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("9"), QStringLiteral("12"),
    QStringLiteral("/"), QStringLiteral("-"), QStringLiteral("+"), QStringLiteral("."), QStringLiteral(","),
    QStringLiteral(" "), QStringLiteral("_"), QStringLiteral("E"), QStringLiteral("e"), QStringLiteral("\\"),
    QStringLiteral("¥"), QStringLiteral("年"), QStringLiteral("月"), QStringLiteral("日"), QStringLiteral("元"),
    QStringLiteral("昭和"), QStringLiteral("平成"), QStringLiteral("令和"), QStringLiteral("明治"),
    QStringLiteral("大正"), QStringLiteral("S"), QStringLiteral("H"), QStringLiteral("R"), QStringLiteral("１"),
    QStringLiteral("ｱ"), QStringLiteral("#"), QStringLiteral("9999"), QStringLiteral("1753"), QStringLiteral("0229"),
    QString(QChar(0)), QString(QChar(0xD800)), QString(QChar(0xDC00)), QString(QChar(0xFFFD)),
    QStringLiteral("\t"), QStringLiteral("1E+39"), QStringLiteral("&H"),
};

// The length counts pieces, not characters: 0 to 14 of them, so the text may be empty or, with
// fourteen five-character pieces, 70 long. Each call advances the shared generator, so adding or
// moving a draw changes every later text of the same seed.
QString randomText(std::mt19937& rng)
{
    std::uniform_int_distribution<int> len(0, 14);
    std::uniform_int_distribution<int> pick(0, int(kPieces.size()) - 1);
    // Covers every single UTF-16 unit, so control characters and lone surrogate halves turn up as
    // well.
    std::uniform_int_distribution<int> raw(0, 0xFFFF);
    std::uniform_int_distribution<int> coin(0, 9);
    QString t;
    const int n = len(rng);
    // About one piece in ten is a raw unit, the others come from the list.
    for (int i = 0; i < n; ++i)
        t += coin(rng) == 0 ? QString(QChar(char16_t(raw(rng)))) : kPieces.at(pick(rng));
    return t;
}

// Types text into a box key by key, as a keyboard would, with Enter at
// the end; odd characters arrive as keys that carry them.
void typeInto(QWidget* box, const QString& text)
{
    // A carriage return drawn inside the text also becomes Enter, so a field may meet Enter midway
    // as well as at the end.
    for (const QChar ch : text + QChar(13)) {
        // Qt's key codes for letters are those of the capitals: "e" (101) is sent as key 69 while
        // the event text stays "e". A character such as 年 has no code here and travels in the text
        // alone.
        const int key = ch.unicode() == 13 ? int(Qt::Key_Return)
                        : (ch.unicode() >= 32 && ch.unicode() < 127) ? int(QChar(ch).toUpper().unicode())
                                                                     : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        // Sent straight to the box and handled before the call returns, so the box needs neither
        // focus nor a visible window, and the event can live on the stack.
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(box, &release);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Font shaping of random scripts warns a lot; only real failures matter.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& msg) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "%s\n", qPrintable(msg));
    });
    // Must precede QApplication, which picks its platform plugin when constructed. A platform
    // already set in the environment is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const unsigned seed = argc > 1 ? unsigned(std::strtoul(argv[1], nullptr, 10)) : 20240101u;
    // Text that is not a number reads as 0, and then the loop below runs no round at all.
    const double seconds = argc > 2 ? std::atof(argv[2]) : 2.0;
    std::printf("fuzz_input_checks seed %u for %.1f s\n", seed, seconds);
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> kbn(-1, 5);
    std::uniform_int_distribution<int> coin(0, 1);
    std::uniform_int_distribution<int> bound(-40, 40);

    // Declared before the fields so that it outlives them.
    Platform::ScriptedMessageService msgs;   // the lens field's messages are answered
    // The three fields are reused for the whole run and carry state from round to round, so a
    // failure can depend on earlier rounds and not just on the last text.
    InputFieldU3 date;
    InputFieldU4 era;
    InputFieldU5 lens;
    const QStringList masks = {QString(), QStringLiteral("##/##/##"), QStringLiteral("##年##月##日"),
                               QStringLiteral("##-##-##")};
    QElapsedTimer timer;
    timer.start();
    long rounds = 0, accepted = 0;
    // Time is checked between rounds, so a started round is finished. A replay on a slower machine
    // needs a longer time to reach the same round.
    while (timer.elapsed() < qint64(seconds * 1000)) {
        const QString text = randomText(rng);
        // Date field: the pure reading and the control's check.
        const int k = kbn(rng);
        if (ParseFieldDate(text, k, 2024))
            ++accepted;
        date.setInKBN(k);
        date.setHensyuKBN(1 + coin(rng));
        date.setMinyuryoku(coin(rng) ? -1 : 0);
        date.setText(text);
        // Checks what the control holds after setText, which need not equal the text given.
        if (date.DateCHK(date.Text()))
            ++accepted;
        (void)date.GetMatsubi();
        // Years from -12000 to 12000 and months from -40 to 40 go far outside the calendar before
        // the second call.
        date.setIntnen(bound(rng) * 300);
        date.setIntTuki(bound(rng));
        (void)date.GetMatsubi();

        // Era date field.
        era.setMask(masks.at(int(rng() % masks.size())));
        era.setMaskFormatDisp(coin(rng));
        era.setGengou_Text(coin(rng) ? randomText(rng) : QStringLiteral("昭和"));
        era.setClipText(text);
        era.setEmptyChk(coin(rng));
        (void)era.CheckDate();
        (void)era.CheckAge();
        (void)era.dt_Date();
        // The date and the age text are drawn separately, so they seldom belong together.
        era.setDateText(randomText(rng));
        (void)era.pufn_PutAndCalcAge(text);
        era.setAge(text);
        // Comes last so that the calls above work under a mask from the list. If the field takes
        // this one, the typing below meets it.
        era.setMask(text);

        // Lens power field.
        LensPowerRule rule;
        rule.minValue = float(bound(rng));
        // The width is 0 to 40, so the maximum is never below the minimum: -20 with a draw of -15
        // gives -20 to -5, and a draw of 0 gives a single value.
        rule.maxValue = rule.minValue + float(std::abs(bound(rng)));
        rule.inputMode = coin(rng);
        rule.middleDosuCheck = coin(rng);
        rule.additions = coin(rng);
        rule.formatString = coin(rng) ? QStringLiteral("+0.00;-0.00;+0.00") : QString();
        const LensPowerResult r = CheckLensPower(text, rule);
        if (r.ret == NONAL)
            ++accepted;
        (void)LensPowerMessage(r.ret, rule);
        // Of the rule, the control gets only the middle check; its value range stays as it was
        // created.
        lens.setText(text);
        lens.setErrMsgDsp(coin(rng));
        lens.setMiddleDosuCheck(rule.middleDosuCheck);
        (void)(coin(rng) ? lens.InputCheck() : lens.InputCheck_ADD());
        lens.Refresh();

        // The same text typed into each field's box.
        date.setText(QString());
        // The date and lens boxes are emptied before typing, while the era box is typed into as
        // the calls above left it.
        typeInto(date.box(), text);
        era.setEnterErrCheck(coin(rng));
        era.setErrMsgDisp(coin(rng));
        typeInto(era.dateBox(), text);
        lens.setText(QString());
        // This limit stays in force for the next round's setText and checks.
        lens.setMaxLength(coin(rng) ? 0 : 6);
        typeInto(lens.box(), text);
        // Runs whatever the fields have queued within the round that caused it.
        QCoreApplication::processEvents();
        ++rounds;
    }
    // Getting here is the pass. Up to three acceptances are counted in a round, and neither count
    // affects the exit code.
    std::printf("%ld rounds, %ld accepted\n", rounds, accepted);
    return 0;
}
