#pragma once

// Starting the toolkit: the environment it is handed, its construction, a start without a
// display, and its own translation. AfxWinMain uses it; nothing else constructs the program's
// QApplication.

#include <QApplication>
#include <QString>
#include <QTranslator>
#include <memory>
#include <string>
#include <string_view>

namespace sorvane::platform {

// Settles what the toolkit and the libraries under it read from the environment, before the
// toolkit exists (system_start.h); on Linux:
//  - a SESSION_MANAGER is dropped unless `keepSession` and one of its sockets exists (a stale
//    one would stall start-up);
//  - a runtime folder the toolkit would reject (XDG_RUNTIME_DIR unset, or naming no directory
//    of this user with mode 0700) is replaced by /run/user/<uid> when that one is usable;
//  - the session bus is named when the user bus exists, and switched off otherwise, so no bus
//    daemon is autolaunched (it would write under HOME and outlive the process).
void PrepareToolkitEnvironment(bool keepSession);

// Constructs the toolkit for a program named `program`; argv should hold that name alone.
// When no display can be opened it writes one line, "<program>: <noDisplayText> (<reason>)",
// to stderr and ends the process with status 1, without the toolkit's own messages or an abort.
// Other messages of the toolkit's start-up are passed on as usual.
//
// On Linux, the font configuration, which the toolkit reads on its first text, is read meanwhile
// on a thread of its own, so the two overlap; the call returns once both are done.
//
// With still no usable runtime folder (Linux), the toolkit's start-up would create /tmp/runtime-<user>
// for one look-up (and warn); for that start-up the fallback is pointed where nothing can be
// created, and its warnings are dropped. The environment is as before once the call returns.
std::unique_ptr<QApplication> StartToolkit(int& argc, char** argv, const QString& program,
                                           const std::string& noDisplayText);

// The toolkit's own translation of the texts it draws itself (message box buttons, the edit
// boxes' context menu) for `language` (e.g. "zh_CN"), from the folder the toolkit reports,
// installed on the application while the returned object lives; nullptr, and the toolkit's
// defaults, when the language is empty or its file is missing.
std::unique_ptr<QTranslator> LoadToolkitTranslation(std::string_view language);

}  // namespace sorvane::platform
