#pragma once
// The value dialogs of the definition screen, one per attribute kind. Each
// is opened over the hidden definition screen for one item, shows what the
// condition table holds for it, and stores it back with key 01; key 12 and
// the window's close put the item back as it was when the dialog opened.

#include "CondDefC1.h"
#include "CondDefH1.h"

#include "Screen.h"

#include <QLineEdit>
#include <QList>
#include <QPointer>

#include <functional>

class QComboBox;
class QFrame;
class QLabel;

namespace InputFieldCtl {
class InputFieldU1;
class InputFieldU2;
class InputFieldU4;
}

namespace CondPickApp {

class CondDefDialog : public Platform::Screen {
    Q_OBJECT

public:
    CondDefDialog(const QString& name, CondDefH1& shared, QWidget* parent = nullptr);
    // Takes the copy of the item, then fills the dialog from the table.
    void Open(int item);

signals:
    // The dialog closed, whichever way.
    void Unload();

protected:
    // Puts the controls as the dialog's design has them, before each fill:
    // a dialog opened again shows nothing an earlier visit left.
    virtual void Design() {}
    virtual void Fill(int item) = 0;
    virtual void KeySet() = 0;
    virtual void KeyClear() = 0;
    virtual void KeyOther(int) {}
    // A key in one of the fields; true swallows it.
    virtual bool FieldKey(QWidget*, QKeyEvent*) { return false; }
    virtual QWidget* FirstField() const { return nullptr; }

    void keyClick(int key) override;
    // Key 12: the dialog closes and puts the item back as it was opened.
    virtual void prs_KeyCancel() { Cancel(); }
    // A plain box of the panel taking the focus selects its whole text.
    virtual void SelectOnFocus(QLineEdit* box);
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void gotFocus(QWidget* field) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Closes after a store; restore puts the item back as it was opened.
    void Done(bool restore = false);
    // Between Open and the close.
    bool isOpen() const { return m_open; }
    // Closes and puts the item back as it was when the dialog opened.
    void Cancel();
    // The focus goes back to a field once the current event is over.
    void FocusLater(QWidget* field);
    // After a failed field check: the definition screen's chosen line of
    // the item picked again, current and highlighted.
    void prs_ChoiceReselect(qint16 item);
    // The fields in the order of Enter and of Tab.
    void setFieldOrder(const QList<QWidget*>& fields);
    // Watches the keys of the fields.
    void watch(const QList<QWidget*>& fields);
    // Text that reaches a box other than by typing (a paste, a drop, an
    // input-method commit) goes through the box's key filter as typed
    // keys, a paste whole or not at all; with pastes false the box takes no
    // paste, and a commit still goes in as typed.
    static void gate(QLineEdit* box, bool pastes = true);
    // A key that would change a plain box's text by a control character:
    // Ctrl or Alt with a key that does more than move the caret (cut,
    // undo, the word and line deletions), and the edit keys past F12. The
    // boxes' key filters take no control character but Tab, Backspace and
    // Enter.
    static bool ControlKey(const QKeyEvent* e);

    QLabel* label(const QString& name, const QString& text, int left, int top, int width, int height);
    QLineEdit* box(const QString& name, int left, int top, int width, int height);

    CondDefC1& t() { return *h.table; }
    int item() const { return h.puin_CondNo; }

