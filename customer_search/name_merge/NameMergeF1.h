#pragma once
// NameMergeF1 "顧客名寄せ": the live customers registered twice (same kana
// name, and with "電話番号下４桁" ticked the same phone key), one numbered
// line each; the clerk types the line of the customer to merge away and
// the line of the customer to keep, and "01 統合" merges after a question.
// "03 一覧" lists, "12 終了" ends. The connection is the start's at the
// screen's first activation, and a new one at every later activation.

#include "FocusMoves.h"
#include "NameMergeRecords.h"
#include "Screen.h"

#include <functional>

class QCheckBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;

namespace Ado { class Connection; }
namespace SysCommon { class SysCommonC1; }

namespace NameMergeApp {

class CustomerMerge;

// The character code a key press types (8 Backspace, 13 Enter, 27 Escape);
// 0 for a key that types none.
int KeyAsciiOf(const QKeyEvent& k);
// The key filter of the line-number fields: a digit passes while the text
// has fewer bytes than limit (any number while all limit characters are
// selected), Backspace and Enter pass; anything else is refused with a
// beep and KeyAscii becomes 0.
bool puf_KeyPressNumeric(const QLineEdit* control, int& KeyAscii, int limit);

// One line of the list: line number, customer number, kana, kanji, sex,
// birth date, phone, cut and filled by Shift-JIS bytes.
QString ListLine(int lineNo, const QString& customerNo, const QString& kana, const QString& kanji, const QString& sex,
                 const QString& birth, const QString& tel);

class NameMergeF1 : public Platform::Screen {
    Q_OBJECT
public:
    // The messages are made by their name as the screen loads; messages
    // that cannot be made raise (Platform::ComError).
    NameMergeF1(Ado::Connection* cn, QWidget* parent = nullptr);
    ~NameMergeF1() override;
    // Tests: the merge used by "01 統合".
    CustomerMerge& merge() { return *m_merge; }
    // Tests: called with the number of each line of the list before it is
    // added; raising there fails the filling at that line.
    std::function<void(int line)> lineProbe;

    // Closes the list's rows and the merge's work rows where they are open.
    void subRSClearAll();
    // Closes the merge's work rows where they are open.
    void subRSClear02();

protected:
    void keyClick(int key) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    // Back from another window of the program: the connection is opened
    // again; one that cannot be opened closes the screen.
    void activatedAgain() override;

private:
    // Opens a new connection by the settings in place of the one before;
    // false after 11004 ("NameMerge.funcDBConnect").
    bool funcDBConnect();
    bool funcGetDList();
    void subSetList();
    void prs_Ichiran();
    void prs_KeyEnabled();
    void prs_Tougou();
    bool numberCheck(QLineEdit* field, QLineEdit* other, bool report);
    void leaveNumber(QLineEdit* field);

    // The connection of the screen: the start's, then the one its last
    // activation opened (owned).
    Ado::Connection* m_cn;
    std::unique_ptr<Ado::Connection> m_opened;
    // "SysCommon.SysCommonC1": every message and error box of the screen.
    std::shared_ptr<SysCommon::SysCommonC1> m_message;
    std::unique_ptr<CustomerMerge> m_merge;
    Records::Rows m_list;   // the duplicate list read, until it is listed
    QListWidget* LST_DList;
    // Hidden: the unique key of the customer of each line of LST_DList;
    // its count is the list's row count.
    QListWidget* LST_DUnq;
    QCheckBox* CHK_Tel;
    QLineEdit* TXT_FromNo;
    QLineEdit* TXT_ToNo;
    // A box over a line number (its check's 10002) is no leaving it.
    Platform::FocusDetour m_fromDetour, m_toDetour;
    QLabel* uTXT_Tenpo;
};

// The screen of the started program. A screen that cannot load (messages
// that cannot be made) is named in the system's error box titled
// "NameMergeF1:Form_Load Event", and there is no screen.
std::unique_ptr<NameMergeF1> MakeScreen(Ado::Connection* cn);

} // namespace NameMergeApp
