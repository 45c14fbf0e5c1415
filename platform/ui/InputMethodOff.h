#pragma once
// A field whose input method is switched off: the platform's input method
// is told that the field takes none, so that keys reach it as typed
// (half-width digits and letters), and text an input method commits all
// the same is dropped. Qt's own attribute for this is not asked by a line
// edit, which answers the input method's question itself.

class QWidget;

namespace Platform {

// For the life of field (a line edit, or the box a field's focus goes to),
// or until SwitchInputMethodOn. Switching off twice is switching off once.
void SwitchInputMethodOff(QWidget* field);

// Gives a field switched off its input method back (a field whose input
// mode is a setting that may change).
void SwitchInputMethodOn(QWidget* field);

} // namespace Platform
