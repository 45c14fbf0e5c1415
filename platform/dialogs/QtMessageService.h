#pragma once
// The message service at the counter: modal Qt dialogs with Japanese
// button texts.

#include "MessageService.h"

namespace Platform {

class QtMessageService : public MessageService {
public:
    int MsgBox(const QString& text, int buttons = vbOKOnly, const QString& title = {},
               const QString& code = {}) override;
    QString InputBox(const QString& prompt, const QString& title = {}, const QString& defaultText = {},
                     bool* cancelled = nullptr) override;
    void Beep() override;

    // Makes the Qt dialogs the program's service (MessageService::
    // SetProgramService). Every program with a screen calls this at its
    // start; Runtime::ShopApplication does.
    static void UseInProgram();
};

} // namespace Platform
