#pragma once
// The start of the roster call-up: the program, and its refusal to run
// beside the Epidote program. The top-level windows of other programs
// cannot be listed portably, so they come from a window list that the
// platform may provide; the default list holds none, so that the roster
// always starts.

#include "ProgramStart.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace Ado { class Connection; }

namespace CustCallApp {

class CustCallF1;

// One top-level window of the desktop, as the search reads it.
struct TopWindow {
    quintptr handle = 0;
    QString title;
    QString className;
    bool visible = false;
    bool owned = false;   // it has an owner window
};

class WindowList {
public:
    virtual ~WindowList() = default;
    // The top-level windows, in the desktop's order.
    virtual QList<TopWindow> TopWindows() = 0;
    // Brings the window to the front (restored when it is minimised).
    virtual void BringToFront(quintptr handle) = 0;
};

// Replaces the window list; null puts the default (empty) one back.
void SetWindowList(std::shared_ptr<WindowList> list);

// Whether the window is the Epidote window: visible, without an owner,
// titled "Epidote..." and of a class whose name holds "Main" (not the
// desktop's "Progman").
bool puf_EnumWindowsProc(const TopWindow& w);

// After the single-instance check: when the Epidote window is open, shows
// "20088" titled "顧客登録", brings that window (the last one found) to the
// front and answers true; the program then ends.
bool pus_EpidoteCheck();

// Before anything else: a command line other than the start token alone
// shows "9001" titled "顧客登録" and answers true; the program then ends.
// Both refusals show their message by the messages made by their name for
// it; messages that cannot be made are named in the error box titled
// "CustCallH1:Main Sub" in its place (and the Epidote window stays where
// it is).
bool RefusedCommandLine(const QStringList& arguments);

// The program as it starts: its name, its connection's failure message
// (shown for each of the two openings of its start) and the Epidote check.
Runtime::ProgramSpec Program();

// The roster's screen for a started program (firstOpeningFailed: the
// start's first opening of the connection failed). A component the screen
// cannot create stops the start: the system's error box titled
// "CustCallF1:Form_Initialize Event", and no screen.
std::unique_ptr<CustCallF1> MakeScreen(Ado::Connection* cn, const QString& termcd, bool firstOpeningFailed = false);

} // namespace CustCallApp