    CondDefH1& h;
    QFrame* m_panel;

private:
    CondDefC1::Backup m_backup;
    bool m_open = false;
};

// Kind 1: a date range and ranges of years, months and days.
class CondDefF2 : public CondDefDialog {
    Q_OBJECT
public:
    explicit CondDefF2(CondDefH1& shared, QWidget* parent = nullptr);
protected:
    void Fill(int item) override;
    void KeySet() override;
    void KeyClear() override;
    bool FieldKey(QWidget* f, QKeyEvent* e) override;
    void lostFocus(QWidget* f) override;
    void SelectOnFocus(QLineEdit* box) override;
    QWidget* FirstField() const override { return m_date[0]; }
private:
    bool DateCheck(QLineEdit* box);
    void DateStore(QLineEdit* box);
    bool InputCheck();
    void AllStore();
    QLineEdit* m_date[2];
    QLineEdit *m_year[2], *m_month[2], *m_day[2];
};

// Kind 2: birth dates in eras, era years, birthdays, months, days and ages.
class CondDefF3 : public CondDefDialog {
    Q_OBJECT
public:
    explicit CondDefF3(CondDefH1& shared, QWidget* parent = nullptr);
    InputFieldCtl::InputFieldU4* DateField(int i) const { return m_birth[i]; }
protected:
    void Design() override;
    void Fill(int item) override;
    void KeySet() override;
    void KeyClear() override;
    bool FieldKey(QWidget* f, QKeyEvent* e) override;
    void lostFocus(QWidget* f) override;
    QWidget* FirstField() const override;
private:
    bool BirthDateCheck(InputFieldCtl::InputFieldU4* f);
    bool GengoYearCheck(int side, bool store) const;
    bool MonthDayCheck(int side, bool store) const;
    QString GengoYearDate(int side) const;
    bool InputCheck();
    void AllStore();
    InputFieldCtl::InputFieldU4* m_birth[2];
    QComboBox* m_era[2];
    QLineEdit *m_eraYear[2], *m_mdMonth[2], *m_mdDay[2], *m_month[2], *m_day[2], *m_age[2];
};

// Kind 3: one flag from a list.
class CondDefF4 : public CondDefDialog {
    Q_OBJECT
public:
    explicit CondDefF4(CondDefH1& shared, QWidget* parent = nullptr);
protected:
    void Fill(int item) override;
    void KeySet() override;
    void KeyClear() override;
private:
    QComboBox* m_list;
};

// The sixteen like fields of kinds 4 to 7, 10 and 13: eight rows of two,
// ranges in rows 1 to 3, single values in rows 4 to 8.
class CondDefSixteen : public CondDefDialog {
    Q_OBJECT
public:
    using CondDefDialog::CondDefDialog;
protected:
    // Places field k (1..16) and the row labels.
    void layRows(const QString& rowLabel, const QList<QWidget*>& fields, int fieldWidth, int gap);
    int slotOf(QWidget* f) const;
    QList<QWidget*> m_fields;   // index 0 = slot 1
    QWidget* FirstField() const override { return m_fields.value(0); }
    bool RangeCheck(const std::function<double(int)>& value);
    QString fieldText(int slot) const;
};

// Kind 4: numbers and codes, stored as each field is left.
class CondDefF5 : public CondDefSixteen {
    Q_OBJECT
public:
    explicit CondDefF5(CondDefH1& shared, QWidget* parent = nullptr);
protected:
    void Fill(int item) override;
    void KeySet() override;
    void KeyClear() override;
    void prs_KeyCancel() override;
    void lostFocus(QWidget* f) override;
private:
    void NumFormat(InputFieldCtl::InputFieldU2* f);
    void FieldStore(InputFieldCtl::InputFieldU2* f);
    QList<InputFieldCtl::InputFieldU2*> m_num;
};

// Kind 5: decimal values under the item's bounds.
class CondDefF6 : public CondDefSixteen {
    Q_OBJECT
public:
    explicit CondDefF6(CondDefH1& shared, QWidget* parent = nullptr);
protected:
    void Fill(int item) override;
    void KeySet() override;
    void KeyClear() override;
    bool FieldKey(QWidget* f, QKeyEvent* e) override;
    void lostFocus(QWidget* f) override;
    void SelectOnFocus(QLineEdit* box) override;
private:
    bool inRange(const QString& text) const;
    void FieldCheck(QLineEdit* f);
    void SetCond(int slot, const QString& text);
    QList<QLineEdit*> m_box;
};

// Kind 6: codes with their names from the masters.
class CondDefF7 : public CondDefSixteen {
    Q_OBJECT
public:
    explicit CondDefF7(CondDefH1& shared, QWidget* parent = nullptr);
protected:
    void Design() override;
    void Fill(int item) override;
    void KeySet() override;
    void KeyClear() override;
    void KeyOther(int key) override;
    void prs_KeyCancel() override;
    void gotFocus(QWidget* f) override;
    void lostFocus(QWidget* f) override;
private:
    bool CodeName(const QString& code, QString* name);
    bool FieldCheck(InputFieldCtl::InputFieldU2* f);
    QList<InputFieldCtl::InputFieldU2*> m_code;
    QList<QLabel*> m_name;
    bool m_checking = false;
};

// Kind 7: amounts.
class CondDefF8 : public CondDefSixteen {
    Q_OBJECT
public:
    explicit CondDefF8(CondDefH1& shared, QWidget* parent = nullptr);
protected:
    void Fill(int item) override;
    void KeySet() override;
    void KeyClear() override;
private:
    QList<InputFieldCtl::InputFieldU2*> m_amt;
};

// Kind 9: a range of fiscal years, each an era and a year of it, stored as
// western years as each side is left.
class CondDefF10 : public CondDefDialog {
    Q_OBJECT
public:
    explicit CondDefF10(CondDefH1& shared, QWidget* parent = nullptr);
protected:
    void Fill(int item) override;
    void KeySet() override;
    void KeyClear() override;
    bool FieldKey(QWidget* f, QKeyEvent* e) override;
    void lostFocus(QWidget* f) override;
    void prs_KeyCancel() override;
    QWidget* FirstField() const override;
private:
    int sideOf(QWidget* f) const;
    bool FieldCheck(int side);
    void FieldStore(int side);
    QComboBox* m_era[2];
    InputFieldCtl::InputFieldU2* m_year[2];
};

// Kind 10: "0" or "1" for each code of the item's code list.
class CondDefF11 : public CondDefSixteen {
    Q_OBJECT
public:
    explicit CondDefF11(CondDefH1& shared, QWidget* parent = nullptr);
protected:
    void Fill(int item) override;
    void KeySet() override;
    void KeyClear() override;
    void showEvent(QShowEvent* event) override;
private:
    QList<InputFieldCtl::InputFieldU2*> m_flag;
    QList<QLabel*> m_name;
};

// Item 460: the voucher state of each entry of the event list.
class CondDefF12 : public CondDefDialog {
    Q_OBJECT
public:
    explicit CondDefF12(CondDefH1& shared, QWidget* parent = nullptr);
protected:
    void Design() override;
    void Fill(int item) override;
    void KeySet() override;
    void KeyClear() override;
    bool FieldKey(QWidget* f, QKeyEvent* e) override;
private:
    QList<QComboBox*> m_state;
    QList<QLabel*> m_name;
};

// Kind 13: text ranges and patterns.
class CondDefF13 : public CondDefSixteen {
    Q_OBJECT
public:
    explicit CondDefF13(CondDefH1& shared, QWidget* parent = nullptr);
protected:
    void Fill(int item) override;
    void KeySet() override;
    void KeyClear() override;
private:
    bool InputCheck(QWidget** errControl);
    QList<InputFieldCtl::InputFieldU1*> m_text;
};

} // namespace CondPickApp
