/*
 * Turns tables of placement rows into the controls of a form. Place walks the tables in order, has
 * make build an unplaced widget for each row's kind, puts it on the form or on a panel, and
 * records it by name. Later rows find their panel in that same record, so a panel's row has to
 * come before the rows that stand on it. KeyPastByteLimit stands apart: it answers for a single
 * key press whether the text would outgrow its byte limit.
 */
#include "HistoryLayout.h"

#include "ChoiceList.h"
#include "CustSalesU1.h"
#include "FlexGrid.h"
#include "InputFieldU3.h"
#include "InputFieldU5.h"
#include "KeyCodes.h"
#include "MasterCtlU4.h"
#include "Screen.h"
#include "Sjis.h"

#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QValidator>

namespace CustEntryLib::HistoryLayout {

namespace {

// Refuses an edit that would make the text longer than its limit in
// Shift-JIS bytes (a double-byte character counts two).
class ByteLimit : public QValidator {
public:
    ByteLimit(int limit, QObject* parent) : QValidator(parent), m_limit(limit) {}
    State validate(QString& input, int&) const override
    {
        // Invalid, not Intermediate, makes the line edit drop the edit at once. With a limit of 4,
        // two double-byte characters (4 bytes) pass, and one more letter (5 bytes) is refused.
        return Common::LenB(input) <= m_limit ? Acceptable : Invalid;
    }

private:
    int m_limit;
};

// Touches just the switches whose bit is set in which; a switch left out keeps the setting the
// field came with.
void setSwitches(InputFieldCtl::InputFieldU5* f, unsigned which, bool value)
{
    if (which & InputMinus) f->setInputMinus(value);
    if (which & InputPlus) f->setInputPlus(value);
    if (which & InputComma) f->setInputComma(value);
    if (which & InputMode) f->setInputMode(value);
    if (which & InputAdd) f->setInputAdd(value);
    if (which & OutputZero) f->setOutputZero(value);
    if (which & MiddleDosuCheck) f->setMiddleDosuCheck(value);
    if (which & EnterSendTabKey) f->setEnterSendTabKey(value);
}

QLineEdit* textField(const Placement& row, QObject* keyFilter)
{
    auto* e = new QLineEdit;
    // This limit counts characters, not bytes. At 0 the line edit keeps its own default limit.
    if (row.maxLength > 0)
        e->setMaxLength(row.maxLength);
    // The pattern also matches empty text, so the field can be cleared. The field is the
    // validator's parent and deletes it.
    if (row.flags & Digits)
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    // A line edit holds one validator, so this one replaces the digit check if a row sets both
    // flags. The row needs a maxLength above 0 here, since a byte limit of 0 refuses any
    // character.
    if (row.flags & Bytes)
        e->setValidator(new ByteLimit(row.maxLength, e));
    e->installEventFilter(keyFilter);
    return e;
}

QWidget* make(const Placement& row, QObject* keyFilter)
{
    using enum Kind;
    switch (row.kind) {
    case Label:
    case Picture: {
        auto* l = new QLabel(QString::fromUtf8(row.caption ? row.caption : ""));
        if (row.flags & Centered)
            l->setAlignment(Qt::AlignCenter);
        // Tested after Centered, so Right wins when a row sets both.
        if (row.flags & Right)
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (row.kind == Picture)
            l->setScaledContents(true);
        return l;
    }
    case Panel: {
        auto* f = new QFrame;
        if (row.flags & Framed)
            f->setFrameShape(QFrame::StyledPanel);
        return f;
    }
    case Line:
    case Code:
        return textField(row, keyFilter);
    case Date:
        return new InputFieldCtl::InputFieldU3;
    case Lens: {
        auto* f = new InputFieldCtl::InputFieldU5;
        f->setMaxLength(row.maxLength);
        f->setMinValue(row.lens.min);
        f->setMaxValue(row.lens.max);
        f->setFormatString(QString::fromUtf8(row.lens.format));
        f->setErrMsgDsp(true);
        // Off is applied before on: a switch named in both masks ends turned on.
        setSwitches(f, row.lens.off, false);
        setSwitches(f, row.lens.on, true);
        if (row.flags & Quiet)
            f->setErrMsgDsp(false);
        return f;
    }
    case Grid:
        return new Platform::FlexGrid;
    case Combo: {
        auto* c = new Platform::ChoiceList;
        c->installEventFilter(keyFilter);
        return c;
    }
    case Sales:
        return new CustSalesCtl::CustSalesU1;
    case Staff: {
        // A history keeps its staff code in seven digits.
        auto* staff = new Outside::MasterCtlU4;
        staff->box()->setMaxLength(7);
        return staff;
    }
    }
    // Reached just for a value outside Kind; the cases above cover each named one.
    return nullptr;
}

} // namespace

bool KeyPastByteLimit(const QLineEdit* field, const QKeyEvent* key, int limit)
{
    // Backspace, Esc, Delete and the control keys (Ctrl+A) put nothing into
    // the text.
    const int ch = Platform::KeyAsciiOf(key);
    if (ch < 32 || ch == 127)
        return false;
    // Limit 10 with 9 bytes in the field: a double-byte key makes 11 and is refused, a single-byte
    // key makes 10 and passes.
    return Common::LenB(field->text()) + Common::LenB(key->text()) > limit;
}

Placed Place(Platform::Screen& form, QObject* keyFilter, std::initializer_list<std::span<const Placement>> tables)
{
    Placed placed;
    for (std::span<const Placement> rows : tables) {
        for (const Placement& row : rows) {
            // The lookup gives null for a panel not placed yet, which the assertion below catches
            // in debug builds.
            QWidget* parent = row.panel ? placed.m_byName.value(QString::fromUtf8(row.panel)) : &form;
            Q_ASSERT_X(parent, "HistoryLayout::Place", row.panel);
            // Captions without a name are keyed by their text, so of two with the same text the
            // hash keeps the later one.
            const QString name = row.name ? QString::fromUtf8(row.name)
                                          : QStringLiteral("lbl_") + QString::fromUtf8(row.caption);
            QWidget* w = form.place(make(row, keyFilter), parent, name, row.left, row.top, row.width, row.height);
            if (row.flags & Hidden)
                w->hide();
            placed.m_byName.insert(name, w);
            if (row.kind == Kind::Code) {
                // For a code field at left 6180 and 600 wide, the name label starts at 6180 + 600
                // + 60 = 6840.
                const QString nameBox = name + QStringLiteral("_NM");
                placed.m_byName.insert(nameBox, form.place(new QLabel, parent, nameBox, row.left + row.width + 60,
                                                           row.top, 1800, 300));
            }
        }
    }
    return placed;
}

} // namespace CustEntryLib::HistoryLayout
