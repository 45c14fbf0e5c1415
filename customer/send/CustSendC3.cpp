#include "CustSendC3.h"

#include "Ado.h"
#include "ComError.h"
#include "Settings.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace CustSendLib {

namespace {

QString withSlash(QString folder)
{
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// The folder the customer screens keep their pictures under.
QString productRoot()
{
    const QString set = Platform::Settings::Common(QStringLiteral("PictureRoot"));
    if (!set.isEmpty())
        return set;
    const QString app = QCoreApplication::applicationDirPath();
    const qsizetype at = app.indexOf(QLatin1String("Mizar"), 0, Qt::CaseInsensitive);
    return at < 0 ? QString() : app.left(at + 5);
}

// The path below a picture folder: "202401/1234_001.JPG".
QString relativeFile(const QString& name)
{
    return QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')) + QStringLiteral(".JPG");
}

// path is top or lies below it (both canonical).
bool inside(const QString& top, const QString& path)
{
    if (top.isEmpty() || path.isEmpty())
        return false;
    return path == top || path.startsWith(top.endsWith(QLatin1Char('/')) ? top : top + QLatin1Char('/'));
}

// A name as a report shows it: control characters written as \xNN.
QString shown(const QString& name)
{
    QString out;
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

enum class Folders { Made, Refused, Failed };

// Makes the one folder a picture name may begin with ("001\1234_001"),
// when it is missing, inside a picture folder that must be there; any
// deeper folder must be there already. A name without a folder makes the
// picture folder itself when it is missing (its parent must be there).
// Every folder on the way to the file must lie inside the picture folder,
// so that nothing is made or written through a link that leads out; a file
// in a folder's place is a failed copy.
Folders makeFolders(const QString& root, const QString& rel)
{
    QStringList parts = rel.split(QLatin1Char('/'));
    parts.removeLast();
    parts.removeAll(QString());
    parts.removeAll(QStringLiteral("."));
    if (!QFileInfo(root).isDir()) {
        QString folder = root;
        if (folder.endsWith(QLatin1Char('/')))
            folder.chop(1);
        if (!parts.isEmpty() || QFileInfo(folder).isSymLink() || !QDir().mkdir(folder))
            return Folders::Failed;
    }
    const QString top = QFileInfo(root).canonicalFilePath();
    QString path = root;
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    bool first = true;
    for (const QString& part : std::as_const(parts)) {
        path += QLatin1Char('/') + part;
        const QFileInfo fi(path);
        if (fi.isSymLink() && !fi.exists())
            return Folders::Failed;   // a link that leads nowhere: no folder to copy into
        if (fi.exists()) {
            if (!inside(top, fi.canonicalFilePath()))
                return Folders::Refused;
            if (!fi.isDir())
                return Folders::Failed;
        } else if (!first || !QDir().mkdir(path)) {
            return Folders::Failed;
        }
        first = false;
    }
    return Folders::Made;
}

} // namespace

CustSendC3::CustSendC3()
{
    SysCommon::SysCommonC2 parms(Platform::Settings::Common(QStringLiteral("DBPARMC")));
    create(parms);
}

CustSendC3::CustSendC3(SysCommon::SysCommonC2& parms)
{
    create(parms);
}

void CustSendC3::create(SysCommon::SysCommonC2& parms)
{
    const QString root = productRoot();
    if (!root.isEmpty())
        m_shopFolder = withSlash(root) + QStringLiteral("Dat/JPG/");
    try {
        // The share lies on the head-office database server.
        const QString server = Ado::ServerName(Platform::Settings::Common(QStringLiteral("DBPARMS")));
        if (server.isEmpty())
            throw Platform::ComError(Platform::errInvalidArgument,
                                     QStringLiteral("The head-office connection string names no server."));
        if (parms.GetSysParm(2120) != 0)
            return;   // no share for pictures
        QString path = parms.NAIYO();
        if (!path.startsWith(QLatin1Char('\\')))
            path.prepend(QLatin1Char('\\'));
        if (path.endsWith(QLatin1Char('\\')))
            path.chop(1);
        m_remoteName = QStringLiteral("\\\\") + server + path;
        PrfNetConnect(m_remoteName);
    } catch (const Platform::ComError&) {
        m_honbuFolder.clear();
        m_msg.MSGDSP(QStringLiteral("11035"), 0, QStringLiteral("CustSendC3.Class_Initialize"));
    }
}

long CustSendC3::PrfNetConnect(const QString& remoteName)
{
    const QString folder = Platform::Settings::ShareFolder(remoteName);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return -1;
    m_honbuFolder = withSlash(folder);
    return 0;
}

bool CustSendC3::IsPictureName(const QString& name)
{
    if (name.startsWith(QLatin1Char('\\')) || name.startsWith(QLatin1Char('/')))
        return false;   // from the root of the machine
    for (const QChar c : name)
        if (c == QLatin1Char(':') || c.category() == QChar::Other_Control)
            return false;   // a drive; a line break or other control
    for (const QString& part : QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/')))
        if (part == QLatin1String(".."))
            return false;
    return true;
}

long CustSendC3::FileSend(const QString& FileName)
{
    return copy(m_shopFolder, m_honbuFolder, FileName, "CustSendC3.FileSend");
}

long CustSendC3::FileRecv(const QString& FileName)
{
    return copy(m_honbuFolder, m_shopFolder, FileName, "CustSendC3.FileRecv");
}

// The copy's own message, as for any copy that fails; the reason goes to the
// log for support.
long CustSendC3::refuse(const QString& name, const char* why, const char* source)
{
    qWarning().noquote() << source << "picture" << shown(name) << "not copied:" << why;
    m_msg.MSGDSP(QStringLiteral("11035"), 0, QLatin1String(source));
    return 1;
}

long CustSendC3::copy(const QString& from, const QString& to, const QString& name, const char* source)
{
    auto fail = [&] {
        m_msg.MSGDSP(QStringLiteral("11035"), 0, QLatin1String(source));
        return -1L;
    };
    // The share must be there: one that is not mounted is a failure, never
    // a copy into some other folder. So is a shop without its picture folder.
    if (m_shopFolder.isEmpty() || m_honbuFolder.isEmpty() || !QFileInfo(m_honbuFolder).isDir())
        return fail();
    if (!IsPictureName(name))
        return refuse(name, "the name leads out of the picture folder", source);
    const QString rel = relativeFile(name);
    const QFileInfo src(from + rel);
    if (!src.exists())
        return 1;
    // The file itself, links followed, must lie in the picture folder: a
    // picture that is a link to some other file is not sent in its place.
    // A folder of the picture's name is no picture: none to copy.
    if (!inside(QFileInfo(from).canonicalFilePath(), src.canonicalFilePath()))
        return refuse(name, "the file is not a picture of the picture folder", source);
    if (!src.isFile())
        return 1;
    switch (makeFolders(to, rel)) {
    case Folders::Made:
        break;
    case Folders::Refused:
        return refuse(name, "its folder leads out of the picture folder", source);
    case Folders::Failed:
        return fail();
    }
    const QString target = to + rel;
    const QFileInfo there(target);
    // A picture there is never replaced; anything else of its name (a
    // folder, a link that leads nowhere) makes the copy fail.
    if (there.isFile())
        return 0;
    if (there.exists() || there.isSymLink())
        return fail();
    // Copied under a temporary name and then renamed, so that a copy cut
    // short never leaves a partial picture that a later run takes as there.
    const QString part = target + QStringLiteral(".part");
    QFile::remove(part);
    if (!QFile::copy(src.canonicalFilePath(), part) || !QFile::rename(part, target)) {
        QFile::remove(part);
        return fail();
    }
    return 0;
}

} // namespace CustSendLib
