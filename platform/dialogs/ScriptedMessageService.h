#pragma once
// The message service of tests: shows nothing, records every box, and
// answers from a queue of scripted answers, else with the box's default
// button (or a default the test sets).
//
//   Platform::ScriptedMessageService msgs;          // installs itself
//   msgs.QueueAnswer(Platform::vbNo);
//   ... drive the screen ...
//   QCOMPARE(msgs.Codes(), QStringList{"20064"});

#include "MessageService.h"

#include <QList>
#include <QMutex>
#include <QQueue>
#include <QStringList>

#include <optional>

namespace Platform {

class ScriptedMessageService : public MessageService {
public:
    // Installs itself as the current service unless install is false, and
    // puts the previous one back when destroyed.
    explicit ScriptedMessageService(bool install = true);
    ~ScriptedMessageService() override;

    int MsgBox(const QString& text, int buttons = vbOKOnly, const QString& title = {},
               const QString& code = {}) override;
    int ErrorBox(const QString& text, int buttons, const QString& title, const QString& code,
                 const QString& source) override;
    int SourceBox(const QString& text, int buttons, const QString& title, const QString& code,
                  const QString& source) override;
    QString InputBox(const QString& prompt, const QString& title = {}, const QString& defaultText = {},
                     bool* cancelled = nullptr) override;
    void Beep() override;

    // The next message box answers this (MsgResult).
    void QueueAnswer(int answer);
    // The next input box answers this text; QueueInputCancel cancels it.
    void QueueInput(const QString& text);
    void QueueInputCancel();
    // Answer of message boxes when the queue is empty; unset = the box's
    // default button.
    void SetDefaultAnswer(std::optional<int> answer);

    QList<MessageRequest> Shown() const;
    // Codes of the boxes shown by code, in order.
    QStringList Codes() const;
    const MessageRequest& Last() const;
    int Count() const;
    int Beeps() const;
    int PendingAnswers() const;
    void Clear();

private:
    int record(MessageRequest r);

    mutable QMutex m_mutex;
    QList<MessageRequest> m_shown;
    QQueue<int> m_answers;
    QQueue<std::optional<QString>> m_inputs;
    std::optional<int> m_default;
    int m_beeps = 0;
    bool m_installed = false;
    MessageService* m_previous = nullptr;
};

} // namespace Platform
