#pragma once
// The campaign flags "企画No" of a customer: sixteen boxes titled with the
// campaign names of code list 12. In editable mode a box whose flag is "1"
// or "0" may be changed and every such box writes its state back when the
// dialog closes (Esc or the close box; there is no cancel); a flag of any
// other text keeps its box unchecked, disabled and the flag as it was.

#include <QDialog>
#include <QString>

#include "FocusMoves.h"

#include <array>

class QCheckBox;
class QLabel;

namespace Outside { class MasterLibC6; }

namespace CustEntryLib {

class CustEntryF5 : public QDialog {
    Q_OBJECT
public:
    explicit CustEntryF5(QWidget* parent = nullptr);

    bool Event_Mode() const { return m_mode; }
    void setEvent_Mode(bool v) { m_mode = v; }
    // index 1 to 16; another index raises the subscript error.
    QString Event_Flg(int index) const;
    void setEvent_Flg(int index, const QString& v);

    // Titles from the definitions (none when they cannot be read), then the
    // boxes from the flags.
    void Form_Load(Outside::MasterLibC6* define);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    void loadCaptions(Outside::MasterLibC6& define);
    void unload();

    bool m_mode = false;
    bool m_unloaded = false;
    std::array<QString, 16> m_flg;
    QLabel* lbl_Kikaku = nullptr;
    std::array<QCheckBox*, 16> Chk_Event{};
    std::array<QLabel*, 16> lbl_Event{};
    std::array<Platform::FocusDetour, 16> m_boxDetour;
};

} // namespace CustEntryLib
