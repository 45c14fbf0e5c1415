#pragma once
// The single-instance check of the programs. A second instance of a program
// (on the same terminal: the same user and the same settings file) always
// ends; unless setting DupAPI is "1" it first asks the earlier instance to
// come to the front, which restores and raises the window it has in front:
// the open modal dialog, else the window of the program activated last that
// is still shown. A hidden window (the main screen put away behind a list, a
// dialog or a registration) stays hidden; only a program that shows no
// window at all shows its main window again.
//
//   Runtime::SingleInstance guard(QStringLiteral("CustCallApp"));
//   if (!guard.IsFirst()) { guard.RaiseFirst(); return 0; }
//   ... guard.SetMainWindow(&form);
//
// Linux form: a lock file held for the life of the first instance (a crashed
// instance's lock is taken over), and a local socket on which the first
// instance listens for "raise".

#include <QList>
#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

namespace Runtime {

class SingleInstance : public QObject {
    Q_OBJECT

public:
    explicit SingleInstance(const QString& programName, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when no other instance of the program runs; the first instance
    // then holds the lock and listens until it is destroyed.
    bool IsFirst();

    // The program's main window, brought to the front when another
    // instance asks and the program shows no other window.
    void SetMainWindow(QWidget* window) { m_window = window; }
    // The window brought to the front when another instance asks; null
    // when the program shows none.
    QWidget* FrontWindow() const;
    // A text the first instance answers a second one with (for example the
    // business whose slip form is open).
    void SetReply(const QString& reply) { m_reply = reply; }

    // Second instance: unless DupAPI is "1", asks the first instance to come
    // to the front and returns its reply (empty when none came). Sets *sent
    // to whether it asked.
    QString RaiseFirst(bool* sent = nullptr, int timeoutMs = 2000);

    // The local socket name of a program on this terminal.
    static QString ServerName(const QString& programName);

signals:
    // The first instance was asked to come to the front.
    void raiseRequested();

protected:
    // Notes the order in which the program's windows were activated.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onConnection();
    void bringToFront();

    QString m_program;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer m_server;
    QPointer<QWidget> m_window;
    QList<QPointer<QWidget>> m_activated;  // last activated at the end
    QString m_reply;
    int m_first = -1;  // unknown, 0 no, 1 yes
};

// The whole check at a program's start: the guard of the first instance
// (keep it for the life of the program), or null for a second instance,
// which has asked the first to come to the front unless DupAPI is "1";
// *reply then holds the first instance's answer.
std::unique_ptr<SingleInstance> CheckSingleInstance(const QString& programName, QString* reply = nullptr);

} // namespace Runtime
