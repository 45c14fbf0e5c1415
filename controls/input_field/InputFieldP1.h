#pragma once
// The property page of the input fields: edits the read-only state, Enter
// as Tab, the modifier-key blocking and the input restriction of the first
// of the fields selected. Values are read and written by property name, so
// the page serves any field that declares them (iImeEisuu only the text
// field); a property a field lacks is read as 0 and not written.
//
//   InputFieldP1 page;
//   page.SelectionChanged({field1, field2});   // shows field1's settings
//   ... the user changes the page ...
//   page.ApplyChanges();                        // writes field1 only

#include <QDialog>
#include <QList>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QRadioButton;

namespace InputFieldCtl {

class InputFieldP1 : public QDialog {
    Q_OBJECT
public:
    explicit InputFieldP1(QWidget* parent = nullptr);

    // The designer's selection changed: the first control is read.
    void SelectionChanged(const QList<QObject*>& selected);
    // True once the user has touched a control of the page since the last
    // selection or apply.
    bool Changed() const { return m_changed; }
    // Writes ReadOnly, EnterSendTabKey, PusbKeyDelFlg and iImeEisuu, in that
    // order, to the first control selected.
    void ApplyChanges();

    QComboBox* cmb_PusbKeyDelFlg;
    QGroupBox* Fra_iImeEisuu;
    QRadioButton* Opt_iImeEisuu0;
    QRadioButton* Opt_iImeEisuu1;
    QRadioButton* Opt_iImeEisuu2;
    QCheckBox* chk_EnterSendTabKey;
    QCheckBox* chkReadOnly;

private:
    void markChanged() { m_changed = true; }

    QList<QPointer<QObject>> m_selected;
    bool m_changed = false;
};

} // namespace InputFieldCtl
