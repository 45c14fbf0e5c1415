/*
 * Writes one condition item as a name and eight lines measured in Shift-JIS bytes. ReadMaster has
 * to run first for an item, since it resets and fills the title, use and kind that the other
 * methods read. prf_CondLines then picks one of three layouts by hyokbn; the values pass through
 * prf_CondText and slotText, which name codes from the masters, and join sets the two halves of a
 * pair side by side.
 */
#include "CondText.h"

#include "CondDefH1.h"

#include "Format.h"
#include "Kana.h"
#include "Sjis.h"

#include <QDate>

namespace CondPickApp {

namespace {

QString blanks(int n) { return QString(n > 0 ? n : 0, u' '); }

QString fmt(qint64 v, const char* pattern) { return Common::FormatInteger(v, QString::fromLatin1(pattern)); }

// yyyymmdd laid out "0000/00/00", then the date pattern when it is a date.
QString dateText(qint32 v, const QString& pattern)
{
    // The laid-out text is also the fallback: 20030230 becomes "2003/02/30", which QDate rejects,
    // and is returned in that form.
    const QString laid = fmt(v, "0000/00/00");
    const QDate d = QDate::fromString(laid, QStringLiteral("yyyy/MM/dd"));
    return d.isValid() ? Common::Format(d, pattern) : laid;
}

} // namespace

// Text that fits comes back unpadded, cut text comes back exactly n bytes long. With n = 21,
// "005：X一二三四五六七八" has 22 bytes: the loop keeps 20 of them, the last kanji would need two more, so
// it stops and one blank fills the gap.
QString CondText::prf_LeftBytes(const QString& text, int n)
{
    if (prf_ByteLen(text) <= n) return text;
    QString out;
    int used = 0;
    for (QChar c : text) {
        const int w = Common::SjisWidth(c);
        if (used + w > n) break;
        out += c;
        used += w;
    }
    return out + blanks(n - used);
}

int CondText::prf_ByteLen(const QString& text) { return Common::LenB(text); }

QString CondText::Fit21(const QString& text)
{
    const QString t = prf_LeftBytes(text, 21);
    return t + blanks(21 - prf_ByteLen(t));
}

// The code is changed in place, so the caller also prints the padded form: 2 becomes "002" in the
// text and in the look-up.
QString CondText::prf_StoreName(QString& code)
{
    code = Common::Format(code, QStringLiteral("000"));
    return m_m.StoreName(code);
}

// The state is cleared before the early return, so an item without a definition cannot show the
// title of the item before it. For 120 and 460 a use of 0 or less empties the title although the
// definition counts as read.
bool CondText::ReadMaster(const CondItemView& item)
{
    const int n = item.no;
    m_read = false;
    m_title.clear();
    m_use = m_kind = 0;
    const bool defined = n == 120 || n == 460 || (n >= 200 && n <= 215) || (n >= 300 && n <= 302);
    if (!defined) return true;
    QString name;
    if (m_m.GetDEFINE(item.masterNo, &m_use, &m_kind, &name) == -1) return false;
    m_read = true;
    m_title = (n == 120 || n == 460) && m_use <= 0 ? QString() : name;
    return true;
}

QString CondText::prf_ItemName(const CondItemView& item, const std::function<QString()>& catalogName) const
{
    if (item.kind == 0 || item.kind == 10) {
        // This does not ask whether the definition was read, so item 460 gets the fixed name both
        // when its definition is missing and when it is not in use.
        if (item.kind == 10 && item.no == 460 && m_title.isEmpty()) return QStringLiteral("企画No");
        if (m_read) return m_title;
    }
    return catalogName();
}

// The first half is padded to 21 bytes so that the separators line up; the second is cut but not
// padded, giving at most 21 + 4 + 21 = 46 bytes. Two blank halves give an empty line without a
// separator.
QString CondText::join(const CondItemView& item, const QString& t1, const QString& t2, int line) const
{
    if (t1.trimmed().isEmpty() && t2.trimmed().isEmpty()) return {};
    const bool range = (line >= 0 && line <= 3) || (item.no == 40 && line == 6 && item.kind >= 0 && item.kind <= 2);
    return Fit21(t1) + (range ? QStringLiteral(" ～ ") : QStringLiteral(" ， ")) + prf_LeftBytes(t2, 21);
}

QString CondText::slotText(const CondItemView& item, qint32 v, int line)
{
    const int no = item.no;
    QString name;
    switch (no) {
    case 10: {
        QString code = QString::number(v);
        const QString name = prf_StoreName(code);
        return code + QStringLiteral("：") + name;
    }
    case 20: m_m.Detail(73, v, &name); return fmt(v, "0000") + QStringLiteral("：") + name;
    case 25: case 50: case 90:
        m_m.Detail(item.masterNo, v, &name);
        return fmt(v, "0000") + QStringLiteral("：") + name;
    case 40:
        switch (line) {
        case 1: return dateText(v, QStringLiteral("gggee年mm月dd日"));
        case 2: return dateText(v, QStringLiteral("gggee年"));
        case 3: {
            // Four digits are forced first, so that 102 splits as 01 and 02 and reads "1 月2 日".
            const QString md = fmt(v, "0000");
            return QString::number(puf_Num(puf_AnsiLeftB(md, 2))) + QStringLiteral(" 月")
                   + QString::number(puf_Num(puf_AnsiRightB(md, 2))) + QStringLiteral(" 日");
        }
        case 4: return QString::number(v) + QStringLiteral(" 月");
        case 5: return QString::number(v) + QStringLiteral(" 日");
        case 6: return QString::number(v) + QStringLiteral(" 才");
        default: return {};
        }
    case 60: {
        const QString zip = fmt(v, "000-0000");
        QString city, district;
        m_m.Address(zip, &city, &district);
        return zip + QStringLiteral("：") + city + district;
    }
    case 70: return fmt(v, "0");
    case 100: case 110: case 520: case 540:
        switch (line) {
        case 1: return dateText(v, QStringLiteral("yyyy年mm月dd日"));
        case 2: return QString::number(v) + QStringLiteral(" 年");
        case 3: return QString::number(v) + QStringLiteral(" 月");
        case 4: return QString::number(v) + QStringLiteral(" 日");
        default: return {};
        }
    case 400: case 410: case 420: return Common::Format(v / 100.0, QStringLiteral("0.00"));
    case 430: case 440: case 450: case 530: case 550: return fmt(v, "#,##0");
    default: break;
    }
    if (no >= 200 && no <= 215) {
        switch (m_kind) {
        case 1: case 2: return fmt(v, "#,##0");
        case 3:
            return m_m.Detail(item.masterNo, v, &name) ? fmt(v, "0000") + QStringLiteral("：") + name : QString();
        case 4: return Common::Format(v / 100.0, QStringLiteral("0.00"));
        case 5: {
            // The copy takes the number 100 to borrow that item's date layouts. As 100 is answered
            // in the switch above, the call goes one level deep and no further.
            CondItemView dated = item;
            dated.no = 100;
            return slotText(dated, v, line);
        }
        default: return {};
        }
    }
    return {};
}

QString CondText::prf_CondText(const CondItemView& item, qint32 v1, qint32 v2, int line, int f1, int f2)
{
    // The items answered in this switch return before the flags are looked at; their flag has to
    // be tested by the caller, as prf_CondLines does.
    const int no = item.no;
    switch (no) {
    case 30:
        return blanks(20) + (v1 == 1 ? QStringLiteral("1：男性") : v1 == 2 ? QStringLiteral("2：女性") : QStringLiteral("不明"));
    case 80:
        return blanks(20)
               + (v1 == 0 ? QStringLiteral("0：発送") : v1 == 1 ? QStringLiteral("1：発送無し") : QStringLiteral("?：不明"));
    case 85:
        return blanks(20)
               + (v1 == 1 ? QStringLiteral("1：代表者") : v1 == 2 ? QStringLiteral("2：家族") : QStringLiteral("不明"));
    case 500:
        return blanks(20)
               + (v1 == 0   ? QStringLiteral("0：設定無し")
                  : v1 == 1 ? QStringLiteral("1：被紹介者")
                  : v1 == 2 ? QStringLiteral("2：被紹介者以外")
                            : QStringLiteral("不明"));
    case 120: case 300: case 301: case 302: return Common::ToWide(fmt(v1, "0"));
    case 460:
        switch (v1) {
        case 1: return QStringLiteral("未発行");
        case 2: return QStringLiteral("発行済");
        case 3: return QStringLiteral("未回収");
        case 4: return QStringLiteral("回収済");
        default: return {};
        }
    default: break;
    }
    const QString t1 = f1 == 1 ? slotText(item, v1, line) : QString();
    const QString t2 = f2 == 1 ? slotText(item, v2, line) : QString();
    return join(item, t1, t2, line);
}

QString CondText::prf_CondTextStr(const CondItemView& item, const QString& t1, const QString& t2, int line, int f1,
                                  int f2) const
{
    if (item.no != 510) return join(item, {}, {}, line);
    return join(item, f1 == 1 ? t1 : QString(), f2 == 1 ? t2 : QString(), line);
}

std::array<QString, 9> CondText::prf_CondLines(const CondItemView& item)
{
    std::array<QString, 9> lines;
    if (item.hyokbn == 2) {
        lines[1] = item.flg[1] == 1 ? prf_CondText(item, item.val[1], 0, 0, item.flg[1], 0)
                                    : blanks(20) + QStringLiteral("設定無し");
        return lines;
    }
    if (item.hyokbn == 3) {
        std::array<QString, 17> names, marks;
        QStringList list;
        const bool loaded = m_m.DetailAll(item.masterNo, &list);
        for (int i = 1; i <= 16; ++i) {
            const QString dn = i <= list.size() ? list[i - 1] : QString();
            // An entry is 12 bytes wide: a full-width blank, 8 bytes of name, a full-width blank.
            // The unnamed form (3 + 8 + 1) and the empty mark keep the same width, so names and
            // marks stand in columns.
            const auto entry = [](const QString& n) {
                return QStringLiteral("　") + puf_AnsiLeftB(n + blanks(8), 8) + QStringLiteral("　");
            };
            if (item.no == 460) {
                names[size_t(i)] = m_use > 0 && !dn.isEmpty()
                                       ? entry(dn)
                                       : QStringLiteral("　 ") + puf_AnsiLeftB(Common::ToWide(fmt(i, "00")) + blanks(8), 8)
                                             + QStringLiteral(" ");
            } else if (loaded) {
                names[size_t(i)] = entry(dn);
            }
            if (item.flg[size_t(i)] == 1) {
                const QString t = prf_CondText(item, item.val[size_t(i)], 0, i, item.flg[size_t(i)], 0);
                // A voucher state has three kanji, 2 + 6 + 4 = 12 bytes; a full-width digit needs
                // 3 + 2 + 7 = 12.
                marks[size_t(i)] = item.no == 460 ? blanks(2) + t + blanks(4) : blanks(3) + t + blanks(7);
            } else {
                marks[size_t(i)] = blanks(12);
            }
        }
        const auto row = [&](const std::array<QString, 17>& a, int from) {
            QString s;
            for (int i = from; i < from + 4; ++i) s += a[size_t(i)];
            return s;
        };
        lines[1] = row(names, 1);
        lines[2] = row(marks, 1);
        lines[3] = row(names, 9);
        lines[4] = row(marks, 9);
        lines[5] = row(names, 5);
        lines[6] = row(marks, 5);
        lines[7] = row(names, 13);
        lines[8] = row(marks, 13);
        return lines;
    }
    for (int k = 1; k <= 8; ++k) {
        const int a = 2 * k - 1, b = 2 * k;
        if (item.no == 510) {
            lines[size_t(k)] = prf_CondTextStr(item, item.str[size_t(a)], item.str[size_t(b)], k, item.flg[size_t(a)],
                                               item.flg[size_t(b)]);
        } else {
            lines[size_t(k)] = prf_CondText(item, item.val[size_t(a)], item.val[size_t(b)], k, item.flg[size_t(a)],
                                        item.flg[size_t(b)]);
        }
    }
    return lines;
}

} // namespace CondPickApp
