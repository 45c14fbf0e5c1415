#include "MessageService.h"

#include <QDebug>

#include <atomic>

namespace Platform {
namespace {

std::atomic<MessageService*> g_installed{nullptr};
std::atomic<MessageService*> g_program{nullptr};

// A program without a screen (a tool, a benchmark) has no one to answer a
// box: the box goes to the log, and the answer is the one that closing it
// gives, so that nothing is deleted or overwritten on a question nobody saw.
class UnattendedMessageService : public MessageService {
public:
    int MsgBox(const QString& text, int buttons, const QString& title, const QString& code) override {
        qWarning().noquote() << "message" << code << title << text;
        const int answer = EscapeAnswer(buttons);
        return answer ? answer : DefaultAnswer(buttons);
    }
    QString InputBox(const QString& prompt, const QString& title, const QString& /*defaultText*/,
                     bool* cancelled) override {
        qWarning().noquote() << "input" << title << prompt;
        if (cancelled) *cancelled = true;
        return {};
    }
    void Beep() override {}
};

MessageService& unattendedService() {
    static UnattendedMessageService s;
    return s;
}

} // namespace

int MessageService::ErrorBox(const QString& text, int buttons, const QString& title,
                             const QString& code, const QString& /*source*/) {
    return MsgBox(text, buttons, title, code);
}

int MessageService::SourceBox(const QString& text, int buttons, const QString& title,
                              const QString& code, const QString& /*source*/) {
    return MsgBox(text, buttons, title, code);
}

MessageService& MessageService::Current() {
    if (MessageService* s = g_installed.load()) return *s;
    if (MessageService* s = g_program.load()) return *s;
    return unattendedService();
}

void MessageService::SetProgramService(MessageService* service) {
    g_program.store(service);
}

MessageService* MessageService::ProgramService() {
    return g_program.load();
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
