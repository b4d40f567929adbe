// sorvane-calc's entry on Windows: the same bytes as on Linux, whatever the console.
//  - The arguments are read from the wide command line and handed on as UTF-8, so a name like
//    "自定义" arrives intact whatever the system's ANSI code page.
//  - stdout and stderr are binary: CSV and JSON keep their "\n" line ends.
//  - Output is UTF-8; a console shows it as such while the program runs (its code page is put
//    back at exit).
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/app.h"
#include "cli/output.h"

namespace {

std::string Utf8(const wchar_t* text) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1) return {};
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
  out.resize(static_cast<std::size_t>(n - 1));
  return out;
}

UINT g_consoleCodePage = 0;

void RestoreConsoleCodePage() { SetConsoleOutputCP(g_consoleCodePage); }

bool IsConsole(int fd) {
  DWORD mode = 0;
  return GetConsoleMode(reinterpret_cast<HANDLE>(_get_osfhandle(fd)), &mode) != 0;
}

}  // namespace

int main() {
  int wargc = 0;
  wchar_t** wargv = CommandLineToArgvW(GetCommandLineW(), &wargc);
  std::vector<std::string> args;
  if (wargv != nullptr) {
    for (int i = 0; i < wargc; ++i) args.push_back(Utf8(wargv[i]));
    LocalFree(wargv);
  }
  if (args.empty()) args.emplace_back("sorvane-calc");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  if (IsConsole(_fileno(stdout)) || IsConsole(_fileno(stderr))) {
    g_consoleCodePage = GetConsoleOutputCP();
    if (g_consoleCodePage != CP_UTF8 && SetConsoleOutputCP(CP_UTF8)) std::atexit(RestoreConsoleCodePage);
  }

  sorvane::cli::Output out(_fileno(stdout));
  return sorvane::cli::RunCommandLine(static_cast<int>(args.size()), argv.data(), out, stderr);
}
