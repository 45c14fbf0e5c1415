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

QString PrintCapture::text(int i) const { return Text(jobs.at(i)); }

QString PrintCapture::barcode(int i) const { return Barcodes(jobs.at(i).first()).join(QLatin1Char('\n')); }

QString PrintCapture::Text(const QList<Platform::Reports::Page>& pages)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("job.pdf"));
    if (!Platform::Reports::WritePdf(pages, pdf)) return {};
    return RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

QStringList PrintCapture::Barcodes(const Platform::Reports::Page& page)
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("page.png"));
    Platform::Reports::RenderImage(page, 300).save(png);
    return RunTool(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), QStringLiteral("--raw"), png})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString PrintCapture::Squeeze(QString s)
{
    return s.remove(QRegularExpression(QStringLiteral("[ \\t\\n\\r　]")));
}

} // namespace ShopTest
