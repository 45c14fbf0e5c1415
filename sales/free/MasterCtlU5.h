#pragma once
// The code field of a slip control: a numeric code box bound to one code
// list of the item definitions (list number = the item number) and the
// code's name beside it. It checks a code and offers the list for a choice;
// the control that places it decides what Enter, Tab and the characters do
// (KeyDown and KeyPress are raised first; a key code or character set to 0
// is swallowed), and shows its own messages.

#include <QWidget>

class QLabel;
class QLineEdit;

namespace SlipCodeField {

class MasterCtlU5 : public QWidget {
    Q_OBJECT
public:
    explicit MasterCtlU5(QWidget* parent = nullptr);

    // The code list the field takes its codes from.
    int FreeItemNo() const { return m_item; }
    void setFreeItemNo(int item) { m_item = item; }

    QString CodeText() const;
    void setCodeText(const QString& text);
    QString SelCodeText() const;
    QString NameCaption() const;
    void setNameCaption(const QString& name);
    void setForeColor(const QColor& color);

    // 0 when the code is in the field's list, 1 when not, -1 when the list
    // cannot be read.
    virtual int CodeCheck(int code);
    // Focus on the code with its whole text selected.
    void SelectCode();
    // The list for a choice: 0 a code was chosen (it stands in the field
    // with its name), 1 none, -1 the list cannot be read.
    virtual int ShowSansyo();

    QLineEdit* codeBox() const { return m_code; }

signals:
    void Change();
    void KeyDown(int& keyCode, int shift);
    void KeyPress(int& keyAscii);
    void MouseDown(int button);
    void GotFocus();
    void LostFocus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_item = 0;
    QLineEdit* m_code;
    QLabel* m_name;
};

} // namespace SlipCodeField
