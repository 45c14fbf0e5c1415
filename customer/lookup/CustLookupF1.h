#pragma once
// The duplicate-name list window "顧客重複一覧": one fixed-width line per
// live customer of the searched name. Enter (or a double-click) on a line
// picks that customer; Escape closes the window, meaning a new customer.

#include <QDialog>
#include <QString>

class QLabel;
class QListWidget;

namespace Ado { class Connection; }

namespace CustLookupLib {

class CustLookupF1 : public QDialog {
    Q_OBJECT
public:
    explicit CustLookupF1(QWidget* parent = nullptr);
    ~CustLookupF1() override;

    // The connection the search runs on (not owned).
    void setADOConnect(Ado::Connection* connection);
    Ado::Connection* ADOConnect() const;

    // Empties the pick state (result 1) and lists the customers of the
    // searched name. Answers the number of lines listed.
    int Load();

    // Every run of CompChar in OrgStr collapsed to one.
    static QString StrCompress_2(const QString& OrgStr, const QString& CompChar);

    // The search statement for the names, as sent.
    static QString SearchStatement(const QString& kanaMei, const QString& customMei, bool atShop);

    // One list line from its values.
    static QString ListLine(const QString& customerNo, const QString& kana, int sex,
                            const QString& homeTel, const QString& storeNm, const QString& uniqueKey);

    QListWidget* list() const { return lst_Daburi; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // It stands centred over the window the clerk works in.
    void showEvent(QShowEvent* event) override;

private:
    void prs_SRCH();
    void prs_SetResult();

    Ado::Connection* m_connection = nullptr;
    QLabel* xLabel1[6] = {};
    QListWidget* lst_Daburi = nullptr;
    QLabel* lbl_MSG2 = nullptr;
};

} // namespace CustLookupLib
