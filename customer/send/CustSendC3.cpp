#include "CustSendC3.h"

#include "Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace CustSendLib {

namespace {

QString withSlash(QString folder)
{
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString productRoot()
{
    const QString set = Platform::Settings::Common(QStringLiteral("ProductRoot"));
    if (!set.isEmpty())
        return set;
    const QString app = QCoreApplication::applicationDirPath();
    const qsizetype at = app.indexOf(QLatin1String("Mizar"), 0, Qt::CaseInsensitive);
    return at < 0 ? QString() : app.left(at + 5);
}

const QRegularExpression& pictureName()
{
    static const QRegularExpression re(QStringLiteral(R"(^(?:([0-9]{6})[\\/])?([0-9]{1,18}_[0-9]{3})$)"));
    return re;
}

// The path below a picture folder, with '/' between the month folder and
// the file: "202401/1234_001.JPG".
QString relativeFile(const QString& name)
{
    const auto m = pictureName().match(name);
    return (m.captured(1).isEmpty() ? QString() : m.captured(1) + QLatin1Char('/')) + m.captured(2) +
           QStringLiteral(".JPG");
}

bool inside(const QString& folder, const QString& path)
{
    const QString root = QFileInfo(folder).canonicalFilePath();
    const QString dir = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
    return !root.isEmpty() && (dir == root || dir.startsWith(root + QLatin1Char('/')));
}

} // namespace

CustSendC3::CustSendC3()
{
    const QString root = productRoot();
    if (!root.isEmpty())
        m_shopFolder = withSlash(root) + QStringLiteral("Dat/JPG/");
    m_honbuFolder = withSlash(Platform::Settings::Common(QStringLiteral("JPGShare")));
}

bool CustSendC3::IsPictureName(const QString& name)
{
    return pictureName().match(name).hasMatch();
}

long CustSendC3::FileSend(const QString& FileName)
{
    return copy(m_shopFolder, m_honbuFolder, FileName, "CustSendC3.FileSend");
}

long CustSendC3::FileRecv(const QString& FileName)
{
    return copy(m_honbuFolder, m_shopFolder, FileName, "CustSendC3.FileRecv");
}

long CustSendC3::copy(const QString& from, const QString& to, const QString& name, const char* source)
{
    auto fail = [&] {
        m_msg.MSGDSP(QStringLiteral("11035"), 0, QLatin1String(source));
        return -1L;
    };
    // The share must be there: one that is not mounted is a failure, never
    // a copy into some other folder. The shop's folder is made when missing.
    if (m_shopFolder.isEmpty() || m_honbuFolder.isEmpty() || !QFileInfo(m_honbuFolder).isDir())
        return fail();
    if (!IsPictureName(name))
        return fail();
    const QString rel = relativeFile(name);
    const QString src = from + rel;
    if (!QFileInfo::exists(src))
        return 1;
    const QString target = to + rel;
    const QString targetDir = QFileInfo(target).absolutePath();
    if (!QFileInfo(targetDir).isDir() && !QDir().mkpath(targetDir))
        return fail();
    if (!QFileInfo(to).isDir())
        return fail();
    if (!inside(from, src) || !inside(to, target))
        return fail();
    if (QFileInfo::exists(target))
        return 0;
    // Copied under a temporary name and then renamed, so that a copy cut
    // short never leaves a partial picture that a later run takes as there.
    const QString part = target + QStringLiteral(".part");
    QFile::remove(part);
    if (!QFile::copy(src, part) || !QFile::rename(part, target)) {
        QFile::remove(part);
        return fail();
    }
    return 0;
}

} // namespace CustSendLib
