#pragma once
// The shape of a screen. A screen derives from Platform::Screen and
//   - places each control under its own name (its objectName) at the
//     position and size its design gives in twips: place(...);
//   - describes its function keys as data: which keys carry which caption,
//     and which of them are enabled in each of its modes: setKeys(...),
//     enableKeys(...); a key without a caption is blank and disabled; a
//     screen loaded for one record after another starts each load from its
//     design keys: setDesignKeys(...), designKeys();
//   - names its entry fields in Enter order: setEntryOrder(...); Enter on a
//     field moves to the next enabled one (nextControl), and the screen
//     hears of the focus entering and leaving each of them (gotFocus,
//     lostFocus), which also keeps lastControl;
//   - connects its handlers through on(...) (or runs them in guard(...)),
//     so that an error escaping a handler shows the system's error box and
//     the screen goes on;
//   - takes the steps of its activation again in activatedAgain(), called
//     on each return from another window of the program;
//   - loads, checks and saves in its own procedures; a save that writes
//     several rows runs them in one transaction (Runtime::WriteInTransaction).
// WritingScreens.md beside this file tells how, with petty cash as example.

#include "FuncKeyBar.h"
#include "Guard.h"
#include "Twips.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <initializer_list>
#include <utility>

namespace Platform {

struct KeyCaption {
    int key;
    QString caption;
};

// The size of a screen's client area in twips, for a screen whose design
// gives the area inside the frame rather than the window's size.
struct ClientArea {
    int widthTwips;
    int heightTwips;
};

class Screen : public QWidget {
    Q_OBJECT
public:
    // name: the screen's class name (objectName, title of its error boxes);
    // width and height in twips, of the window with its frame (a screen
    // placed inside another widget takes the whole size).
    Screen(const QString& name, int widthTwips, int heightTwips, QWidget* parent = nullptr);
    // The same, sized by its client area: the window with its frame is
    // larger by the frame.
    Screen(const QString& name, ClientArea client, QWidget* parent = nullptr);
    ~Screen() override;

    FuncKeyBar* keyBar() const { return m_keys; }

    // Places a control on parent (the screen or a panel of it) under name,
    // at left/top with width/height, all in twips.
    template <class W>
    W* place(W* control, QWidget* parent, const QString& name, int left, int top, int width, int height)
    {
        control->setParent(parent);
        control->setObjectName(name);
        control->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
                             TwipsToPixels(height));
        return control;
    }

    // The captions of the keys the screen uses; every other key is blank and
    // disabled. Keys named here keep their enabling until enableKeys.
    void setKeys(std::initializer_list<KeyCaption> keys);
    // Enables the keys listed and disables the other captioned keys.
    void enableKeys(std::initializer_list<int> keys);
    void enableKey(int key, bool on) { m_keys->setButtonEnabled(key, on); }
    // A screen loaded again and again for one record after another keeps
    // its design keys: captions and the keys enabled at the start. Setting
    // them applies them; designKeys() applies them again, whatever the last
    // record left on the bar.
    void setDesignKeys(std::initializer_list<KeyCaption> keys, std::initializer_list<int> enabled);
    void designKeys();

    // The entry fields in Enter order.
    void setEntryOrder(const QList<QWidget*>& fields);
    // The entry field that holds the focus, or null.
    QWidget* activeControl() const;
    // The entry field that last received the focus.
    QWidget* lastControl() const { return m_last; }
    // Moves the focus to the entry field after the active one that is
    // enabled and shown (after the last one comes the first); stays when
    // there is none.
    void nextControl();
    // Gives a control the focus (no-op when it cannot take it).
    static void focusOn(QWidget* control);

    // The kind of procedure an error box names after the procedure:
    // "CustEntryF7:prs_Update Function", "CustEntryF7:tab_Control_Click Event".
    using ProcKind = Runtime::ProcKind;

    // Runs f under the screen's guard; the procedure and its kind name it
    // in the box (an event handler unless told otherwise).
    template <class F>
    bool guard(const QString& procedure, F&& f, ProcKind kind = ProcKind::Event)
    {
        return Runtime::Guard(objectName(), procedure, std::forward<F>(f), kind);
    }
    // The name of the function-key handler in the error box
    // ("Func_KeyClick" unless the screen names its own).
    void setKeyHandlerName(const QString& name) { m_keyHandler = name; }
    QString keyHandlerName() const { return m_keyHandler; }
    // Connects a signal to a guarded handler of the screen.
    template <class Sender, class Signal, class F>
    void on(Sender* sender, Signal signal, const QString& procedure, F f)
    {
        m_handlers << connect(sender, signal, this, [this, procedure, f](auto&&... args) {
            guard(procedure, [&] { f(std::forward<decltype(args)>(args)...); });
        });
    }

protected:
    // The focus entered or left an entry field.
    virtual void gotFocus(QWidget* /*field*/) {}
    virtual void lostFocus(QWidget* /*field*/) {}
    // A function key was pressed (only enabled keys arrive).
    virtual void keyClick(int /*key*/) {}
    // A screen shown opens with the focus on its first enabled entry field.
    void showEvent(QShowEvent* event) override;
    // The screen, in sight, has become the active window again after
    // another window of the program was (a form, a viewer, a preview): the
    // steps a form takes on each activation after its first. A box of the
    // message service over the screen (a message, an input box, a pick
    // list) belongs to the step that shows it, and another program is no
    // window of this one: coming back from either is no activation. The
    // screen's first activation after it is shown is not one either: the
    // screen takes those steps as it is shown.
    virtual void activatedAgain() {}

private:
    Screen(const QString& name, const QSize& client, QWidget* parent);
    QWidget* fieldOf(QWidget* w) const;
    void onFocusChanged(QWidget* old, QWidget* now);
    void movedUnderABox(QWidget* control);
    // The field a box took the focus from was left for a control that is
    // no entry field: its leave rule runs (unless it is the field whose
    // leave rule is running).
    void leaveTheFieldAway();
    void windowActivated(QWidget* window);
    void windowHidden(QWidget* window);

    FuncKeyBar* m_keys;
    QString m_keyHandler = QStringLiteral("Func_KeyClick");
    QList<QPointer<QWidget>> m_order;
    QPointer<QWidget> m_last;
    // The field that had the focus when a window over the screen took it,
    // and whether the focus coming back there enters it (a leave rule put
    // it on another field while a box was up).
    QPointer<QWidget> m_away;
    bool m_enterOnReturn = false;
    // The field the focus went to, while the field it left runs its leave
    // rule.
    QPointer<QWidget> m_entering;
    QList<int> m_captioned;
    QList<KeyCaption> m_designKeys;
    QList<int> m_designEnabled;
    // Active since it was last shown; another window of the program was
    // active since.
    bool m_beenActive = false;
    bool m_awayInWindow = false;
    // The handlers connected through on(): cut when the screen goes, before
    // its fields, which still signal (a lost focus) as they are destroyed.
    QList<QMetaObject::Connection> m_handlers;
};

} // namespace Platform
