#pragma once
// The one way a message box or an input box reaches the user. Screens and
// components never open a QMessageBox themselves: they ask the current
// service, which is a Qt dialog at the counter (QtMessageService.h, in the
// PlatformDialogs library that only programs and screens link) and a
// scripted answerer in tests (ScriptedMessageService.h). This interface needs
// no widgets, so that storage code reports through it.
//
// Button styles and answers are the system's message box numbers, because
// the callers pass and compare those numbers.

#include <QString>

namespace Platform {

// Styles: one button set, plus an icon, plus the default button.
enum MsgStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

// Answers.
enum MsgResult : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// What one box showed; the scripted answerer keeps these.
struct MessageRequest {
    QString kind;      // "msgbox", "input" or "dberror"
    QString code;      // message code when shown by code, else empty
    QString title;
    QString text;      // the whole text shown
    int buttons = 0;   // style
    QString source;    // procedure that showed the box (a database error, a message)
};

class MessageService {
public:
    virtual ~MessageService() = default;

    // Shows a message box and returns the button pressed (MsgResult).
    // code names the catalogue message when the box shows one, so that
    // tests and support logs can tell messages apart by code.
    virtual int MsgBox(const QString& text, int buttons = vbOKOnly, const QString& title = {},
                       const QString& code = {}) = 0;
    // A database error: like MsgBox, with the failing procedure named.
    virtual int ErrorBox(const QString& text, int buttons, const QString& title,
                         const QString& code, const QString& source);
    // A message whose caller named its procedure (source) where a title
    // would stand: like MsgBox, the procedure shown on a small line under
    // the text. An empty title stands for the program's title.
    virtual int SourceBox(const QString& text, int buttons, const QString& title,
                          const QString& code, const QString& source);
    // Asks for one line of text. Cancel returns the empty text and sets
    // *cancelled (when given); OK sets it false.
    virtual QString InputBox(const QString& prompt, const QString& title = {},
                             const QString& defaultText = {}, bool* cancelled = nullptr) = 0;
    virtual void Beep() = 0;

    // The service in use: the one installed last, else the program's
    // service, else the answerer of a program without a screen: it writes
    // the box to the log and answers as closing the box would (Cancel, No,
    // else the default button); an input box is cancelled.
    static MessageService& Current();
    // Installs a service (nullptr goes back to the program's service). The
    // caller keeps ownership and must uninstall before destroying it.
    static void Install(MessageService* service);
    // What was installed (nullptr when the program's service is in use).
    static MessageService* Installed();
    // The program's service, used when nothing is installed: the Qt dialogs,
    // set once at the start of every program with a screen
    // (QtMessageService::UseInProgram). It must live as long as the program.
    static void SetProgramService(MessageService* service);
    static MessageService* ProgramService();
};

// The button set of a style (style & 7).
int ButtonSet(int style);
// The answer of the default button of a style: the first button unless
// vbDefaultButton2 or 3 picks another.
int DefaultAnswer(int style);
// The answer that closing the box (Escape, the close box) gives: Cancel
// when the set has it, No for Yes/No, OK for OK only; 0 when the set has
// no safe way out (Abort/Retry/Ignore).
int EscapeAnswer(int style);

// Shorthands on the current service.
int MsgBox(const QString& text, int buttons = vbOKOnly, const QString& title = {});
QString InputBox(const QString& prompt, const QString& title = {}, const QString& defaultText = {},
                 bool* cancelled = nullptr);
void Beep();

// The box an unexpected error shows: "<number> : <description>" with OK,
// titled "<Object>:<procedure> <Kind>" by the caller.
int ErrorMsgBox(long number, const QString& description, const QString& title);

// Installs a service for the life of a scope (tests).
class ScopedMessageService {
public:
    explicit ScopedMessageService(MessageService* service);
    ~ScopedMessageService();
    ScopedMessageService(const ScopedMessageService&) = delete;
    ScopedMessageService& operator=(const ScopedMessageService&) = delete;

private:
    MessageService* m_previous;
};

} // namespace Platform
