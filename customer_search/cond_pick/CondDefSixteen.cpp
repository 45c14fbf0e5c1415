// The value dialogs of sixteen like fields: numbers, decimals, codes,
// amounts, code flags, voucher states and texts.

#include "CondDefDialogs.h"
#include "CondMasters.h"

#include "ChoiceList.h"
#include "Conversions.h"
#include "Format.h"
#include "InputFieldU1.h"
#include "Era.h"
#include "InputFieldU2.h"
#include "KeyCodes.h"
#include "MousePointer.h"
#include "NumericText.h"
#include "Settings.h"
#include "Sjis.h"

#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace CondPickApp {

using InputFieldCtl::InputFieldU1;
using InputFieldCtl::InputFieldU2;

namespace {
// Twips, turned into pixels when a field is placed: the top of the first row and the step to the
// next. Row 8 starts at 500 + 7 * 950 = 7150.
const int kTop = 500;
const int kRow = 950;
bool isEnterKey(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }
// Only a flag that reads as 1 counts as set; an empty or non-numeric flag becomes 0 through
// puf_Num and the slot is treated as unused.
bool flagSet(CondDefC1& t, int n, int s) { return puf_Num(t.pufn_Get_CondFlg(n, s)) == 1; }
// Numeric text as a number (grouping and a leading yen mark accepted).
std::optional<double> amountOf(QString text)
{
    // The backslash is accepted beside the yen sign because Shift-JIS fonts show that code as a
    // yen mark. "\1,234" loses its first character and gives 1234.
    text = text.trimmed();
    if (text.startsWith(u'\\') || text.startsWith(u'¥')) text = text.mid(1);
    if (!Common::IsNumeric(text)) return std::nullopt;
    return Common::CDbl(text);
}
} // namespace

// Lays sixteen fields out in eight rows of two and takes them into the panel, which then owns
// them. Slots count from 1, left then right: 1 to 6 form three from/to ranges, 7 to 16 are ten
// single values. RangeCheck and the labels rely on this split, and the list must hold all sixteen
// fields.
void CondDefSixteen::layRows(const QString& rowLabel, const QList<QWidget*>& fields, int fieldWidth, int gap)
{
    m_fields = fields;
    for (int k = 1; k <= 16; ++k) {
        // Slot 3 gives row 2 on the left, slot 4 row 2 on the right. With a width of 2400 and a
        // gap of 1000 the right-hand field starts at 900 + 3400 = 4300, and the sign before it at
        // 3600.
        const int r = (k + 1) / 2;
        const int left = 900 + (k % 2 == 0 ? fieldWidth + gap : 0);
        QWidget* f = fields[k - 1];
        f->setParent(m_panel);
        f->setGeometry(Platform::TwipsToPixels(left), Platform::TwipsToPixels(kTop + (r - 1) * kRow),
                       Platform::TwipsToPixels(fieldWidth), Platform::TwipsToPixels(450));
    }
    // "～" between the two ends of a range, "，" between two single values,
    // just before the right-hand field.
    for (int r = 1; r <= 8; ++r)
        label(rowLabel + QString::number(r), r <= 3 ? QStringLiteral("～") : QStringLiteral("，"),
              900 + fieldWidth + gap - 700, kTop + (r - 1) * kRow, 600, 450);
    setFieldOrder(fields);
    watch(fields);
}

// Slots count from 1 while the list counts from 0; a widget that is not in the list gives slot 0.
int CondDefSixteen::slotOf(QWidget* f) const { return int(m_fields.indexOf(f)) + 1; }

QString CondDefSixteen::fieldText(int slot) const
{
    // A slot outside the list gives a null pointer, which none of the casts below accepts, so the
    // answer is an empty text.
    QWidget* f = m_fields.value(slot - 1);
    if (auto* e = qobject_cast<QLineEdit*>(f)) return e->text();
    if (auto* u = qobject_cast<InputFieldU2*>(f)) return u->Text();
    if (auto* u = qobject_cast<InputFieldU1*>(f)) return u->Text();
    return {};
}

