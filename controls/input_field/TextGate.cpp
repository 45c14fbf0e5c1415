#include "TextGate.h"

#include "Selection.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

namespace InputFieldCtl {

namespace {

enum class Feed { whole, upToRefusal, each };

// The key code a keyboard gives with a character: the character's own code
// for printable ASCII (letters upper case), none for any other character.
int keyOf(QChar c)
{
    const char16_t u = c.unicode();
    if (u > 0x20 && u < 0x7f)
        return QChar(u).toUpper().unicode();
    if (u == 0x20)
        return Qt::Key_Space;
    return Qt::Key_unknown;
}

bool isControl(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7f;
}

struct FieldState {
    QString text;
    int cursor = 0;
    int selStart = -1;
    int selLength = 0;
};

FieldState stateOf(const QLineEdit* e)
{
    FieldState s;
    s.text = e->text();
    s.cursor = e->cursorPosition();
    if (e->hasSelectedText()) {
        s.selStart = e->selectionStart();
        s.selLength = e->selectionLength();
    }
    return s;
}

void restore(QLineEdit* e, const FieldState& s)
{
    if (e->text() != s.text)
        e->setText(s.text);
    if (s.selStart >= 0)
        e->setSelection(s.selStart, s.selLength);
    else
        e->setCursorPosition(s.cursor);
}

} // namespace

TextGate::TextGate(QLineEdit* field, QWidget* keys, PasteRule rule)
    : QObject(field), m_field(field), m_keys(keys), m_rule(rule)
{
    setObjectName(QStringLiteral("TextGate"));
}

TextGate* TextGate::Put(QLineEdit* field, PasteRule rule)
{
    if (TextGate* old = Of(field)) {
        old->m_rule = rule;
        return old;
    }
    auto* gate = new TextGate(field, field, rule);
    field->setAcceptDrops(false);
    field->installEventFilter(gate);
    return gate;
}

TextGate* TextGate::Put(QComboBox* combo, PasteRule rule)
{
    QLineEdit* field = combo->lineEdit();
    if (!field)
        return nullptr;
    if (TextGate* old = Of(field)) {
        old->m_rule = rule;
        return old;
    }
    auto* gate = new TextGate(field, combo, rule);
    combo->setAcceptDrops(false);
    field->setAcceptDrops(false);
    field->installEventFilter(gate);
    combo->installEventFilter(gate);
    return gate;
}

TextGate* TextGate::Of(const QLineEdit* field)
{
    return field ? field->findChild<TextGate*>(QStringLiteral("TextGate"), Qt::FindDirectChildrenOnly) : nullptr;
}

bool TextGate::IsReading(const QString& text)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const bool kana =
            (u >= 0x3041 && u <= 0x3096) || (u >= 0x309B && u <= 0x30FC) || (u >= 0xFF66 && u <= 0xFF9F);
        if (!kana && u != 0x3000 && u != 0x20)
            return false;
    }
    return !text.isEmpty();
}

namespace {

// One character (one or two UTF-16 units) sent as a typed key to keys,
// where the field's typed keys arrive; true when the field took it.
bool typeOne(QLineEdit* field, QWidget* keys, const QString& ch)
{
    const QString before = field->text();
    const bool hadSelection = field->hasSelectedText();
    const int key = ch.size() == 1 ? keyOf(ch.at(0)) : int(Qt::Key_unknown);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, ch);
    QApplication::sendEvent(keys, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, ch);
    QApplication::sendEvent(keys, &release);
    return field->text() != before || (hadSelection && !field->hasSelectedText());
}

// Feeds the units of text one character at a time; a control character is
// refused without reaching the field.
template <class TypeOne>
bool feed(QLineEdit* field, const QString& text, Feed how, TypeOne typeOne)
{
    if (text.isEmpty() || field->isReadOnly())
        return false;
    const FieldState saved = stateOf(field);
    bool any = false;
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text.at(i);
        const qsizetype n = c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
        const bool taken = !isControl(c) && typeOne(text.mid(i, n));
        i += n;
        if (taken) {
            any = true;
            continue;
        }
        if (how == Feed::whole) {
            restore(field, saved);
            return false;
        }
        if (how == Feed::upToRefusal)
            break;
    }
    return any;
}

} // namespace

