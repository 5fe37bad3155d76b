// The program's start and end: the toolkit application, the application object's two start-up
// phases, the main loop, and the order in which everything goes again.
#pragma once

#include <wx/string.h>

#include <chrono>

namespace jek {

class CZindarexApp;

// Creates the toolkit application ("Quoravel Vellumor" by "Quoravel"), holds the application
// object for the run and runs RunApplication; its exit code.
int MainEntry(int argc, char** argv);

// Starts the toolkit over the arguments (UTF-8), runs the start-up and, when it succeeded, the
// main loop; then deletes the windows and what belongs to them and cleans the toolkit up.
// 0 after a run, and after a start the user ended by closing the splash; 1 when the toolkit cannot
// start (no display: a line on the standard error), when the windows' resources do not load, or
// when an error escaped the start-up (logged and shown).
int RunApplication(CZindarexApp& app, int argc, char** argv);

// Reports the exception being handled (call it in a catch block): an entry in the application
// log and a message box; a foundation error with its own texts, any other by its description.
// Without a log the entry goes to the standard error; without a running toolkit there is no box.
void ReportCurrentException(const wxString& activity);

// How long the splash stays at least.
inline constexpr std::chrono::milliseconds SplashTime{2000};
// How long the start waits at most for the window manager to let the splash go before it shows
// the main window: a manager answers in a moment, one that does not only delays the start.
inline constexpr std::chrono::milliseconds SplashLetGoTime{2000};

// Warnings and errors of the libraries below (GLib's log) are written to the application log as
// well as to the standard error; those that come before the log opens are kept and written
// when it opens (StartupMessagesLogOpened).
void CaptureStartupMessages();
void StartupMessagesLogOpened();

// A failed check of the toolkit (an assertion inside it) is written with its place to the
// standard error and, as the libraries' messages are, to the application log, and the program
// goes on. Left to the toolkit it opens a window whose Stop ends the program at once, the unsaved
// work lost, and which takes the keys typed meanwhile.
void CaptureToolkitChecks();

// Hands the toolkit's key state to the foundation, which asks for keys by virtual-key number.
// The toolkit knows the state of Shift, Control and Alt; every other key reads as up.
void InstallKeyStateHook();

}  // namespace jek
