#pragma once

// The list of the customers that matched a search ("該当者一覧"). The grid
// is sized to the count and filled lazily: the first 21 rows at once, then
// the 21 rows from the top row whenever the view scrolls. The list holds
// the customers' keys in the list's order (read once per search, small);
// the rows of a page are read by their keys in one statement, so a jump to
// any place of the list costs one read of at most 21 rows.
// Keys: 1 warranty card, 2 chart, 3 sales table (each after the print
// options), 5 registration for reference, 6 for a revisit, 7 the family
// list, 12 closes the list.

#include "Keys.h"
#include "ListPrintH2.h"
#include "MousePointer.h"
#include "Screen.h"

#include "Ado.h"

#include <QHash>
#include <QList>
#include <QVariant>
#include <QVector>

#include <memory>
#include <optional>

namespace Platform { class FlexGrid; }

namespace ListPrintApp {

class ListPrintF2 : public Platform::Screen {
    Q_OBJECT
public:
    explicit ListPrintF2(ListPrintH2& module, QWidget* parent = nullptr);
    ~ListPrintF2() override;

    // The connection the list reads on instead of the program's (none:
    // the program's).
    void Server_Connection(Ado::Connection* cn) { prcn_Server = cn; }
    // Builds the grid for the current search: 0 filled, -1 it could not be.
    long SetGridData();
    // Unloads the list (key 12): the result set closed, Unload raised.
    void FormUnload();
    bool Loaded() const { return m_loaded; }
    // Records read from the result set so far (tests, benchmark).
    long RecordsRead() const { return long(m_rows.size()); }
    Platform::FlexGrid* grid() const { return grdGaitou; }

signals:
    void Unload(int& returnValue);

protected:
    void keyClick(int key) override;
    void closeEvent(QCloseEvent* event) override;

private:
    using Row = QVector<QVariant>;
    void formLoad();
    void prs_GridInit();
    long prf_GridFill();
    long prf_SetRows(long n);
    void openRecords();
    // Reads the records from..to (from 1) not read yet, in one statement.
    void readRecords(long from, long to);
    // The record of that number (from 1), read with its page when needed;
    // null past the end.
    const Row* record(long number);
    void fillRow(int r, const Row& rec);
    void scrollFill();
    void selectRow(int row);
    void prf_CustOpen(int syoriKbn);
    void registrationEnded(int retValue);
    void prf_FamilyList();
    void printKey(int key);
    long prf_PrintOption(int key, long& mode, bool& buyDate, bool& dosu);
    // `busy`, when given, is the hourglass of the print key: it ends
    // before a failure's box.
    long print(int key, long mode, bool buyDate, bool dosu, std::optional<Platform::Hourglass>* busy = nullptr);

    Ado::Connection& connection() const { return prcn_Server ? *prcn_Server : *m.cn; }

    ListPrintH2& m;
    Ado::Connection* prcn_Server = nullptr;
    Platform::FlexGrid* grdGaitou = nullptr;
    bool m_open = false;
    QVector<Common::CustomerKey> m_keys;   // the list's customers in order
    QHash<long, Row> m_rows;     // records read, by number
    bool m_busy = false;
    bool m_loaded = false;
    std::unique_ptr<RegistrationLink> m_entry;
    std::shared_ptr<Outside::FeldsparC1> m_family;
};

// The search class: the conditions go in, Show counts the matches and opens
// the list; ShowEnd follows every closing of the list.
class ListPrintC1 : public QObject {
    Q_OBJECT
public:
    explicit ListPrintC1(ListPrintH2& module);
    ~ListPrintC1() override;

    long ShowRetValue() const { return m_showRetValue; }
    void setConditions(const SearchConditions& c);
    void Show();
    ListPrintF2* list() const { return m_list.get(); }

signals:
    void ShowEnd(int returnValue);

private:
    QString prf_Search();
    void prs_ShowList();

    ListPrintH2& m;
    long m_showRetValue = 0;
    std::unique_ptr<ListPrintF2> m_list;
};

} // namespace ListPrintApp
