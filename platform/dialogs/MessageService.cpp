#include "MessageService.h"

#include "QtMessageService.h"

#include <atomic>

namespace Platform {
namespace {

std::atomic<MessageService*> g_installed{nullptr};

MessageService& qtService() {
    static QtMessageService s;
    return s;
}

} // namespace

int MessageService::ErrorBox(const QString& text, int buttons, const QString& title,
                             const QString& code, const QString& /*source*/) {
    return MsgBox(text, buttons, title, code);
}

MessageService& MessageService::Current() {
    MessageService* s = g_installed.load();
    return s ? *s : qtService();
}

void MessageService::Install(MessageService* service) {
    g_installed.store(service);
}

MessageService* MessageService::Installed() {
    return g_installed.load();
}

int ButtonSet(int style) {
    return style & 7;
}

int DefaultAnswer(int style) {
    static const int answers[6][3] = {
        {vbOK, vbOK, vbOK},
        {vbOK, vbCancel, vbCancel},
        {vbAbort, vbRetry, vbIgnore},
        {vbYes, vbNo, vbCancel},
        {vbYes, vbNo, vbNo},
        {vbRetry, vbCancel, vbCancel},
    };
    int set = ButtonSet(style);
    if (set > 5) set = 0;
    int which = (style & vbDefaultButton3) ? 2 : (style & vbDefaultButton2) ? 1 : 0;
    return answers[set][which];
}

int EscapeAnswer(int style) {
    switch (ButtonSet(style)) {
    case vbOKCancel:
    case vbYesNoCancel:
    case vbRetryCancel:
        return vbCancel;
    case vbYesNo:
        return vbNo;
    case vbAbortRetryIgnore:
        return 0;
    default:
        return vbOK;
    }
}

int MsgBox(const QString& text, int buttons, const QString& title) {
    return MessageService::Current().MsgBox(text, buttons, title);
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText, bool* cancelled) {
    return MessageService::Current().InputBox(prompt, title, defaultText, cancelled);
}

void Beep() {
    MessageService::Current().Beep();
}

int ErrorMsgBox(long number, const QString& description, const QString& title) {
    return MsgBox(QString::number(number) + QStringLiteral(" : ") + description, vbOKOnly, title);
}

ScopedMessageService::ScopedMessageService(MessageService* service)
    : m_previous(g_installed.load()) {
    MessageService::Install(service);
}

ScopedMessageService::~ScopedMessageService() {
    MessageService::Install(m_previous);
}

} // namespace Platform
