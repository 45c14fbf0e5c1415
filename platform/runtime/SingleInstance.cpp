#include "SingleInstance.h"

#include "Settings.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>

namespace Runtime {
namespace {

// Instances are per terminal: one user and one settings file (several
// terminals may run on one machine, each with its own file).
QString instanceKey(const QString& program) {
    const QByteArray who = qgetenv("USER") + '|' + Platform::Settings::FilePath().toUtf8() + '|' +
                           program.toLower().toUtf8();
    return QStringLiteral("shop-%1-%2")
        .arg(program, QString::fromLatin1(QCryptographicHash::hash(who, QCryptographicHash::Sha1).toHex().left(12)));
}

} // namespace

SingleInstance::SingleInstance(const QString& programName, QObject* parent)
    : QObject(parent), m_program(programName) {
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::onConnection);
}

SingleInstance::~SingleInstance() {
    m_server.close();
    if (m_lock) m_lock->unlock();
}

QString SingleInstance::ServerName(const QString& programName) {
    return instanceKey(programName);
}

bool SingleInstance::IsFirst() {
    if (m_first >= 0) return m_first == 1;
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) dir = QDir::tempPath();
    QDir().mkpath(dir);
    m_lock = std::make_unique<QLockFile>(QDir(dir).filePath(instanceKey(m_program) + QStringLiteral(".lock")));
    // Only a lock whose process has gone counts as stale, whatever its age.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        m_first = 0;
        return false;
    }
    m_first = 1;
    // A crashed instance may have left its socket behind.
    QLocalServer::removeServer(instanceKey(m_program));
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    m_server.listen(instanceKey(m_program));
    if (qApp) qApp->installEventFilter(this);
    return true;
}

bool SingleInstance::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::WindowActivate && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        // Windows and dialogs only: not the popups of lists and menus.
        if (w->isWindow() && (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog)) {
            m_activated.removeIf([w](const QPointer<QWidget>& p) { return p.isNull() || p == w; });
            m_activated.append(w);
        }
    }
    return QObject::eventFilter(watched, event);
}

QWidget* SingleInstance::FrontWindow() const {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    for (auto it = m_activated.crbegin(); it != m_activated.crend(); ++it)
        if (*it && (*it)->isVisible()) return *it;
    if (m_window && m_window->isVisible()) return m_window;
    return nullptr;
}

void SingleInstance::bringToFront() {
    QWidget* front = FrontWindow();
    if (!front) {
        // Nothing of the program is in sight: its main window comes back.
        front = m_window;
        if (!front) return;
        front->show();
    }
    if (front->isMinimized()) front->showNormal();
    front->raise();
    front->activateWindow();
}

void SingleInstance::onConnection() {
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto handle = [this, socket] {
            if (!socket->canReadLine()) return;
            const QByteArray line = socket->readLine().trimmed();
            if (line != "raise") return;
            bringToFront();
            socket->write(m_reply.toUtf8() + '\n');
            socket->flush();
            emit raiseRequested();
        };
        connect(socket, &QLocalSocket::readyRead, this, handle);
        handle();  // the request may have arrived with the connection
    }
}

QString SingleInstance::RaiseFirst(bool* sent, int timeoutMs) {
    if (sent) *sent = false;
    if (Platform::Settings::Common(QStringLiteral("DupAPI")).trimmed() == QLatin1String("1")) return {};
    QLocalSocket socket;
    socket.connectToServer(instanceKey(m_program));
    if (!socket.waitForConnected(timeoutMs)) return {};
    socket.write("raise\n");
    if (!socket.waitForBytesWritten(timeoutMs)) return {};
    if (sent) *sent = true;
    QByteArray reply;
    while (!reply.contains('\n') && socket.waitForReadyRead(timeoutMs)) reply += socket.readAll();
    return QString::fromUtf8(reply).trimmed();
}

std::unique_ptr<SingleInstance> CheckSingleInstance(const QString& programName, QString* reply) {
    auto guard = std::make_unique<SingleInstance>(programName);
    if (guard->IsFirst()) return guard;
    const QString answer = guard->RaiseFirst();
    if (reply) *reply = answer;
    return nullptr;
}

} // namespace Runtime