// Checks the three ranges in slots 1-2, 3-4 and 5-6 with the caller's own reading of a slot. It
// stops at the first range that runs backwards, shows 40109 and puts the focus on its lower end;
// the caller must then neither store nor close.
bool CondDefSixteen::RangeCheck(const std::function<double(int)>& value)
{
    for (int s = 1; s <= 5; s += 2) {
        const double from = value(s), to = value(s + 1);
        // Zero stands for an open end, and an empty field is read as zero by the callers. So 10 to
        // empty passes, while 10 to 5 is refused.
        if (from != 0 && to != 0 && from > to) {
            pus_MsgDsp(QStringLiteral("40109"));
            focusOn(m_fields[s - 1]);
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------- kind 4

CondDefF5::CondDefF5(CondDefH1& shared, QWidget* parent) : CondDefSixteen(QStringLiteral("CondDefF5"), shared, parent)
{
    QList<QWidget*> fields;
    for (int k = 1; k <= 16; ++k) {
        // Made without a parent; layRows puts the field into the panel below.
        auto* f = new InputFieldU2;
        f->setObjectName(QStringLiteral("ocx_Tab4_Data_%1").arg(k));
        f->setMaxLength(8);
        f->setMainasuInFlg(1);
        f->setSyousuuInFlg(0);
        f->setFormatKanmaFlg(0);
        f->setFormatZEROFlg(0);
        f->setPusbKeyDelFlg(1);
        f->setEnterSendTabKey(1);
        f->setIMEMode(3);
        f->setAlignment(1);
        // Like Ctrl+V, no other paste is taken. The field's mode keeps the
        // input method off; text it commits all the same goes in as typed.
        gate(f->box(), false);
        connect(f, &InputFieldU2::KeyDown, this, [this, f](int& key, int&) {
            // Enter only formats the text here. The value reaches the condition table when the
            // field loses the focus, or through KeySet.
            if (key == 13) guard(QStringLiteral("KeyDown"), [&] { NumFormat(f); });
        });
        m_num << f;
        fields << f;
    }
    layRows(QStringLiteral("lbl_Tab4_"), fields, 2400, 1000);
}

void CondDefF5::Fill(int n)
{
    h.puin_CondNo = qint16(n);
    // The fields are emptied first because only slots with their flag set are written below;
    // values shown for another item would otherwise remain. A stored "1234" then appears as
    // "1,234".
    for (auto* f : m_num) f->setText({});
    for (int s = 1; s <= 16; ++s)
        if (flagSet(t(), n, s))
            m_num[s - 1]->setText(Common::Format(std::round(Common::Val(t().pufn_Get_CondCond(n, s))), QStringLiteral("##,###,##0")));
}

void CondDefF5::NumFormat(InputFieldU2* f)
{
    const QString v = f->Text().trimmed();
    // Text that is no number, such as a lone minus sign, empties the field. FieldStore depends on
    // this: after it, the field holds either nothing or a text that CDbl can read.
    f->setText(Common::IsNumeric(v) ? Common::Format(Common::CDbl(v), QStringLiteral("#,##0")) : QString());
}

// Writes one slot to the condition table at once, so this dialog stores field by field as the
// focus leaves, unlike kinds 5, 6 and 7, which write all slots in KeySet. NumFormat must have run
// before. The item is marked as set even when the field is empty; the slot's own flag tells
// whether it holds a value.
void CondDefF5::FieldStore(InputFieldU2* f)
{
    const int s = slotOf(f);
    t().pufn_Set_SetFlg(item(), QStringLiteral("1"));
    if (f->Text().trimmed().isEmpty()) {
        t().pufn_Set_CondFlg(item(), s, QStringLiteral("0"));
        t().pufn_Set_CondCond(item(), s, {});
    } else {
        t().pufn_Set_CondFlg(item(), s, QStringLiteral("1"));
        // The grouping goes out again on the way to the table: "1,234" is read as 1234 and stored
        // as "1234".
        t().pufn_Set_CondCond(item(), s, QString::number(qint64(Common::CDbl(f->Text()))));
    }
}

void CondDefF5::lostFocus(QWidget* f)
{
    // A focus loss while a removal is running, or when the dialog is not open, must not write to
    // the table.
    if (h.publ_NoCheck || !isOpen()) return;
    if (auto* u = qobject_cast<InputFieldU2*>(f)) {
        NumFormat(u);
        FieldStore(u);
    }
}

// Works only while one of the sixteen fields is active. The other fields were stored when they
// lost the focus; the active one still has it, so it is formatted and stored here before the
// ranges are compared.
void CondDefF5::KeySet()
{
    auto* f = qobject_cast<InputFieldU2*>(activeControl());
    if (!f || !m_num.contains(f)) return;
    NumFormat(f);
    FieldStore(f);
    if (!RangeCheck([&](int s) { return puf_Dbl(fieldText(s)); })) return;
    Done();
}

void CondDefF5::prs_KeyCancel()
{
    pus_Empty(h.puin_CondNo);
    Cancel();
}

void CondDefF5::KeyClear()
{
    Platform::Hourglass wait;
    for (auto* f : m_num) f->setText({});
    QString name;
    const QString term = h.termcd;
    QString code;
    // Without a terminal code or without masters the lookup is skipped, and the key bar's store
    // name is set to an empty text.
    if (!term.isEmpty() && h.masters) h.masters->Store(term, &code, &name);
    keyBar()->setTenpoName(name);
    for (int s = 1; s <= 16; ++s) t().pufn_Set_CondCond(item(), s, {});
}

// ---------------------------------------------------------------- kind 5

CondDefF6::CondDefF6(CondDefH1& shared, QWidget* parent) : CondDefSixteen(QStringLiteral("CondDefF6"), shared, parent)
{
    QList<QWidget*> fields;
    for (int k = 1; k <= 16; ++k) {
        auto* b = new QLineEdit;
        b->setObjectName(QStringLiteral("txt_Tab5_Data_%1").arg(k));
        b->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The box's own menu offers cut and delete, which would change the text without passing
        // the checks in FieldKey.
        b->setContextMenuPolicy(Qt::NoContextMenu);
        // Before the dialog's own key filter, which drops Ctrl+V first.
        gate(b);
        m_box << b;
        fields << b;
    }
    layRows(QStringLiteral("lbl_Tab5_"), fields, 2400, 1000);
}

// Sets the input rules of the item before showing its values. The rules live in the shared state,
// because inRange, FieldKey, FieldCheck and SetCond all read them from there while the dialog is
// open.
void CondDefF6::Fill(int n)
{
    h.puin_CondNo = qint16(n);
    h.pust_NumMask.clear();
    h.pusg_NumMax = h.pusg_NumMin = 0;
    h.publ_NumPoint = true;
    const auto profile = [&](const char* mask, float max, float min, bool point, const char* format) {
        h.pust_NumMask = QString::fromLatin1(mask);
        h.pusg_NumMax = max;
        h.pusg_NumMin = min;
        h.publ_NumPoint = point;
        h.pust_NumFormat = QString::fromLatin1(format);
    };
    // Each profile gives the mask, the largest and smallest value, whether a point may be typed,
    // and the display format. Item 70, for example, takes whole numbers from 0 to 999, and item
    // 420 takes -9.75 to 9.75 with a sign shown.
    if (n >= 200 && n <= 215) profile("99.99", 99.99f, -99.99f, true, "+0.00;-0.00;0.00");
    else if (n == 70) profile("999", 999, 0, false, "0");
    else if (n == 400) profile("99.75", 99.75f, -99.75f, true, "+0.00;-0.00;0.00");
    else if (n == 410) profile("9.75", 9.75f, 0, true, "0.00");
    else if (n == 420) profile("9.75", 9.75f, -9.75f, true, "+0.00;-0.00;0.00");
    // The length of the mask carries the scale of the stored value: four or five characters mean
    // hundredths, two or three mean whole units. SetCond uses the same lengths for the way back,
    // so both places must change together.
    h.pulg_NumMaskLen = int(h.pust_NumMask.size());
    for (auto* b : m_box) b->clear();
    for (int s = 1; s <= 16; ++s) {
        const QString v = t().pufn_Get_CondCond(n, s);
        if (!flagSet(t(), n, s) || v.isEmpty()) continue;
        const double whole = double(Common::CLng(Common::CDbl(v)));
        // For a mask of "99.75" a stored "1250" is shown as 1250 / 100, "+12.50"; for "999" a
        // stored "150" stays "150".
        const bool hundredths = h.pulg_NumMaskLen == 4 || h.pulg_NumMaskLen == 5;
        m_box[s - 1]->setText(Common::Format(hundredths ? whole / 100 : whole, h.pust_NumFormat));
    }
}

bool CondDefF6::inRange(const QString& text) const
{
    // The text is narrowed to single precision before the comparison because the limits are
    // singles. 99.99 held as a single is slightly below 99.99, so comparing the unrounded double
    // would put the maximum itself out of range.
    const float v = Common::CSng(Common::Val(text));
    return Common::SingleCompare(v, h.pusg_NumMin) >= 0 && Common::SingleCompare(v, h.pusg_NumMax) <= 0;
}

// Decides on a key before the box sees it: true swallows it, false lets it through. An edit is
// first carried out on a copy of the text, and the key passes only when the resulting text keeps
// to the item's rules.
bool CondDefF6::FieldKey(QWidget* f, QKeyEvent* e)
{
    auto* b = qobject_cast<QLineEdit*>(f);
    if (!b) return false;
    int keyCode = Platform::VirtualKeyOf(e);
    if (puf_KeyDownCheck(keyCode, Platform::ShiftStateOf(e), 1)) return true;
    const QString text = b->text();
    const int selStart = b->hasSelectedText() ? b->selectionStart() : b->cursorPosition();
    const int selLen = int(b->selectedText().size());
    if (isEnterKey(e)) {
        // Moving on makes the field lose the focus, and lostFocus then formats it. The last field
        // has no move, so it is formatted on the spot.
        if (b != m_box.last()) pus_SendTab();
        else FieldCheck(b);
        return true;
    }
    // Cut, undo and the word and line deletions are control characters,
    // which the filter refuses like any character it does not know.
    if (ControlKey(e)) return true;
    if (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete) {
        // At the very start both pass unchecked.
        if (selStart == 0) return false;
        QString rest = text;
        if (selLen > 0) rest.remove(selStart, selLen);
        else if (e->key() == Qt::Key_Backspace) rest.remove(selStart - 1, 1);
        else rest.remove(selStart, 1);
        // Deleting can also break the range: with a maximum of 9.75, taking the point out of
        // "9.75" leaves 975 and is refused. Taking the 0 out of "0.5" would leave ".5" and is
        // refused as well.
        return !(inRange(rest) && !rest.startsWith(u'.'));
    }
    const QString typed = e->text();
    if (typed.isEmpty()) return false;   // moves
    if (typed.size() != 1) return true;  // a character of two units
    const QChar c = typed.at(0);
    if (c.unicode() < 32) return false;  // Tab, Esc
    // The selection is replaced, as the box itself would do it, so the tests below see the text
    // after the key.
    const QString result = text.left(selStart) + c + text.mid(selStart + selLen);
    bool ok = false;
    if (c == u'-') {
        // A minus needs a profile with a negative limit, and a field that is empty or selected
        // from end to end. The byte length equals the selected length there because the digits,
        // sign and point take one byte each.
        ok = (h.pusg_NumMin < 0 || h.pusg_NumMax < 0) && (text.trimmed().isEmpty() || selLen == puf_AnsiLenB(text));
    } else if (c == u'.') {
        // A point needs something before it, and a second one fails because the result is then no
        // number.
        ok = h.publ_NumPoint && !text.trimmed().isEmpty() && Common::IsNumeric(result);
    } else if (c >= u'0' && c <= u'9') {
        const int point = int(result.indexOf(u'.'));
        // The range is tested at every digit, and at most two decimals are taken: "1.25" followed
        // by 0 gives five characters with the point at 1, so 5 - 1 - 1 = 3 and the digit is
        // refused.
        ok = Common::IsNumeric(result) && inRange(result) && (point < 0 || result.size() - point - 1 <= 2);
    }
    return !ok;
}

void CondDefF6::SelectOnFocus(QLineEdit* box) { pus_SelectAll(box); }

void CondDefF6::FieldCheck(QLineEdit* b)
{
    // This check never refuses a value: FieldKey has already held the typed digits to the range,
    // so only the layout is left to do, such as "5" to "+5.00".
    h.publ_CheckNG = false;
    if (b->text().isEmpty()) return;
    // A lone sign or point left in the field is no value: the field empties.
    b->setText(Common::IsNumeric(b->text()) ? Common::Format(Common::CDbl(b->text()), h.pust_NumFormat) : QString());
}

void CondDefF6::lostFocus(QWidget* f)
{
    if (h.publ_NoCheck || !isOpen()) return;
    if (auto* b = qobject_cast<QLineEdit*>(f)) FieldCheck(b);
}

// Turns the shown text into the stored form, the reverse of Fill, and writes flag and value
// together. A text that is no number clears the value and sets the flag to 0, while the item
// itself still counts as set.
void CondDefF6::SetCond(int slot, const QString& text)
{
    QString converted = text;
    if (Common::IsNumeric(text)) {
        // Hundredths are rounded, not cut off: 0.29 * 100 gives 28.999... in a double, which a
        // plain cast would store as 28. "+12.50" goes in as "1250".
        const double v = Common::CDbl(text);
        if (h.pulg_NumMaskLen == 2 || h.pulg_NumMaskLen == 3) converted = QString::number(Common::CLng(v));
        else if (h.pulg_NumMaskLen == 4 || h.pulg_NumMaskLen == 5)
            converted = QString::number(qint64(Common::RoundHalfEven(v * 100)));
    }
    t().pufn_Set_SetFlg(item(), QStringLiteral("1"));
    if (Common::IsNumeric(converted)) {
        t().pufn_Set_CondFlg(item(), slot, QStringLiteral("1"));
        t().pufn_Set_CondCond(item(), slot, converted);
    } else {
        t().pufn_Set_CondFlg(item(), slot, QStringLiteral("0"));
        t().pufn_Set_CondCond(item(), slot, {});
    }
}

void CondDefF6::KeySet()
{
    // The ranges are checked before anything is written, so a refused set leaves the table as it
    // was.
    if (!RangeCheck([&](int s) { return puf_Dbl(fieldText(s)); })) return;
    for (int s = 1; s <= 16; ++s) {
        const QString v = fieldText(s);
        // A lone sign or point in the field that still has the focus has not been through
        // FieldCheck; passing an empty text makes its slot unused.
        SetCond(s, Common::IsNumeric(v) ? v : QString());
    }
    Done();
}

void CondDefF6::KeyClear()
{
    // Only the boxes are emptied. The table keeps its values until KeySet writes the empty slots.
    for (auto* b : m_box) b->clear();
}

// ---------------------------------------------------------------- kind 6

namespace {
// The longest code an item takes. Item 60 holds postal codes without their separator, which needs
// seven digits.
int codeWidth(int n)
{
    switch (n) {
    case 10: return 3;
    case 60: case 120: return 7;
    default: return 4;
    }
}
// Items whose list number stands in the condition table, read through pufn_Get_ItemNo, whereas
// item 20 uses list 73 directly.
bool listedItem(int n) { return n == 25 || n == 50 || n == 90 || (n >= 200 && n <= 215); }
} // namespace

CondDefF7::CondDefF7(CondDefH1& shared, QWidget* parent) : CondDefSixteen(QStringLiteral("CondDefF7"), shared, parent)
{
    setKeys({{1, QStringLiteral("01 設定")}, {4, QStringLiteral("04 参照")}, {9, QStringLiteral("09 全消去")},
             {12, QStringLiteral("12 中断")}});
    pus_KeyBarEnabled(4, false, keyBar());
    QList<QWidget*> fields;
    for (int k = 1; k <= 16; ++k) {
        auto* f = new InputFieldU2;
        f->setObjectName(QStringLiteral("ocx_Tab6_Data_%1").arg(k));
        f->setFormatKanmaFlg(0);
        f->setFormatZEROFlg(1);
        f->setSyousuuInFlg(0);
        f->setMainasuInFlg(k >= 3 ? 1 : 0);
        f->setEnterSendTabKey(0);
        f->setFont(Gothic(11.25));
        gate(f->box());
        connect(f, &InputFieldU2::KeyDown, this, [this, f, k](int& key, int&) {
            if (key != 13) return;
            guard(QStringLiteral("KeyDown"), [&] {
                // Enter checks the code before the focus moves, and a refused one has its key set
                // to 0 so that the Enter goes no further. The sixteenth field has no next one and
                // on a refusal is only selected again.
                const bool ok = FieldCheck(f);
                if (k < 16) {
                    if (ok) pus_SendTab();
                    else key = 0;
                } else if (!ok) {
                    pus_SelectAll(f->box());
                }
            });
        });
        m_code << f;
        fields << f;
    }
    layRows(QStringLiteral("lbl_Tab6_"), fields, 1400, 5600);
    for (int k = 1; k <= 16; ++k) {
        QWidget* f = fields[k - 1];
        auto* l = place(new QLabel, m_panel, QStringLiteral("lbl_Tab6_Data_%1").arg(k), 0, 0, 3000, 450);
        // The name labels come after layRows because their place is read from the fields, already
        // in pixels, while place() is given twips.
        l->move(f->x() + f->width() + 6, f->y());
        m_name << l;
    }
}

// Key 04 waits for the first field to take the focus.
void CondDefF7::Design() { pus_KeyBarEnabled(4, false, keyBar()); }

// Finds the name shown beside a code, from a source chosen by the item. It answers false when the
// masters are absent, the list number is empty or not numeric, or the item has no source here.
// FieldCheck takes false as an unknown code.
bool CondDefF7::CodeName(const QString& code, QString* name)
{
    name->clear();
    const int n = item();
    if (!h.masters) return false;
    if (n == 10) {
        QString c;
        return h.masters->Store(code, &c, name);
    }
    if (n == 20) return h.masters->Detail(73, puf_Num(code), name);
    if (listedItem(n)) {
        const QString list = t().pufn_Get_ItemNo(t().pufn_get_Idx(n));
        if (list.isEmpty() || !Common::IsNumeric(list)) return false;
        return h.masters->Detail(puf_Num(list), puf_Num(code), name);
    }
    if (n == 60) {
        QString city, district;
        h.masters->Address(code, &city, &district);
        *name = city + district;
        // For a postal code the answer rests on the text found: with neither city nor district the
        // code counts as unknown.
        return !name->isEmpty();
    }
    return false;
}

void CondDefF7::Fill(int n)
{
    h.puin_CondNo = qint16(n);
    for (int k = 0; k < 16; ++k) {
        m_code[k]->setText({});
        m_name[k]->clear();
        // The same sixteen fields serve items with different code lengths, so the length is set
        // again at each fill.
        m_code[k]->setMaxLength(codeWidth(n));
        m_code[k]->setAlignment(0);
        m_code[k]->setFormatZEROFlg(1);
    }
    for (int s = 1; s <= 16; ++s) {
        const QString v = t().pufn_Get_CondCond(n, s);
        if (!flagSet(t(), n, s) || v.isEmpty()) continue;
        // The stored code goes through a number and is then laid out by pus_StringFormat; the name
        // is looked up with the text as the field shows it.
        m_code[s - 1]->setText(QString::number(Common::CLng(Common::CDbl(v))));
        m_code[s - 1]->pus_StringFormat();
        QString name;
        CodeName(m_code[s - 1]->Text(), &name);
        m_name[s - 1]->setText(name);
    }
}

// Checks one code and shows its name. An empty field is valid and loses its name; a code that is
// not found gets message 21034, an empty name and the focus back. The field must be one of the
// sixteen, as its position in the list selects the label.
bool CondDefF7::FieldCheck(InputFieldU2* f)
{
    const int k = int(m_code.indexOf(f));
    if (f->Text().trimmed().isEmpty()) {
        m_name[k]->clear();
        return true;
    }
    const int n = item();
    // The layout is applied before the lookup, so the store and address masters are asked for the
    // code as it is displayed.
    if (n == 10 || n == 60) f->pus_StringFormat();
    QString name;
    const bool mastered = n == 10 || n == 20 || n == 60 || listedItem(n);
    if (mastered) {
        if (CodeName(f->Text().trimmed(), &name)) {
            m_name[k]->setText(name);
            return true;
        }
        m_name[k]->clear();
    }
    pus_MsgDsp(QStringLiteral("21034"));
    pus_SelectAll(f->box());
    // This can run from lostFocus, while the focus is still on its way to another control, so the
    // return to the field is put off.
    FocusLater(f);
    return false;
}

void CondDefF7::gotFocus(QWidget* f)
{
    CondDefSixteen::gotFocus(f);
    pus_KeyBarEnabled(4, true, keyBar());
}

void CondDefF7::prs_KeyCancel()
{
    pus_Empty(h.puin_CondNo);
    Cancel();
}

void CondDefF7::lostFocus(QWidget* f)
{
    // m_checking is set while a check runs. The message shown by FieldCheck can itself take the
    // focus from a field, and without the flag that would start a second check inside the first.
    if (h.publ_NoCheck || !isOpen() || m_checking) return;
    if (auto* u = qobject_cast<InputFieldU2*>(f)) {
        m_checking = true;
        FieldCheck(u);
        m_checking = false;
    }
}

void CondDefF7::KeyOther(int key)
{
    // Key 04 opens the pick list that belongs to the item, and only while a code field is active.
    // The chosen code and its name are filled in together.
    if (key != 4 || !h.masters) return;
    auto* f = qobject_cast<InputFieldU2*>(activeControl());
    if (!f || !m_code.contains(f)) return;
    const int n = item();
    QString code, name;
    bool chosen = false;
    if (n == 10) {
        chosen = h.masters->PickStore(&code, &name);
    } else if (n == 20 || listedItem(n)) {
        // Returns before any list is opened when the detail master cannot be reached.
        if (!h.masters->DetailReachable()) return;
        const QString list = n == 20 ? QStringLiteral("73") : t().pufn_Get_ItemNo(t().pufn_get_Idx(n));
        if (list.isEmpty() || !Common::IsNumeric(list)) return;
        chosen = h.masters->PickDetail(puf_Num(list), &code, &name);
    } else if (n == 60) {
        if (!h.masters->AddressReachable()) return;
        // "123-4567" and "1234567" both give "1234567": the first three and the last four
        // characters are joined.
        QString zip, city, district;
        chosen = h.masters->PickAddress(&zip, &city, &district);
        // The seven digits without the separator a postal code may carry.
        code = zip.left(3) + zip.right(4);
        name = city + district;
    }
    // A pick list left without a choice changes neither the code nor its name.
    if (!chosen) return;
    // The position also gives the next field, wrapping at the end: from the sixteenth, k is 15 and
    // (15 + 1) % 16 leads back to the first.
    const int k = int(m_code.indexOf(f));
    f->setText(code);
    m_name[k]->setText(name);
    // The pick list is a window of its own, and the focus may not be back
    // in the field when it closes: the move goes on from the field itself.
    focusOn(m_code[(k + 1) % m_code.size()]);
}

void CondDefF7::KeySet()
{
    auto* f = qobject_cast<InputFieldU2*>(activeControl());
    if (!f || !m_code.contains(f)) return;
    // Only the active field needs checking here, as the others were checked when they lost the
    // focus. The flag keeps the message's own focus change from checking it again.
    m_checking = true;
    const bool ok = FieldCheck(f);
    m_checking = false;
    if (!ok) return;
    if (!RangeCheck([&](int s) { return puf_Dbl(fieldText(s)); })) return;
    for (int s = 1; s <= 16; ++s) {
        QString v = fieldText(s).trimmed();
        if (item() == 7) v.remove(u'-');
        t().pufn_Set_SetFlg(item(), QStringLiteral("1"));
        const bool use = Common::IsNumeric(v);
        // Flag and value are written as a pair for each slot, so an emptied field also removes
        // what the table held for it.
        t().pufn_Set_CondFlg(item(), s, use ? QStringLiteral("1") : QStringLiteral("0"));
        t().pufn_Set_CondCond(item(), s, use ? v : QString());
    }
    Done();
}

void CondDefF7::KeyClear()
{
    for (int k = 0; k < 16; ++k) {
        m_code[k]->setText({});
        m_name[k]->clear();
    }
}

// ---------------------------------------------------------------- kind 7

CondDefF8::CondDefF8(CondDefH1& shared, QWidget* parent) : CondDefSixteen(QStringLiteral("CondDefF8"), shared, parent)
{
    QList<QWidget*> fields;
    for (int k = 1; k <= 16; ++k) {
        auto* f = new InputFieldU2;
        f->setObjectName(QStringLiteral("ocx_Tab7_Data_%1").arg(k));
        f->setMaxLength(8);
        f->setFormatKanmaFlg(1);
        f->setMainasuInFlg(0);
        f->setSyousuuInFlg(0);
        f->setFormatZEROFlg(0);
        f->setEnterSendTabKey(0);
        f->setAlignment(1);
        f->setFont(Gothic(12));
        gate(f->box());
        connect(f, &InputFieldU2::KeyPress, this, [this](int& key) {
            // Enter moves on without a check; the amounts are first read when KeySet runs.
            if (key == 13) guard(QStringLiteral("KeyPress"), [&] { pus_SendTab(); });
        });
        m_amt << f;
        fields << f;
    }
    layRows(QStringLiteral("lbl_Tab7_"), fields, 2400, 1000);
}

void CondDefF8::Fill(int n)
{
    h.puin_CondNo = qint16(n);
    for (auto* f : m_amt) f->setText({});
    for (int s = 1; s <= 16; ++s) {
        const QString v = t().pufn_Get_CondCond(n, s);
        // The format begins with an escaped backslash, which stands for the yen mark: a stored
        // "1234567" is shown as "\1,234,567".
        if (flagSet(t(), n, s) && !v.isEmpty())
            m_amt[s - 1]->setText(Common::FormatInteger(Common::CLng(Common::CDbl(v)), QStringLiteral("\\\\#,##0")));
    }
}

void CondDefF8::KeySet()
{
    // amountOf is needed here because the shown text carries the mark, which it strips before
    // reading the number. An empty field gives no amount and becomes 0, an open end.
    if (!RangeCheck([&](int s) { return amountOf(fieldText(s)).value_or(0); })) return;
    for (int s = 1; s <= 16; ++s) {
        const auto v = amountOf(fieldText(s));
        t().pufn_Set_SetFlg(item(), QStringLiteral("1"));
        t().pufn_Set_CondFlg(item(), s, v ? QStringLiteral("1") : QStringLiteral("0"));
        // The stored form has neither mark nor grouping: "\1,234" becomes "1234". A field without
        // an amount gets flag 0 and an empty value.
        t().pufn_Set_CondCond(item(), s, v ? QString::number(qint64(*v)) : QString());
    }
    Done();
}

void CondDefF8::KeyClear()
{
    for (auto* f : m_amt) f->setText({});
}

// ---------------------------------------------------------------- kind 9

CondDefF10::CondDefF10(CondDefH1& shared, QWidget* parent) : CondDefDialog(QStringLiteral("CondDefF10"), shared, parent)
{
    // Two sides, each an era box with a year field; FieldCheck and FieldStore number them 1 and 2,
    // while the arrays count from 0.
    for (int i = 0; i < 2; ++i) {
        const int x = i == 0 ? 900 : 6900;
        m_era[i] = place(new Platform::ChoiceList, m_panel, QStringLiteral("cmb_Tag9_Geng_%1").arg(i + 1), x, 700, 1300, 450);
        // 令和 beside 平成, so that years from 2020 can be named and shown.
        m_era[i]->addItems({QStringLiteral("平成"), QStringLiteral("令和")});
        auto* y = m_year[i] = place(new InputFieldU2, m_panel, QStringLiteral("ocx_Tab9_Nend_%1").arg(i + 1), x + 1400, 700, 700, 450);
        y->setMaxLength(2);
        y->setMainasuInFlg(0);
        y->setSyousuuInFlg(0);
        y->setFormatKanmaFlg(0);
        y->setFormatZEROFlg(0);
        y->setEnterSendTabKey(i == 0 ? 1 : 0);
        gate(y->box());
        connect(y, &InputFieldU2::KeyDown, this, [this, i, y](int& key, int&) {
            if (key != 13) return;
            guard(QStringLiteral("KeyDown"), [&] {
                if (FieldCheck(i + 1)) {
                    FieldStore(i + 1);
                } else {
                    pus_SelectAll(y->box());
                    // The refused Enter is set to 0, so the year field keeps the focus with its
                    // text selected.
                    key = 0;
                }
            });
        });
        label(QStringLiteral("lbl_Tab9_Nendo%1").arg(i + 1), QStringLiteral("年度"), x + 2150, 700, 700, 450);
    }
    label(QStringLiteral("lbl_Tab9_1"), QStringLiteral("～"), 4500, 700, 1200, 450);
    const QList<QWidget*> order{m_era[0], m_year[0], m_era[1], m_year[1]};
    setFieldOrder(order);
    watch({m_era[0], m_era[1]});
}

QWidget* CondDefF10::FirstField() const { return m_era[0]; }

// Answers 1 or 2 for either control of a side and 0 for any other widget, which the callers use as
// "not ours".
int CondDefF10::sideOf(QWidget* f) const
{
    for (int i = 0; i < 2; ++i)
        if (f == m_era[i] || f == m_year[i]) return i + 1;
    return 0;
}

void CondDefF10::Fill(int n)
{
    // The year the store wrote, in the era its last day lies in: the first
    // year of an era begins in the era before it (1 January 1989 is 昭和64,
    // which the era boxes do not offer), and 平成 1 must come back as 平成 01.
    h.puin_CondNo = qint16(n);
    for (int i = 0; i < 2; ++i) {
        m_year[i]->setText({});
        const QString v = t().pufn_Get_CondCond(n, i + 1);
        const int year = puf_Num(v);
        if (flagSet(t(), n, i + 1) && year > 0) {
            // A stored 1989 becomes 31 December 1989 and shows as 平成 01; 2019 shows as 令和 01. An
            // era the box does not offer makes findText answer -1, which max turns into the first
            // entry.
            const QDate d(year, 12, 31);
            m_era[i]->setCurrentIndex(std::max(0, int(m_era[i]->findText(Common::Format(d, QStringLiteral("ggg"))))));
            m_year[i]->setText(Common::Format(d, QStringLiteral("ee")));
        }
    }
}

// Tests a year by building the first of January of that era year and parsing it. An empty year is
// valid. A failure shows 21001, records it in the shared state and makes the chosen line of the
// item current again.
bool CondDefF10::FieldCheck(int side)
{
    const QString typed = m_year[side - 1]->Text().trimmed();
    if (typed.isEmpty()) {
        h.publ_CheckNG = false;
        return true;
    }
    // The first side is brought to two digits: "5" becomes "05", and "12" becomes "012", of which
    // the last two bytes are kept. The second side is used as typed.
    const QString year = side == 1 ? puf_AnsiRightB(u'0' + typed, 2) : typed;
    if (Common::ParseEraDate(m_era[side - 1]->currentText() + year + QStringLiteral("年01月01日"))) {
        h.publ_CheckNG = false;
        return true;
    }
    pus_MsgDsp(QStringLiteral("21001"));
    h.publ_CheckNG = true;
    prs_ChoiceReselect(h.puin_FocusNo);
    return false;
}

// Stores the western year of the era date, which Fill turns back into era and year: 平成 5 is kept
// as "1993". An empty year, or one that gives no date, sets the flag to 0 and clears the value.
void CondDefF10::FieldStore(int side)
{
    const QString typed = m_year[side - 1]->Text().trimmed();
    t().pufn_Set_SetFlg(item(), QStringLiteral("1"));
    const auto d = typed.isEmpty() ? std::nullopt
                                   : Common::ParseEraDate(m_era[side - 1]->currentText() + typed + QStringLiteral("年01月01日"));
    t().pufn_Set_CondFlg(item(), side, d ? QStringLiteral("1") : QStringLiteral("0"));
    t().pufn_Set_CondCond(item(), side, d ? QString::number(d->year()) : QString());
}

bool CondDefF10::FieldKey(QWidget* f, QKeyEvent* e)
{
    const int side = sideOf(f);
    // The year fields are left to their own KeyDown handler; the rules below are for the era boxes
    // alone.
    if (!side || qobject_cast<QComboBox*>(f) == nullptr) return false;
    if (isEnterKey(e)) {
        focusOn(m_year[side - 1]);
        return true;
    }
    int keyCode = Platform::VirtualKeyOf(e);
    if (puf_KeyDownCheck(keyCode, Platform::ShiftStateOf(e), 1)) return true;
    // Nothing can be typed into the era boxes, and only these keys reach
    // them: the era changes by Up alone (and by Down in the second), and
    // F4 opens the list.
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return true;
    switch (e->key()) {
    case Qt::Key_Tab: case Qt::Key_Backtab: case Qt::Key_Up:
    case Qt::Key_F1: case Qt::Key_F4: case Qt::Key_F5: case Qt::Key_F11: case Qt::Key_F12:
        return false;
    case Qt::Key_Down:
        return side != 2;
    default:
        return true;
    }
}

void CondDefF10::lostFocus(QWidget* f)
{
    if (h.publ_NoCheck || !isOpen()) return;
    const int side = sideOf(f);
    // Leaving an era box stores nothing. A changed era is written when the year field beside it is
    // left, or by KeySet.
    if (!side || f != m_year[side - 1]) return;
    if (FieldCheck(side)) {
        FieldStore(side);
    } else {
        pus_SelectAll(m_year[side - 1]->box());
        FocusLater(m_year[side - 1]);
    }
}

void CondDefF10::prs_KeyCancel()
{
    pus_Empty(h.puin_CondNo);
    Cancel();
}

void CondDefF10::KeySet()
{
    // The active control may be the era box or the year field, since both name the side. That side
    // is checked and stored here with the era now selected; with any other control active the key
    // does nothing.
    const int side = sideOf(activeControl());
    if (!side || !FieldCheck(side)) return;
    FieldStore(side);
    Done();
}

void CondDefF10::KeyClear()
{
    Platform::Hourglass wait;
    for (int i = 0; i < 2; ++i) {
        // The first entry, 平成, is the state of an unused side; Fill leaves the era box alone when
        // a slot has no value.
        m_era[i]->setCurrentIndex(0);
        m_year[i]->setText({});
    }
    QString code, name;
    if (!h.termcd.isEmpty() && h.masters) h.masters->Store(h.termcd, &code, &name);
    keyBar()->setTenpoName(name);
    for (int s = 1; s <= 16; ++s) t().pufn_Set_CondCond(item(), s, {});
}

// ---------------------------------------------------------------- kind 10

CondDefF11::CondDefF11(CondDefH1& shared, QWidget* parent) : CondDefSixteen(QStringLiteral("CondDefF11"), shared, parent)
{
    for (int k = 1; k <= 16; ++k) {
        // Two rows of eight: number 9 gives column 0 and row 1, so its field stands at 850 across
        // and 1100 + 1800 = 2900 down.
        const int col = (k - 1) % 8, row = (k - 1) / 8;
        auto* l = place(new QLabel, m_panel, QStringLiteral("lbl_Tab10_%1").arg(k), 300 + col * 1750, 600 + row * 1800, 1700, 450);
        l->setAlignment(Qt::AlignCenter);
        auto* f = place(new InputFieldU2, m_panel, QStringLiteral("ocx_Tab10_Data_%1").arg(k), 850 + col * 1750,
                        1100 + row * 1800, 600, 450);
        f->setMaxLength(1);
        f->setEnterSendTabKey(0);
        f->setAlignment(2);
        // A field stays off until Fill finds a name for its number, so nothing can be entered for
        // a detail that does not exist.
        f->setEnabled(false);
        f->setFont(Gothic(12));
        // A paste or a commit meets the dialog's "0"/"1" filter as typed keys.
        gate(f->box());
        connect(f, &InputFieldU2::KeyPress, this, [this, f](int& key) {
            guard(QStringLiteral("KeyPress"), [&] {
                if (key == 13) {
                    // The key is cleared before the move, so the Enter is used up here and does
                    // nothing more in the field.
                    key = 0;
                    pus_SendTab();
                    return;
                }
                pus_KeyPress01(f->box(), key, 1);
            });
        });
        m_name << l;
        m_flag << f;
        // This dialog has its own grid and does not call layRows, so the list that slotOf and
        // fieldText read is filled here.
        m_fields << f;
    }
    label(QStringLiteral("lbl_Tab10_l1"), QStringLiteral("入力値"), 1000, 4600, 1200, 450);
    label(QStringLiteral("lbl_Tab10_l2"), QStringLiteral("０：未購入の人"), 2300, 4400, 2600, 400)->setAlignment(Qt::AlignLeft);
    label(QStringLiteral("lbl_Tab10_l3"), QStringLiteral("１：購入済みの人"), 2300, 4850, 2600, 400)->setAlignment(Qt::AlignLeft);
    setFieldOrder(m_fields);
}

void CondDefF11::Fill(int n)
{
    h.puin_CondNo = qint16(n);
    const QString itemNo = t().pufn_Get_ItemNo(t().pufn_get_Idx(n));
    const bool listed = !itemNo.isEmpty() && Common::IsNumeric(itemNo);
    for (int d = 1; d <= 16; ++d) {
        m_name[d - 1]->clear();
        m_flag[d - 1]->setText({});
        m_flag[d - 1]->setEnabled(false);
        QString name;
        // The slot number is itself the detail code looked up in the item's list. A slot without a
        // name stays off and empty even when the table holds a value for it, and KeySet then
        // stores it as unused.
        if (listed && h.masters && h.masters->Detail(puf_Num(itemNo), d, &name) && !name.trimmed().isEmpty()) {
            m_flag[d - 1]->setEnabled(true);
            m_name[d - 1]->setText(name.trimmed());
            const QString v = t().pufn_Get_CondCond(n, d);
            if (flagSet(t(), n, d) && !v.isEmpty()) m_flag[d - 1]->setText(v);
        }
    }
}

void CondDefF11::showEvent(QShowEvent* event)
{
    CondDefSixteen::showEvent(event);
    // The first field is off: one Tab from where the dialog's focus starts.
    if (!m_flag[0]->Enabled()) pus_SendTab(this);
}

void CondDefF11::KeySet()
{
    for (int s = 1; s <= 16; ++s) {
        const QString v = m_flag[s - 1]->Text();
        // "0" is a real answer and is stored with its flag set; only an empty field makes the slot
        // unused.
        const bool use = Common::IsNumeric(v) && !v.trimmed().isEmpty();
        t().pufn_Set_SetFlg(item(), QStringLiteral("1"));
        t().pufn_Set_CondFlg(item(), s, use ? QStringLiteral("1") : QStringLiteral("0"));
        t().pufn_Set_CondCond(item(), s, use ? v : QString());
    }
    Done();
}

void CondDefF11::KeyClear()
{
    for (auto* f : m_flag) f->setText({});
}

// ---------------------------------------------------------------- item 460

CondDefF12::CondDefF12(CondDefH1& shared, QWidget* parent) : CondDefDialog(QStringLiteral("CondDefF12"), shared, parent)
{
    QList<QWidget*> order;
    for (int k = 1; k <= 16; ++k) {
        // Numbers run down the columns here: 1 to 8 on the left, 9 to 16 on the right. Number 9
        // gives column 1 and row 0, so its box starts at 3100 + 7000 = 10100.
        const int col = (k - 1) / 8, row = (k - 1) % 8;
        auto* l = place(new QLabel, m_panel, QStringLiteral("lbl_Event_%1").arg(k), 600 + col * 7000, 400 + row * 950, 2400, 450);
        auto* c = place(new Platform::ChoiceList, m_panel, QStringLiteral("cmb_Event_%1").arg(k), 3100 + col * 7000, 400 + row * 950,
                        2400, 450);
        // The position in this list is the stored value, with 0 for no condition and 1 to 4 for
        // the states. Reordering the entries would change the meaning of conditions already saved.
        c->addItems({QStringLiteral("設定なし"), QStringLiteral("未発行"), QStringLiteral("発行済"), QStringLiteral("未回収"),
                     QStringLiteral("回収済")});
        m_name << l;
        m_state << c;
        order << c;
    }
    setFieldOrder(order);
    watch(order);
    Design();
}

// Each row is captioned with its number in full-width digits until the
// fill finds a name for its code: a name an earlier opening found is not
// kept when the code has gone from the list since.
void CondDefF12::Design()
{
    for (int k = 1; k <= 16; ++k) {
        QString caption = Common::FormatInteger(k, QStringLiteral("00"));
        // Each digit is shifted by the distance between "0" and its full-width form, so 7 is
        // captioned "０７".
        for (QChar& c : caption) c = QChar(char16_t(c.unicode() - u'0' + u'０'));
        m_name[k - 1]->setText(caption);
        m_state[k - 1]->setCurrentIndex(0);
    }
}

void CondDefF12::Fill(int n)
{
    h.puin_CondNo = qint16(n);
    // Only the boxes are reset here. A number without a name keeps the caption it has, so Design
    // must have run before for the plain numbers to show.
    for (auto* c : m_state) c->setCurrentIndex(0);
    const QString itemNo = t().pufn_Get_ItemNo(t().pufn_get_Idx(n));
    for (int d = 1; d <= 16; ++d) {
        QString name;
        if (Common::IsNumeric(itemNo) && h.masters && h.masters->Detail(puf_Num(itemNo), d, &name)
            && !name.trimmed().isEmpty())
            m_name[d - 1]->setText(name);
        const QString v = t().pufn_Get_CondCond(n, d);
        if (flagSet(t(), n, d) && !v.isEmpty()) {
            const int i = puf_Num(v);
            // A stored state outside the five shows the first.
            m_state[d - 1]->setCurrentIndex(i >= 0 && i <= 4 ? i : 0);
        }
    }
}

bool CondDefF12::FieldKey(QWidget*, QKeyEvent* e)
{
    // Enter moves to the next box; every other key is left to the list box itself.
    if (!isEnterKey(e)) return false;
    pus_SendTab();
    return true;
}

void CondDefF12::KeySet()
{
    t().pufn_Set_SetFlg(item(), QStringLiteral("1"));
    for (int s = 1; s <= 16; ++s) {
        // A box without a selection gives -1 and is treated like the first entry: flag 0 and no
        // value. The third entry gives 2 and is stored as "2" with the flag set.
        const int i = m_state[s - 1]->currentIndex();
        t().pufn_Set_CondFlg(item(), s, i < 1 ? QStringLiteral("0") : QStringLiteral("1"));
        t().pufn_Set_CondCond(item(), s, i < 1 ? QString() : QString::number(i));
    }
    Done();
}

void CondDefF12::KeyClear()
{
    for (auto* c : m_state) c->setCurrentIndex(0);
}

// ---------------------------------------------------------------- kind 13

CondDefF13::CondDefF13(CondDefH1& shared, QWidget* parent) : CondDefSixteen(QStringLiteral("CondDefF13"), shared, parent)
{
    QList<QWidget*> fields;
    for (int k = 1; k <= 16; ++k) {
        auto* f = new InputFieldU1;
        f->setObjectName(QStringLiteral("ocx_Tab13_Data_%1").arg(k));
        f->setMaxLength(30);
        f->setIMEMode(2);
        f->setEnterSendTabKey(0);
        f->setPusbKeyDelFlg(0);
        f->setFont(Gothic(12));
        connect(f, &InputFieldU1::KeyPress, this, [this, f](int& key) {
            if (key != 13) return;
            guard(QStringLiteral("KeyPress"), [&] {
                // Blanks at both ends are dropped on Enter so the field shows what KeySet will
                // store, which trims again for fields left in another way.
                f->setText(f->Text().trimmed());
                pus_SendTab();
            });
        });
        m_text << f;
        fields << f;
    }
    // Two and a half times the amount fields: 30 bytes of text show whole.
    layRows(QStringLiteral("lbl_Tab13_"), fields, 6000, 1100);
}

void CondDefF13::Fill(int n)
{
    h.puin_CondNo = qint16(n);
    for (auto* f : m_text) f->setText({});
    for (int s = 1; s <= 16; ++s) {
        // Texts are kept in the string values of the table, apart from the numeric ones the other
        // kinds use; KeySet writes them to the same place.
        const QString v = t().pufn_Get_CondCondStr(n, s);
        if (flagSet(t(), n, s) && !v.isEmpty()) m_text[s - 1]->setText(v);
    }
}

// Checks the texts before anything is stored and hands back the field to correct, which is set
// only on failure. The range slots 1 to 6 may not contain a percent sign, though the single values
// may; quotation marks and apostrophes are refused in all sixteen.
bool CondDefF13::InputCheck(QWidget** errControl)
{
    const auto fail = [&](const char* code, int slot) {
        pus_MsgDsp(QString::fromLatin1(code));
        *errControl = m_text[slot - 1];
        return false;
    };
    const auto text = [&](int s) { return m_text[s - 1]->Text().trimmed(); };
    for (int s = 1; s <= 5; s += 2) {
        const QString from = text(s), to = text(s + 1);
        if (from.contains(u'%')) return fail("10002", s);
        if (to.contains(u'%')) return fail("10002", s + 1);
        // The ends are compared as texts, character by character, not as numbers: "9" to "10" is
        // refused because "9" sorts after "1". An empty end leaves the range open.
        if (!from.isEmpty() && !to.isEmpty() && QString::compare(from, to, Qt::CaseSensitive) > 0) return fail("40109", s);
    }
    for (int s = 1; s <= 16; ++s)
        if (text(s).contains(u'"') || text(s).contains(u'\'')) return fail("10002", s);
    return true;
}

void CondDefF13::KeySet()
{
    QWidget* err = nullptr;
    if (!InputCheck(&err)) {
        focusOn(err);
        return;
    }
    for (int s = 1; s <= 16; ++s) {
        const QString v = m_text[s - 1]->Text().trimmed();
        t().pufn_Set_SetFlg(item(), QStringLiteral("1"));
        t().pufn_Set_CondFlg(item(), s, v.isEmpty() ? QStringLiteral("0") : QStringLiteral("1"));
        // The numeric value is emptied beside the text, so a slot of this kind never holds both.
        t().pufn_Set_CondCond(item(), s, {});
        t().pufn_Set_CondCondStr(item(), s, v);
    }
    Done();
}

void CondDefF13::KeyClear()
{
    // The table is not touched; the emptied fields count only once KeySet stores them.
    for (auto* f : m_text) f->setText({});
}

} // namespace CondPickApp
