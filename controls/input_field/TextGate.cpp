#include "TextGate.h"

#include "KeyCodes.h"
#include "Selection.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

#include <optional>

namespace InputFieldCtl {

namespace {

enum class Feed { whole, upToRefusal, each };

bool isControl(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7f;
}

// What a gate guards: a line edit, or a multi-line box.
struct Target {
    QLineEdit* line = nullptr;
    QPlainTextEdit* box = nullptr;

    QString text() const { return line ? line->text() : box->toPlainText(); }
    bool readOnly() const { return line ? line->isReadOnly() : box->isReadOnly(); }
    bool hasSelection() const { return line ? line->hasSelectedText() : box->textCursor().hasSelection(); }
};

struct FieldState {
    QString text;
    int cursor = 0;
    int selStart = -1;  // a multi-line box: the anchor of its cursor
    int selLength = 0;
};

FieldState stateOf(const Target& t)
{
    FieldState s;
    s.text = t.text();
    if (t.box) {
        const QTextCursor c = t.box->textCursor();
        s.cursor = c.position();
        s.selStart = c.anchor();
        return s;
    }
    s.cursor = t.line->cursorPosition();
    if (t.line->hasSelectedText()) {
        s.selStart = t.line->selectionStart();
        s.selLength = t.line->selectionLength();
    }
    return s;
}

void restore(const Target& t, const FieldState& s)
{
    if (t.text() != s.text) {
        if (t.line)
            t.line->setText(s.text);
        else
            t.box->setPlainText(s.text);
    }
    if (t.box) {
        QTextCursor c = t.box->textCursor();
        c.setPosition(s.selStart);
        c.setPosition(s.cursor, QTextCursor::KeepAnchor);
        t.box->setTextCursor(c);
    } else if (s.selStart >= 0)
        t.line->setSelection(s.selStart, s.selLength);
    else
        t.line->setCursorPosition(s.cursor);
}

} // namespace

TextGate::TextGate(QLineEdit* field, QWidget* keys, PasteRule rule)
    : QObject(field), m_field(field), m_keys(keys), m_rule(rule)
{
    setObjectName(QStringLiteral("TextGate"));
}

TextGate::TextGate(QPlainTextEdit* box, PasteRule rule)
    : QObject(box), m_field(nullptr), m_box(box), m_keys(box), m_rule(rule)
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

TextGate* TextGate::Put(QPlainTextEdit* box, PasteRule rule)
{
    if (TextGate* old = Of(box)) {
        old->m_rule = rule;
        return old;
    }
    auto* gate = new TextGate(box, rule);
    // Drops and the mouse reach the box through its viewport.
    gate->m_view = box->viewport();
    box->setAcceptDrops(false);
    gate->m_view->setAcceptDrops(false);
    box->installEventFilter(gate);
    gate->m_view->installEventFilter(gate);
    return gate;
}

TextGate* TextGate::Of(const QLineEdit* field)
{
    return field ? field->findChild<TextGate*>(QStringLiteral("TextGate"), Qt::FindDirectChildrenOnly) : nullptr;
}

TextGate* TextGate::Of(const QPlainTextEdit* box)
{
    return box ? box->findChild<TextGate*>(QStringLiteral("TextGate"), Qt::FindDirectChildrenOnly) : nullptr;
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

// Whether a multi-line box takes the control character c as a typed key:
// a line break is its Enter; a tab its Tab key, where that key writes a
// tab rather than moving on.
bool boxTakes(const Target& t, QChar c)
{
    return t.box && (c == QLatin1Char('\n') || (c == QLatin1Char('\t') && !t.box->tabChangesFocus()));
}

// One character (one or two UTF-16 units) sent as a typed key to keys,
// where the field's typed keys arrive; true when the field took it. In a
// multi-line box a line break is the Enter key, a tab the Tab key.
bool typeOne(const Target& t, QWidget* keys, const QString& ch)
{
    const QString before = t.text();
    const bool hadSelection = t.hasSelection();
    const bool lineBreak = t.box && ch == QLatin1String("\n");
    const bool tab = t.box && ch == QLatin1String("\t");
    const int key = lineBreak ? int(Qt::Key_Return)
                    : tab     ? int(Qt::Key_Tab)
                    : ch.size() == 1 ? Platform::KeyOfCharacter(ch.at(0))
                                     : int(Qt::Key_unknown);
    const QString sent = lineBreak ? QStringLiteral("\r") : ch;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, sent);
    QApplication::sendEvent(keys, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, sent);
    QApplication::sendEvent(keys, &release);
    const bool changed = t.text() != before;
    return changed || (hadSelection && !t.hasSelection());
}

// Feeds the units of text one character at a time; a control character is
// refused without reaching the field (a multi-line box takes line breaks,
// a CR LF pair as one, and tabs as its Tab key does).
bool feed(const Target& t, QWidget* keys, QString text, Feed how)
{
    if (t.box)
        text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (text.isEmpty() || t.readOnly())
        return false;
    const FieldState saved = stateOf(t);
    // A box lays its text out again once, when the whole text is in, not
    // after each character: a long paste would take seconds otherwise. It
    // is also one step to undo.
    std::optional<QTextCursor> block;
    if (t.box) {
        block.emplace(t.box->document());
        block->beginEditBlock();
    }
    bool any = false;
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text.at(i);
        const qsizetype n = c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
        const bool refused = isControl(c) && !boxTakes(t, c);
        const bool taken = !refused && typeOne(t, keys, text.mid(i, n));
        i += n;
        if (taken) {
            any = true;
            continue;
        }
        if (how == Feed::whole) {
            if (block)
                block->endEditBlock();
            restore(t, saved);
            return false;
        }
        if (how == Feed::upToRefusal)
            break;
    }
    if (block)
        block->endEditBlock();
    return any;
}

Feed feedOf(PasteRule rule)
{
    return rule == PasteRule::whole ? Feed::whole : rule == PasteRule::each ? Feed::each : Feed::upToRefusal;
}

} // namespace

bool TextGate::offer(const QString& text, PasteRule rule)
{
    if (!m_box)
        return Type(m_field, m_keys, text, rule);
    if (rule == PasteRule::nothing)
        return false;
    return feed(Target{nullptr, m_box}, m_keys, text, feedOf(rule));
}

bool TextGate::Type(QLineEdit* field, QWidget* keys, const QString& text, PasteRule rule)
{
    if (rule == PasteRule::nothing)
        return false;
    return feed(Target{field, nullptr}, keys, text, feedOf(rule));
}

void TextGate::paste(const QString& text)
{
    offer(text, m_rule);
}

void TextGate::openMenu(const QPoint& globalPos)
{
    QMenu* menu = m_field ? m_field->createStandardContextMenu()
                          : m_box->createStandardContextMenu(m_view->mapFromGlobal(globalPos));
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
    QWidget* const text = m_field ? static_cast<QWidget*>(m_field) : m_box;
    if (watched != text && watched != m_keys && !(m_view && watched == m_view))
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
        if (m_box) {
            if (m_box->contextMenuPolicy() != Qt::DefaultContextMenu)
                return false;
            openMenu(c->globalPos());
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
        QApplication::sendEvent(text, &clear);
        const Feed how = m_rule == PasteRule::asTyped ? Feed::upToRefusal : Feed::each;
        const bool taken = feed(Target{m_field, m_box}, m_keys, commit, how);
        if (!e->preeditString().isEmpty()) {
            QInputMethodEvent next(e->preeditString(), e->attributes());
            QApplication::sendEvent(text, &next);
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
