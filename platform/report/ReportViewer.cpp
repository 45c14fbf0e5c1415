/*
 * Shows a report's pages one at a time in a modal dialog. Report::Show runs the report if it has
 * not run, then blocks until the dialog closes. Toolbar clicks, PressTool and marked keys trigger
 * the same actions, which end in toolClicked. Page moves and zoom changes end in refresh, which
 * draws the current page again from the page index and zoom.
 */
#include "ReportViewer.h"

#include "KeyCodes.h"
#include "Report.h"
#include "WindowPlace.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace Platform::Reports {

namespace {

const QString kPrevPage = QStringLiteral("前頁");
const QString kNextPage = QStringLiteral("次頁");
const QString kZoomIn = QStringLiteral("拡大");
const QString kZoomOut = QStringLiteral("縮小");

} // namespace

QString ReportViewer::ToolName(const QString& caption)
{
    QString n = caption;
    n.remove(QLatin1Char('&'));
    n.remove(QStringLiteral("..."));
    return QStringLiteral("tool") + n;
}

ReportViewer::ReportViewer(Report& report, QWidget* parent) : QDialog(parent), m_report(report)
{
    setObjectName(QStringLiteral("ReportViewer"));
    setModal(true);
    setWindowTitle(report.Caption.isEmpty() ? report.Name : report.Caption);
    resize(1000, 720);
    if (report.ViewerGeometry.isValid()) setGeometry(report.ViewerGeometry);
    // Set directly, not through setZoom, because refresh needs widgets that are created further
    // down.
    m_zoom = report.Zoom;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("Toolbar"));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QStringList tools{Report::PrintToolCaption(), kPrevPage, kNextPage, kZoomIn, kZoomOut};
    tools += report.Tools;
    for (const QString& caption : tools) {
        QAction* a = m_toolbar->addAction(caption);
        a->setObjectName(ToolName(caption) + QStringLiteral("Action"));
        if (auto* b = qobject_cast<QToolButton*>(m_toolbar->widgetForAction(a))) {
            b->setObjectName(ToolName(caption));
            // Without focus on the buttons, keys keep reaching the dialog's keyPressEvent.
            b->setFocusPolicy(Qt::NoFocus);
        }
        connect(a, &QAction::triggered, this, [this, caption] { toolClicked(caption); });
    }
    m_pageLabel = new QLabel(m_toolbar);
    m_pageLabel->setObjectName(QStringLiteral("PageLabel"));
    m_toolbar->addWidget(m_pageLabel);
    layout->addWidget(m_toolbar);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("PageArea"));
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_pageView = new QLabel;
    m_pageView->setObjectName(QStringLiteral("PageView"));
    m_scroll->setWidget(m_pageView);
    layout->addWidget(m_scroll, 1);

    m_report.setViewer(this);
}

ReportViewer::~ReportViewer()
{
    if (m_report.Viewer() == this) m_report.setViewer(nullptr);
}

void ReportViewer::setCurrentPage(int index)
{
    // The inner max keeps the range valid for a report without pages: a count of 0 gives 0 to 0,
    // not 0 to -1.
    m_page = qBound(0, index, std::max(0, m_report.pages().Count() - 1));
    refresh();
}

void ReportViewer::setZoom(int zoom)
{
    m_zoom = zoom;
    refresh();
}

bool ReportViewer::PressTool(const QString& caption)
{
    // The match is exact, marks included: "終了(&C)" is found, "終了(C)" is not.
    for (QAction* a : m_toolbar->actions())
        if (a->text() == caption) {
            a->trigger();
            return true;
        }
    return false;
}

void ReportViewer::toolClicked(const QString& caption)
{
    if (caption == Report::PrintToolCaption()) {
        m_report.PrintReport(true);
    } else if (caption == kPrevPage) {
        setCurrentPage(m_page - 1);
    } else if (caption == kNextPage) {
        setCurrentPage(m_page + 1);
    } else if (caption == kZoomIn || caption == kZoomOut) {
        // A negative zoom is a fit mode, so stepping starts from 100: zooming in from -1 gives
        // 125. Steps stop at 25 and 400.
        int z = m_zoom;
        if (z < 0) z = 100;
        setZoom(caption == kZoomIn ? std::min(400, z + 25) : std::max(25, z - 25));
    }
    // The report hears of the built-in tools too, after their own action is done.
    m_report.ToolbarClick(caption);
}

void ReportViewer::keyPressEvent(QKeyEvent* event)
{
    // A tool answers the key its caption marks ("終了(&C)": Alt+C), as a
    // button does; a tool button shows its caption without the mark.
    const QKeyCombination pressed = event->keyCombination();
    for (QAction* a : m_toolbar->actions())
        if (!a->text().isEmpty() && QKeySequence::mnemonic(a->text()) == QKeySequence(pressed)) {
            a->trigger();
            return;
        }
    int code = VirtualKeyOf(event);
    // KeyDown takes the code by reference, so the report can change it; the tests below use the
    // changed value, and a code set to 0 turns no page.
    m_report.KeyDown(code, ShiftStateOf(event));
    if (code == vkPrior) setCurrentPage(m_page - 1);
    else if (code == vkNext) setCurrentPage(m_page + 1);
    else if (code == vkEscape) return;  // the report decides how its preview closes
    else QDialog::keyPressEvent(event);
}

void ReportViewer::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Only the fit modes depend on the size of the viewport.
    if (m_zoom < 0) refresh();
}

void ReportViewer::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A preview the report gives no place (the window it covers) opens over
    // the window it belongs to.
    if (!event->spontaneous() && !m_report.ViewerGeometry.isValid())
        CentreOver(this, OwnerOf(this));
    refresh();
}

void ReportViewer::refresh()
{
    const Pages& pages = m_report.pages();
    m_revision = pages.Revision();
    if (pages.Count() == 0) {
        m_pageView->clear();
        m_pageLabel->setText(QStringLiteral(" 0 / 0 "));
        return;
    }
    // The report may have fewer pages now than when the index was set.
    m_page = qBound(0, m_page, pages.Count() - 1);
    const Page& page = pages[m_page];
    // 100 percent is 96 dpi, so a zoom of 150 draws at 144.
    double dpi = 96.0 * m_zoom / 100.0;
    // Page sizes are in twips, 1440 to the inch. Zoom -1 fits the whole page and -2 its width: a
    // page 14400 twips wide in 1000 pixels of room gives 100 dpi.
    const QSize room = m_scroll->viewport()->size() - QSize(8, 8);
    if (m_zoom == -1)
        dpi = 1440.0 * std::min(room.width() / page.Size.width(), room.height() / page.Size.height());
    else if (m_zoom == -2)
        dpi = 1440.0 * room.width() / page.Size.width();
    // A tiny viewport can make the room negative, and the floor keeps the resolution positive.
    dpi = std::max(dpi, 10.0);
    m_pageView->setPixmap(QPixmap::fromImage(RenderImage(page, dpi)));
    // The scroll area does not size its widget itself, so the label must follow the picture.
    m_pageView->resize(m_pageView->pixmap().size());
    m_pageLabel->setText(QStringLiteral(" %1 / %2 ").arg(m_page + 1).arg(pages.Count()));
}

bool Report::Show(QWidget* parent)
{
    if (!m_hasRun) Run();
    if (m_unloaded) return false;
    // Cleared so that a status left by an earlier print does not make this preview return true.
    Printer.Status = 0;
    ReportViewer viewer(*this, parent);
    viewer.exec();
    m_viewer = nullptr;
    return Printer.Status != 0;
}

} // namespace Platform::Reports
