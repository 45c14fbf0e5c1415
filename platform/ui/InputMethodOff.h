#pragma once
// A field whose input method is switched off: the platform's input method
// is told that the field takes none, so that keys reach it as typed
// (half-width digits and letters), and no composition shows in it. Text an
// input method commits all the same is dropped, unless the field meets
// such text with its own checks as typed text (an input field control):
// then the commit goes on to the field. Qt's own attribute for this is not
// asked by a line edit, which answers the input method's question itself.

class QWidget;

namespace Platform {

// What becomes of text an input method commits to a field switched off.
enum class StrayCommit {
    dropped,
    toTheField,   // the field's own checks take it as typed text
};

// For the life of field (a line edit, or the box a field's focus goes to),
// or until SwitchInputMethodOn. Switching off twice is switching off once,
// with the later rule for commits.
void SwitchInputMethodOff(QWidget* field, StrayCommit commit = StrayCommit::dropped);

// Gives a field switched off its input method back (a field whose input
// mode is a setting that may change). The field's other event filters keep
// their order, whatever it is switched to.
void SwitchInputMethodOn(QWidget* field);

} // namespace Platform
