#pragma once

// The sorvane-calc command line: parse, check, compute, write.
//
// Exit status: 0 done; 1 refused by a rule of the calculation (the window's range and laser
// tests); 2 bad usage (an unknown subcommand or option, a value that is not a number, an unknown
// name); 3 the output could not be written. Results go to standard output and messages to
// standard error; every check is made before anything is written.

#include <cstdio>

#include "cli/output.h"

namespace sorvane::cli {

enum ExitStatus : int { kExitOk = 0, kExitRefused = 1, kExitUsage = 2, kExitOutputFailed = 3 };

int RunCommandLine(int argc, const char* const* argv, Output& out, std::FILE* err);

}  // namespace sorvane::cli
