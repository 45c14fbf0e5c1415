/*
 * Gives the customer screens their small input helpers and the re-order question. The key filters
 * return the key when it may pass and 0 when it is refused, and lengths are counted in Shift-JIS
 * bytes, not characters. The helpers keep no state of their own; the re-order question reads the
 * checker and the customer from the shared module and turns an error into a message and 0.
 */
#include "CustEntryH2.h"

#include "CustEntryH1.h"

#include "CustomerLinks.h"
#include "ErrorReport.h"
#include "Screen.h"
#include "Sjis.h"
#include "Trim.h"

#include <QApplication>
#include <QLineEdit>

namespace CustEntryLib::CustEntryH2 {

void pus_SendTab()
{
    // The screen that holds the field moves on along its fields, the way
    // its Tab goes.
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (auto* screen = qobject_cast<Platform::Screen*>(w)) {
            // The walk starts at the focused field and goes up its parents, so the nearest
            // enclosing screen moves the focus. With no focus, or no screen above it, nothing
            // happens.
            screen->nextControl();
            return;
        }
}

void pus_SelectAll(QLineEdit* box) { box->setSelection(0, int(box->text().size())); }

void pus_CutTextByte(QLineEdit* box, qint32 maxBytes)
{
    const QString text = Common::Trim(box->text());
    // The trimmed text is written back even when it is short enough, so the box never keeps outer
    // spaces. The length is then measured without them.
    box->setText(text);
    if (!text.isEmpty() && Common::LenB(text) > maxBytes)
        box->setText(Common::LeftB(text, maxBytes));
}

qint32 puf_AnsiLenB(const QString& text) { return Common::LenB(text); }
QString puf_AnsiLeftB(const QString& text, qint32 n) { return Common::LeftB(text, n); }
QString puf_AnsiMidB(const QString& text, qint32 start, qint32 count) { return Common::MidB(text, start, count); }

qint32 puf_KeyByteLimit(const QString& text, qint32 key, qint32 maxBytes)
{
    if (key == 13 || key == 27 || key == 8 || key == 0)
        return key;
    // With a limit of 10 and 9 bytes already in the text, a one-byte key fits, while a two-byte
    // character would make 11 and comes back as 0.
    return Common::LenB(text) + Common::LenB(QString(QChar(key))) <= maxBytes ? key : 0;
}

namespace {

// Digits, Backspace, Esc and Enter, and the extra characters given.
qint32 keyOf(qint32 key, QLatin1String extra)
{
    if ((key >= '0' && key <= '9') || key == 8 || key == 27 || key == 13)
        return key;
    // The range test comes before the cast to char, so a wide character cannot be cut down to one
    // that happens to be in the extra set.
    return key > 0 && key < 128 && extra.contains(QLatin1Char(char(key))) ? key : 0;
}

} // namespace

qint32 puf_KeyNumDot(qint32 key, qint16 dotAllowed) { return keyOf(key, dotAllowed ? QLatin1String(".") : QLatin1String()); }
qint32 puf_KeyNumMinus(qint32 key) { return keyOf(key, QLatin1String("-")); }
qint32 puf_KeyNumSign(qint32 key) { return keyOf(key, QLatin1String("+-.")); }
qint32 puf_KeyDate(qint32 key) { return keyOf(key, QLatin1String("/")); }

QString puf_CutRepeat(const QString& text, QChar c)
{
    // Only neighbours are compared: with c as "/", "a//b/c" becomes "a/b/c", and other repeated
    // characters stay.
    QString out;
    out.reserve(text.size());
    for (QChar ch : text)
        if (!(ch == c && !out.isEmpty() && out.back() == c))
            out.append(ch);
    return out;
}

qint32 puf_JudgReOrder(const CustEntryH1& m, qint32 kind, qint32 historyNo)
{
    try {
        // The checker is passed on even when it is null, which is how the module stands while
        // order import is off.
        return Outside::ReOrderCheck::Judge(m.puob_ReOrderCheck.get(), m.puob_CustStore->UniqueKey(), kind,
                                            historyNo);
    } catch (const std::exception& e) {
        // Its box names the eyeglass history, whichever history asked.
        Runtime::ReportError(QStringLiteral("CustEntryF6"), QStringLiteral("puf_JudgReOrder"),
                             Runtime::ProcKind::Function, e);
        return 0;
    }
}

} // namespace CustEntryLib::CustEntryH2
