#include "ScriptedMessageService.h"

#include <QMutexLocker>

namespace Platform {

ScriptedMessageService::ScriptedMessageService(bool install) : m_installed(install) {
    if (install) {
        m_previous = MessageService::Installed();
        MessageService::Install(this);
    }
}

ScriptedMessageService::~ScriptedMessageService() {
    if (m_installed && MessageService::Installed() == this) MessageService::Install(m_previous);
}

int ScriptedMessageService::record(MessageRequest r) {
    QMutexLocker lock(&m_mutex);
    m_shown.append(r);
    if (!m_answers.isEmpty()) return m_answers.dequeue();
    return m_default ? *m_default : DefaultAnswer(r.buttons);
}

int ScriptedMessageService::MsgBox(const QString& text, int buttons, const QString& title, const QString& code) {
    return record({QStringLiteral("msgbox"), code, title, text, buttons, {}});
}

int ScriptedMessageService::ErrorBox(const QString& text, int buttons, const QString& title, const QString& code,
                                     const QString& source) {
    return record({QStringLiteral("dberror"), code, title, text, buttons, source});
}

int ScriptedMessageService::SourceBox(const QString& text, int buttons, const QString& title, const QString& code,
                                      const QString& source) {
    return record({QStringLiteral("msgbox"), code, title, text, buttons, source});
}

QString ScriptedMessageService::InputBox(const QString& prompt, const QString& title, const QString& defaultText,
                                         bool* cancelled) {
    QMutexLocker lock(&m_mutex);
    m_shown.append({QStringLiteral("input"), {}, title, prompt, 0, {}});
    std::optional<QString> answer = defaultText;
    if (!m_inputs.isEmpty()) answer = m_inputs.dequeue();
    if (cancelled) *cancelled = !answer.has_value();
    return answer.value_or(QString());
}

void ScriptedMessageService::Beep() {
    QMutexLocker lock(&m_mutex);
    ++m_beeps;
}

void ScriptedMessageService::QueueAnswer(int answer) {
    QMutexLocker lock(&m_mutex);
    m_answers.enqueue(answer);
}

void ScriptedMessageService::QueueInput(const QString& text) {
    QMutexLocker lock(&m_mutex);
    m_inputs.enqueue(text);
}

void ScriptedMessageService::QueueInputCancel() {
    QMutexLocker lock(&m_mutex);
    m_inputs.enqueue(std::nullopt);
}

void ScriptedMessageService::SetDefaultAnswer(std::optional<int> answer) {
    QMutexLocker lock(&m_mutex);
    m_default = answer;
}

QList<MessageRequest> ScriptedMessageService::Shown() const {
    QMutexLocker lock(&m_mutex);
    return m_shown;
}

QStringList ScriptedMessageService::Codes() const {
    QMutexLocker lock(&m_mutex);
    QStringList codes;
    for (const MessageRequest& r : m_shown)
        if (!r.code.isEmpty()) codes.append(r.code);
    return codes;
}

const MessageRequest& ScriptedMessageService::Last() const {
    QMutexLocker lock(&m_mutex);
    return m_shown.last();
}

int ScriptedMessageService::Count() const {
    QMutexLocker lock(&m_mutex);
    return static_cast<int>(m_shown.size());
}

int ScriptedMessageService::Beeps() const {
    QMutexLocker lock(&m_mutex);
    return m_beeps;
}

int ScriptedMessageService::PendingAnswers() const {
    QMutexLocker lock(&m_mutex);
    return static_cast<int>(m_answers.size());
}

void ScriptedMessageService::Clear() {
    QMutexLocker lock(&m_mutex);
    m_shown.clear();
    m_answers.clear();
    m_inputs.clear();
    m_beeps = 0;
}

} // namespace Platform
