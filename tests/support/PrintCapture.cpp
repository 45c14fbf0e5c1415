#include "PrintCapture.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace ShopTest {

namespace {

QString RunTool(const QString& tool, const QStringList& args)
{
    QProcess p;
    p.start(QStandardPaths::findExecutable(tool), args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

PrintCapture::PrintCapture()
{
    m_old = Platform::Reports::SetPrintHook([this](const QList<Platform::Reports::Page>& pages,
                                                   const Platform::Reports::PrinterSetup& s) {
        jobs << pages;
        setups << s;
        return true;
    });
}

PrintCapture::~PrintCapture() { Platform::Reports::SetPrintHook(m_old); }

QString PrintCapture::text(int i) const
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("job.pdf"));
    if (!Platform::Reports::WritePdf(jobs.at(i), pdf)) return {};
    return RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

QString PrintCapture::barcode(int i) const
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("page.png"));
    Platform::Reports::RenderImage(jobs.at(i).first(), 300).save(png);
    return RunTool(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), QStringLiteral("--raw"), png}).trimmed();
}

QString PrintCapture::Squeeze(QString s)
{
    return s.remove(QRegularExpression(QStringLiteral("[ \\t\\n\\r　]")));
}

} // namespace ShopTest
