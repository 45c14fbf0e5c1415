#pragma once
// A window with its frame fits the screen it stands on: the counter screen
// is 1024 x 768, and a form's size in twips is the size of its window with
// the frame, title bar included, as a form's Width and Height have always
// been. Before the window manager has framed a window its frame is not
// known; the standard frame below stands in for it.

#include <QMargins>
#include <QRect>
#include <QSize>

class QApplication;
class QWidget;

namespace Platform {

// The frame (borders and title bar) a window is assumed to get: the room a
// screen leaves for it inside its size in twips.
QMargins StandardFrame();

// The client size of a window whose size with the frame is outer.
QSize ClientSize(const QSize& outer, const QMargins& frame = StandardFrame());

// Where a window of client size `client` with `frame` stands so that it and
// its frame lie inside `room` (the screen's available area): its size
// (shrunk when it is larger than the room allows) and its client position.
QRect FittedGeometry(const QRect& clientGeometry, const QMargins& frame, const QRect& room);

// The frame the window system gives the window, or the standard frame when
// it gives none yet (a window not yet framed, a platform without frames).
QMargins FrameOf(const QWidget* window);

// Fits a shown top-level window and its frame into its screen's available
// area: a window too large is made smaller (a fixed-size window too), and
// one standing partly off the screen is moved onto it.
void FitWindowToScreen(QWidget* window);

// Fits every window of the application each time it is shown and when its
// frame becomes known: a dialog once its own show has placed it over its
// owner, and on a move the window system reports only once the window is
// on screen (the reports while the window manager frames a new window are
// no place of it). Installed by the programs' application object.
void InstallWindowFit(QApplication* app);

} // namespace Platform
