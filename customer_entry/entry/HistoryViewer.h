#pragma once
// The frame of the read-only history viewers of the customer screens: one
// customer's examinations of one prescription purpose (two rows each, the
// right eye then the left eye) or the customer's purchase lines, read
// straight from the database on the viewer's own connection into one grid
// whose rows alternate white and cream by examination or by sales group.
// Keys 3 to 6 choose the purpose, key 9 the sales, key 2 prints a hard copy
// of the window and key 12 returns to the opener. A viewer writes nothing.
//
// The connection is opened by the first load and kept for the life of the
// window; a connection that could not be opened is not kept, so that the
// next load tries afresh.

#include "Keys.h"
#include "CustEntryH1.h"
#include "Screen.h"
#include "ViewerRecords.h"

#include <QColor>
#include <QStringList>

#include <memory>
#include <vector>

class QEventLoop;
class QFrame;
class QLabel;

namespace Ado { class Connection; class Field; }
namespace Platform { class FlexGrid; }

namespace CustEntryLib {

class HistoryViewer : public Platform::Screen {
    Q_OBJECT
public:
    ~HistoryViewer() override;

    // Loads the window and shows it modally; returns when key 12 hid it or
    // the window was closed.
    void ShowModal();
    // Loads the window (once) and shows it without waiting.
    void Open();

    // The view shown: 0 to 3 a prescription purpose, 6 the sales.
    qint16 shownKind() const { return m_kind; }
    // Records of the view shown.
    qint32 recordCount() const { return m_count; }

    // The cream of the second band.
    static QColor cream() { return QColor(250, 240, 192); }

    // A heading label over the grid: its name, then left, width and caption
    // in the examination view and in the sales view (an empty caption hides
    // the label in that view).
    struct Heading {
        QString name;
        int examLeft, examWidth;
        QString examCaption;
        int salesLeft, salesWidth;
        QString salesCaption;
        int top = 1950;
    };
    // A prescription value cell: the grid column, the right-eye and the
    // left-eye column of the prescription line, and the format kind (0 the
    // prism direction).
    struct ValueCell {
        int col;
        QString right, left;
        int kind;
    };
    // What one viewer shows and where.
    struct Design {
        int height = 10695;
        int cols = 17;
        int codeList = 43;
        QString examTitle;                 // processing title of an examination view
        int gridTop = 2280;
        int examGridLeft = 1080;
        int examGridWidth = 12860;
        std::vector<Heading> headings;
        std::vector<int> examLines, salesLines;   // separator lines, left edges
        int lineTop = 2280;
        // The examination tables: prescription lines and examinations, and
        // their column prefix ("GLS", "CNT").
        QString detailTable, examTable, prefix;
        // The line filter: a line with none of these values is not listed;
        // the columns of directions count when not 0.
        QStringList filterColumns;
        QStringList directionColumns;
        std::vector<ValueCell> cells;
        // The column centred in every written row, or -1.
        int centredCol = -1;
        // Each load places the headings of its view first, before it
        // connects; else the examination load leaves them to the keys and
        // the opening, and the sales load places them once connected.
        bool loadsPlaceFirst = true;
    };


signals:
    // The window was hidden or closed.
    void hidden();

protected:
    HistoryViewer(const QString& name, CustEntryH1& module, Design design);

    // The value of a number in a format kind of the viewer; empty for a kind
    // it does not know.
    virtual QString prfn_DosuFormat(int kind, const QString& number) const = 0;
    // Keys 3 to 6 offer the purposes of the code list.
    virtual bool purposeKeys() const { return true; }
    // The processing title of the sales view.
    virtual QString salesTitle() const = 0;
    // The sales kind the sales view lists.
    virtual int salesKind() const = 0;
    // A sales group ends with its date, or also with its history number.
    virtual bool groupByHistory() const { return false; }
    // The text of the goods class of a sales line (column 10).
    virtual QString classText(const Ado::Field& cls) const;
    // The kanji name line.
    virtual QString kanjiCaption(const QString& name) const;
    // Places the opening view's layout before the first load.
    virtual void openingLayout();

    void prsb_FuncKeySet();
    int prsb_DBConnect();
    void prsb_TitleSet();
    void prsb_Rereki();
    void prsb_UriageRereki();

    // Places the headings, the grid's left edge and the separator lines.
    void placeLayout(bool exam, int gridLeft, const std::vector<int>& lines);

    void keyClick(int key) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    CustEntryH1& m;
    const Design d;
    QString m_storeCode, m_kanaMei, m_customMei;
    Common::CustomerKey m_uniqueKey;
    qint16 m_kind = 0;

    QLabel* lbl_KanaMei = nullptr;
    QLabel* lbl_KanjiMei = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* lbl_KenganSyu = nullptr;
    std::vector<QLabel*> m_headings;
    Platform::FlexGrid* MSFlexGrid1 = nullptr;
    std::vector<QFrame*> pic_L;

private:
    void formLoad();
    void runLoad();
    void labelsOfView();
    // Steps common to both loads after the count: false when there is
    // nothing to list.
    bool prepareGrid(qint32 count, bool exam);
    void finishGrid();
    void paintRow(int row, const QColor& band);
    int examWidth(int col) const;
    CustEntryRecords::ExamView examView() const;
    QString examDate(const QVariant& historyNo);

    std::unique_ptr<Ado::Connection> m_cn;
    qint32 m_count = 0;
    bool m_loaded = false;
    QEventLoop* m_loop = nullptr;
};

} // namespace CustEntryLib
