#pragma once
// The function-key bar every screen carries: twelve keys whose captions are
// a two-digit key number, a blank and a short name ("01 更新"), each
// enabled on its own; pressing F1 to F12 anywhere in the bar's window, or
// clicking a key, raises KeyClick with the key number. Above the keys the
// bar shows the business title, the processing title, the store name and
// the business date; below them a guide line.

#include <QDate>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>

class QLabel;
class QPushButton;

namespace Platform {

class FuncKeyBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kKeys = 12;

    explicit FuncKeyBar(QWidget* parent = nullptr);
    ~FuncKeyBar() override;

    // Caption of key 1..12, exactly as last written (screens dispatch on it).
    // An empty caption shows a blank key. Out-of-range keys read empty and
    // ignore writes.
    QString ButtonCaption(int key) const;
    void setButtonCaption(int key, const QString& caption);
    // The same member under the name the slip screens use.
    QString ButtonName(int key) const { return ButtonCaption(key); }
    void setButtonName(int key, const QString& caption) { setButtonCaption(key, caption); }

    // A disabled key raises no KeyClick, by keyboard or mouse.
    bool ButtonEnabled(int key) const;
    void setButtonEnabled(int key, bool enabled);

    // Business title (design-time "gyoumu"): the title the bar shows first,
    // the slip form's "伝票入力", the roster's "顧客名簿呼出し".
    QString gyoumu() const;
    void setGyoumu(const QString& title);

    // Processing title, beside it; the slip form calls it SubTitle and
    // shows the slip's business there ("お買上 訂正").
    QString syori() const;
    void setSyori(const QString& title);
    QString SubTitle() const { return syori(); }
    void setSubTitle(const QString& title) { setSyori(title); }

    // Store name shown on the bar.
    QString TenpoName() const;
    void setTenpoName(const QString& name);

    // Guide line for the focused field.
    QString GuideText() const;
    void setGuideText(const QString& text);

    // The business date of the terminal: the clock's date until set.
    QDate WorkDate() const;
    void setWorkDate(const QDate& date);

    // Presses key 1..12 as a click would: raises KeyClick when it is enabled.
    // Returns whether KeyClick was raised.
    bool pressKey(int key);

    // The bar as designed, twelve keys wide enough for "01 更新" on one
    // line; a narrower bar (a narrow screen) shares its width among the keys.
    QSize sizeHint() const override;

signals:
    void KeyClick(int key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showCaption(int index);
    void updateDate();
    bool inMyWindow(QObject* receiver) const;

    std::array<QPushButton*, kKeys> m_buttons{};
    std::array<QString, kKeys> m_captions;
    QLabel* m_title = nullptr;
    QLabel* m_syori = nullptr;
    QLabel* m_store = nullptr;
    QLabel* m_date = nullptr;
    QLabel* m_guide = nullptr;
    QDate m_workDate;
    // A key event that no widget takes travels up to the parents; the bar
    // acts on the first delivery only.
    QPointer<QObject> m_lastReceiver;
    int m_lastKey = 0;
    bool m_clearPending = false;
    // A key's action may wait in a modal dialog, whose loop runs the
    // clearing: it waits until the action returned, so that the same press
    // travelling on to the parents afterwards does not act again.
    int m_pressing = 0;
    // Keys being acted on by any bar.
    static inline int s_pressing = 0;
    bool m_clearDeferred = false;
    void scheduleClear();
};

// Moves a control's key clicks to `bar` from the bar it was given before
// (`current`, which then becomes `bar`): what the control connected to the
// old bar is cut, and KeyClick of the new one goes to `slot`.
template <class Receiver, class Slot>
void FollowKeyBar(QPointer<FuncKeyBar>& current, FuncKeyBar* bar, Receiver* receiver, Slot slot)
{
    if (current)
        QObject::disconnect(current, nullptr, receiver, nullptr);
    current = bar;
    if (bar)
        QObject::connect(bar, &FuncKeyBar::KeyClick, receiver, slot);
}

} // namespace Platform
