#pragma once
// A field that selects its whole text when the clerk enters it, so that
// what is typed replaces the value, whether the clerk comes by Enter, Tab
// or a mouse click. A click gives the focus on its press and then puts the
// caret where it was pressed, which would undo a selection made as the
// focus came; so after such a click the text is selected again, once the
// release has reached the box.
//
//   void PettyCashF1::gotFocus(QWidget* field)
//   {
//       if (field == txtKingaku) Platform::SelectOnEntry(txtKingaku);
//   }
//
// Call it where the field takes the focus. A field control that selects
// through a member of its own (TextHanten) hands it as select.

#include <QLineEdit>
#include <QPlainTextEdit>

#include <functional>

namespace Platform {

// Selects the whole text of box now (select, or selectAll when it is
// empty); when the left button is down, the focus came by a click, and the
// text is selected again when that click's release is over, if the box
// still has the focus then.
void SelectOnEntry(QLineEdit* box, const std::function<void()>& select = {});
// The same for a box of several lines.
void SelectOnEntry(QPlainTextEdit* box, const std::function<void()>& select = {});

} // namespace Platform
