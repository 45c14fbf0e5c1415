#pragma once
// The scripted answerer of the tests that check the pointer a box is shown
// under: it notes, box by box, whether the hourglass was up.

#include "ScriptedMessageService.h"

#include <QApplication>
#include <QCursor>
#include <QList>

namespace ShopTest {

// Whether the program shows the hourglass now.
inline bool HourglassShown()
{
    const QCursor* c = QApplication::overrideCursor();
    return c && c->shape() == Qt::WaitCursor;
}

class PointerNotingMessages : public Platform::ScriptedMessageService {
public:
    // One entry per box, in order: true when it came under the hourglass.
    QList<bool> underHourglass;

    int MsgBox(const QString& text, int buttons, const QString& title, const QString& code) override
    {
        underHourglass << HourglassShown();
        return ScriptedMessageService::MsgBox(text, buttons, title, code);
    }
    int SourceBox(const QString& text, int buttons, const QString& title, const QString& code,
                  const QString& source) override
    {
        underHourglass << HourglassShown();
        return ScriptedMessageService::SourceBox(text, buttons, title, code, source);
    }
    int ErrorBox(const QString& text, int buttons, const QString& title, const QString& code,
                 const QString& source) override
    {
        underHourglass << HourglassShown();
        return ScriptedMessageService::ErrorBox(text, buttons, title, code, source);
    }
};

} // namespace ShopTest
