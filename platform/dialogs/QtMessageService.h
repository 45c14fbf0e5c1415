#pragma once
// The message service at the counter: modal Qt dialogs with Japanese
// button texts. A box without a title bears the program's title: that of
// the window in front. Once a box has closed, the window it was shown
// over is the active one again, the focus where it stood, before the next
// key (ActivationBack, CentredDialog.h).

#include "MessageService.h"

namespace Platform {

class QtMessageService : public MessageService {
public:
    int MsgBox(const QString& text, int buttons = vbOKOnly, const QString& title = {},
               const QString& code = {}) override;
    int SourceBox(const QString& text, int buttons, const QString& title, const QString& code,
                  const QString& source) override;
    QString InputBox(const QString& prompt, const QString& title = {}, const QString& defaultText = {},
                     bool* cancelled = nullptr) override;
    void Beep() override;

    // Makes the Qt dialogs the program's service (MessageService::
    // SetProgramService). Every program with a screen calls this at its
    // start; Runtime::ShopApplication does.
    static void UseInProgram();

private:
    int show(const QString& text, int buttons, const QString& title, const QString& source);
};

} // namespace Platform
