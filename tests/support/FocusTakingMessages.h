#pragma once
// The scripted answerer of the screen tests whose boxes move the focus.

#include "CentredDialog.h"
#include "ScriptedMessageService.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

// Boxes as the clerk meets them: each takes the focus away from the form's
// window and gives it back when answered. Past ten boxes it stops taking
// the focus, so that a form that answers a box with the next ends.
//
// A window server gives the activation back after the box has gone, once
// its own message comes through the event loop: in between no window of
// the program is active and no widget has the focus. Given back Later,
// the boxes do the same; AtOnce, the form is active again before the
// box's caller goes on.
class FocusTakingMessages : public Platform::ScriptedMessageService {
public:
    enum class Activation { AtOnce, Later };
    explicit FocusTakingMessages(Activation back = Activation::AtOnce) : m_back(back) {}

    int MsgBox(const QString& text, int buttons, const QString& title, const QString& code) override
    {
        const int answer = ScriptedMessageService::MsgBox(text, buttons, title, code);
        roundTrip();
        return answer;
    }
    int ErrorBox(const QString& text, int buttons, const QString& title, const QString& code,
                 const QString& source) override
    {
        const int answer = ScriptedMessageService::ErrorBox(text, buttons, title, code, source);
        roundTrip();
        return answer;
    }
    int SourceBox(const QString& text, int buttons, const QString& title, const QString& code,
                  const QString& source) override
    {
        const int answer = ScriptedMessageService::SourceBox(text, buttons, title, code, source);
        roundTrip();
        return answer;
    }

private:
    void roundTrip()
    {
        if (Count() > 10)
            return;
        QWidget* back = QApplication::activeWindow();
        QWidget box;
        Platform::MarkServiceBox(&box);
        auto* ok = new QLineEdit(&box);
        box.show();
        QApplication::setActiveWindow(&box);
        ok->setFocus();
        QCoreApplication::processEvents();
        box.hide();
        if (m_back == Activation::Later) {
            QApplication::setActiveWindow(nullptr);
            QPointer<QWidget> window = back;
            QMetaObject::invokeMethod(
                qApp,
                [window] {
                    if (window)
                        QApplication::setActiveWindow(window);
                },
                Qt::QueuedConnection);
            return;
        }
        if (back)
            QApplication::setActiveWindow(back);
        QCoreApplication::processEvents();
    }

    Activation m_back;
};
