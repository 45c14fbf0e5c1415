#pragma once
// The gate of a plain text box: text that reaches the box other than by a
// typed key -- a paste (Ctrl+V, Shift+Insert, the edit menu, the middle
// button), a drop, an input-method commit -- goes through the box's own key
// filter, one character at a time, as if the clerk had typed it. So the
// rule a screen gives its field's keys holds for every way text arrives,
// and the screen states it once, in its key filter.
//
// A paste follows the field's paste rule:
// - nothing: the field takes no paste at all;
// - whole: taken only when every character passes the key filter and the
//   whole fits; otherwise nothing is taken (a field that admits only some
//   characters: digits, phones, times);
// - asTyped: taken up to the first character the key filter refuses, that
//   is, cut where typing would stop (a byte-limited text);
// - each: every character offered as a typed key, the refused ones left
//   out as typing leaves them out (a masked field, whose mask places the
//   digits and skips what it does not take).
// A drop takes nothing. An input-method commit goes to the key filter one
// character at a time as typed characters do; in an asTyped field it stops
// at the first refused character.
//
// The gate also keeps the input method's pre-edit text before conversion
// (the kana the clerk typed) and hands it on when a commit was taken: the
// reading of a name typed through the input method.
//
// A multi-line text box has a gate too: there a line break in the text
// arrives as the Enter key (a CR LF pair as one) and a tab as the Tab key
// (where that key writes a tab rather than moving on), the control
// characters that typing puts into it; any other stops the text.
//
// Put the gate on a field after the screen's own event filter, so that the
// gate sees a paste key before the screen's key filter does.

#include <QObject>
#include <QString>

class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace InputFieldCtl {

enum class PasteRule { nothing, whole, asTyped, each };

class TextGate : public QObject {
    Q_OBJECT
public:
    // Puts a gate on the field (owned by the field).
    static TextGate* Put(QLineEdit* field, PasteRule rule);
    // Puts a gate on a multi-line text box.
    static TextGate* Put(QPlainTextEdit* box, PasteRule rule);
    // The gate on a field, or nullptr.
    static TextGate* Of(const QLineEdit* field);
    static TextGate* Of(const QPlainTextEdit* box);

    PasteRule rule() const { return m_rule; }
    // The line edit of the gate (nullptr on a multi-line box).
    QLineEdit* field() const { return m_field; }

    // Offers text at the field's selection as typed characters under a
    // paste rule. True when anything was taken.
    bool offer(const QString& text, PasteRule rule);
    bool offer(const QString& text) { return offer(text, m_rule); }
    // The same for a field without a gate of its own: the text goes to keys
    // (where the field's typed keys arrive, the field itself or its owner's
    // box) one character at a time as typed keys, under the rule.
    static bool Type(QLineEdit* field, QWidget* keys, const QString& text, PasteRule rule);

    // The reading of a text: true when it is kana (hiragana, katakana,
    // half-width katakana, the long vowel mark) and blanks only, not empty.
    static bool IsReading(const QString& text);

signals:
    // An input-method commit was taken; reading is the kana pre-edit text
    // before conversion (or the commit itself when it is kana), as the
    // input method gave it. Empty when there is none.
    void committed(const QString& text, const QString& reading);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TextGate(QLineEdit* field, QWidget* keys, PasteRule rule);
    TextGate(QPlainTextEdit* box, PasteRule rule);
    void paste(const QString& text);
    void openMenu(const QPoint& globalPos);

    QLineEdit* m_field;
    QPlainTextEdit* m_box = nullptr;  // a multi-line box instead of a field
    QWidget* m_view = nullptr;        // and its viewport (drops, the mouse)
    QWidget* m_keys;  // where typed keys arrive: the field itself
    PasteRule m_rule;
    QString m_reading;
};

} // namespace InputFieldCtl
