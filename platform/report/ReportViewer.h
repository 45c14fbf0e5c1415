#pragma once
// The modal preview of a report: the pages as they print, a toolbar with
// the print tool, page moves and zoom, then the report's own tools; keys go
// to the report's KeyDown (F12 and the like) and tools to its ToolbarClick.
// Tools are found by objectName "tool" + their caption without "&" and
// "...", so tests can press them ("tool印刷(P)", "tool終了(C)").

#include <QDialog>

class QLabel;
class QScrollArea;
class QToolBar;

namespace Platform::Reports {

class Report;

class ReportViewer : public QDialog {
    Q_OBJECT
public:
    explicit ReportViewer(Report& report, QWidget* parent = nullptr);
    ~ReportViewer() override;

    int CurrentPage() const { return m_page; }
    void setCurrentPage(int index);
    int Zoom() const { return m_zoom; }
    void setZoom(int zoom);
    // Presses a tool by its caption; false when there is none.
    bool PressTool(const QString& caption);
    static QString ToolName(const QString& caption);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void toolClicked(const QString& caption);
    void refresh();

    Report& m_report;
    QToolBar* m_toolbar = nullptr;
    QScrollArea* m_scroll = nullptr;
    QLabel* m_pageView = nullptr;
    QLabel* m_pageLabel = nullptr;
    int m_page = 0;
    int m_zoom = 100;
    int m_revision = -1;
};

} // namespace Platform::Reports
