/*
 * Hands the arguments to RunCommandLine, with stdout's descriptor for results and stderr for
 * messages.
 */
#include <unistd.h>

#include <cstdio>

#include "cli/app.h"
#include "cli/output.h"

int main(int argc, char** argv) {
  sorvane::cli::Output out(STDOUT_FILENO);
  return sorvane::cli::RunCommandLine(argc, argv, out, stderr);
}
