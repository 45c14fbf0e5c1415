#pragma once
// The text a middle-button click pastes: the X11 primary selection, where
// the windowing system keeps one. A system without one (Windows, the
// offscreen platform of the tests) pastes nothing, unless a test harness
// stands a selection in, so that the middle button's paste can be driven
// through the click the field receives.

#include <QString>

#include <optional>

namespace Platform {

// The selection's text; empty when there is no selection at all.
std::optional<QString> SelectionText();

// A harness's stand-in for a system without a selection; nullopt ends it.
void StandInSelection(const std::optional<QString>& text);

} // namespace Platform
