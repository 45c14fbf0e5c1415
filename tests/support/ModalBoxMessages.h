#pragma once
// The scripted answerer of the tests that need the counter's own boxes.
// The test links PlatformDialogs.

#include "QtMessageService.h"
#include "ScriptedMessageService.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QInputDialog>
#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>
#include <QPushButton>

#include <functional>
#include <utility>

// Boxes as the counter shows them: each box is the Qt dialog of the
// program's message service (QtMessageService), modal over the window in
// front, and it takes the focus as a window manager gives it. As soon as it
// holds the focus the test has its look at the screen under it (WhileOpen),
// and the box is answered: its default button, or Cancel for an input box.
// The call then returns the scripted answer, as ScriptedMessageService
// does, and records the box there.
class ModalBoxMessages : public Platform::ScriptedMessageService {
public:
    ModalBoxMessages() { qApp->installEventFilter(&m_answerer); }
    ~ModalBoxMessages() override { qApp->removeEventFilter(&m_answerer); }

    // Runs while each box is open, the box holding the focus.
    void WhileOpen(std::function<void()> look) { m_answerer.look = std::move(look); }
    // How many boxes held the focus before they were answered.
    int Opened() const { return m_answerer.opened; }

    int MsgBox(const QString& text, int buttons, const QString& title, const QString& code) override
    {
        const int answer = ScriptedMessageService::MsgBox(text, buttons, title, code);
        m_qt.MsgBox(text, buttons, title, code);
        return answer;
    }
    int ErrorBox(const QString& text, int buttons, const QString& title, const QString& code,
                 const QString& source) override
    {
        const int answer = ScriptedMessageService::ErrorBox(text, buttons, title, code, source);
        m_qt.ErrorBox(text, buttons, title, code, source);
        return answer;
    }
    int SourceBox(const QString& text, int buttons, const QString& title, const QString& code,
                  const QString& source) override
    {
        const int answer = ScriptedMessageService::SourceBox(text, buttons, title, code, source);
        m_qt.SourceBox(text, buttons, title, code, source);
        return answer;
    }
    QString InputBox(const QString& prompt, const QString& title, const QString& defaultText,
                     bool* cancelled) override
    {
        const QString answer = ScriptedMessageService::InputBox(prompt, title, defaultText, cancelled);
        bool shownCancelled = false;
        m_qt.InputBox(prompt, title, defaultText, &shownCancelled);
        return answer;
    }

private:
    class Answerer : public QObject {
    public:
        std::function<void()> look;
        int opened = 0;

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            auto* box = qobject_cast<QDialog*>(watched);
            if (!box || !box->isModal())
                return false;
            QPointer<QDialog> shown = box;
            if (event->type() == QEvent::Show) {
                // The window manager activates a modal box once it is shown.
                QMetaObject::invokeMethod(
                    box,
                    [shown] {
                        if (shown && shown->isVisible() && !shown->isActiveWindow())
                            QApplication::setActiveWindow(shown);
                    },
                    Qt::QueuedConnection);
            } else if (event->type() == QEvent::WindowActivate) {
                // Answered once the focus has gone in.
                QMetaObject::invokeMethod(
                    box,
                    [this, shown] {
                        if (!shown || !shown->isVisible())
                            return;
                        ++opened;
                        if (look)
                            look();
                        if (auto* m = qobject_cast<QMessageBox*>(shown.data()); m && m->defaultButton())
                            m->defaultButton()->click();
                        else
                            shown->reject();
                    },
                    Qt::QueuedConnection);
            }
            return false;
        }
    };

    Platform::QtMessageService m_qt;
    Answerer m_answerer;
};