bool TextGate::offer(const QString& text, PasteRule rule)
{
    return Type(m_field, m_keys, text, rule);
}

bool TextGate::Type(QLineEdit* field, QWidget* keys, const QString& text, PasteRule rule)
{
    if (rule == PasteRule::nothing)
        return false;
    return feed(field, text, rule == PasteRule::whole ? Feed::whole : Feed::upToRefusal,
                [field, keys](const QString& ch) { return typeOne(field, keys, ch); });
}

void TextGate::paste(const QString& text)
{
    offer(text, m_rule);
}

void TextGate::openMenu(const QPoint& globalPos)
{
    QMenu* menu = m_field->createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The standard menu's paste entry: the one that shows the paste key.
    QAction* pasteAction = nullptr;
    const QString pasteKey = QLatin1Char('\t') + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    for (QAction* a : menu->actions())
        if (a->text().endsWith(pasteKey))
            pasteAction = a;
    if (pasteAction) {
        pasteAction->setObjectName(QStringLiteral("edit-paste"));
        disconnect(pasteAction, &QAction::triggered, nullptr, nullptr);
        if (m_rule == PasteRule::nothing)
            pasteAction->setEnabled(false);
        else
            connect(pasteAction, &QAction::triggered, this,
                    [this] { paste(QApplication::clipboard()->text(QClipboard::Clipboard)); });
    }
    menu->popup(globalPos);
}

bool TextGate::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_field && watched != m_keys)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(event);
        if (!k->matches(QKeySequence::Paste))
            return false;
        paste(QApplication::clipboard()->text(QClipboard::Clipboard));
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        event->ignore();
        return true;
    case QEvent::ContextMenu: {
        auto* c = static_cast<QContextMenuEvent*>(event);
        if (watched != m_field) {
            // The combo's menu (the menu key) is its text's menu, under the
            // text's own policy.
            QContextMenuEvent forwarded(c->reason(), m_field->mapFromGlobal(c->globalPos()), c->globalPos(),
                                        c->modifiers());
            QApplication::sendEvent(m_field, &forwarded);
            return true;
        }
        if (m_field->contextMenuPolicy() != Qt::DefaultContextMenu)
            return false;
        openMenu(c->globalPos());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* m = static_cast<QMouseEvent*>(event);
        if (m->button() != Qt::MiddleButton)
            return false;
        // The selection paste of X11 follows the paste rule as well.
        if (const auto selection = Platform::SelectionText())
            paste(*selection);
        return true;
    }
    case QEvent::InputMethod: {
        auto* e = static_cast<QInputMethodEvent*>(event);
        const QString commit = e->commitString();
        if (commit.isEmpty()) {
            // Pre-edit only: shown as it is; its kana before conversion is
            // the reading of what will be committed.
            const QString pre = e->preeditString();
            if (pre.isEmpty())
                m_reading.clear();
            else if (IsReading(pre))
                m_reading = pre;
            return false;
        }
        QString reading = m_reading;
        if (reading.isEmpty() && IsReading(commit))
            reading = commit;
        m_reading.clear();
        // The pre-edit text goes; the committed characters come as keys.
        QInputMethodEvent clear;
        QApplication::sendEvent(m_field, &clear);
        const Feed how = m_rule == PasteRule::asTyped ? Feed::upToRefusal : Feed::each;
        const bool taken =
            feed(m_field, commit, how, [this](const QString& ch) { return typeOne(m_field, m_keys, ch); });
        if (!e->preeditString().isEmpty()) {
            QInputMethodEvent next(e->preeditString(), e->attributes());
            QApplication::sendEvent(m_field, &next);
            if (IsReading(e->preeditString()))
                m_reading = e->preeditString();
        }
        if (taken)
            emit committed(commit, reading);
        return true;
    }
    default:
        return false;
    }
}

} // namespace InputFieldCtl
