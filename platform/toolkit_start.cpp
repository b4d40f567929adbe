#include "platform/toolkit_start.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fontconfig/fontconfig.h>

#include <QLibraryInfo>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace sorvane::platform {

namespace {

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// A SESSION_MANAGER naming only sockets that no longer exist would stall start-up while the
// toolkit tries to reach it. Abstract sockets cannot be checked and count.
bool SessionManagerReachable(const char* value) {
  std::string list(value);
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t end = std::min(list.find(',', start), list.size());
    const std::string entry = list.substr(start, end - start);
    const std::size_t colon = entry.rfind(':');
    if (entry.rfind("tcp/", 0) == 0) return true;
    if (colon != std::string::npos) {
      const std::string path = entry.substr(colon + 1);
      if (!path.empty() && path[0] == '@') return true;
      struct stat st {};
      if (!path.empty() && ::stat(path.c_str(), &st) == 0) return true;
    }
    start = end + 1;
  }
  return false;
}

// What the toolkit accepts as a runtime folder without touching it: a directory, not a link,
// owned by this user, mode 0700.
bool UsableRuntimeFolder(const char* path) {
  struct stat st {};
  return path != nullptr && *path != '\0' && ::lstat(path, &st) == 0 && S_ISDIR(st.st_mode) &&
         st.st_uid == ::geteuid() && (st.st_mode & 0777) == 0700;
}

// With no session bus named, the D-Bus library would look for the user bus under
// XDG_RUNTIME_DIR and, failing that, autolaunch a bus daemon of its own.
void NameSessionBus() {
  if (std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr) return;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != '\0') {
    const std::string bus = std::string(runtime) + "/bus";
    struct stat st {};
    if (::stat(bus.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) {
      ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + bus).c_str(), 0);
      return;
    }
  }
  ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
}

// An environment variable set for a while and put back as it was.
class EnvOverride {
 public:
  EnvOverride(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~EnvOverride() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  EnvOverride(const EnvOverride&) = delete;
  EnvOverride& operator=(const EnvOverride&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// The toolkit falls back to "<temporary folder>/runtime-<user>" and creates it. Under a file,
// no folder can be made.
constexpr char kNowhere[] = "/dev/null";

// The messages of the toolkit's construction, held back until it is known whether a display
// could be opened.
struct HeldMessage {
  QtMsgType type;
  std::string category, file, function, text;
  int line;
};

struct StartState {
  std::mutex mutex;  // the toolkit's own threads may report during its construction too
  std::vector<HeldMessage> held;
  QtMessageHandler previous = nullptr;
  QString program;
  std::string noDisplayText;
  bool runtimeRedirected = false;
};

StartState* g_start = nullptr;

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

std::string Trimmed(const std::string& s) {
  const std::size_t first = s.find_first_not_of(" \t\n");
  return first == std::string::npos ? std::string() : s.substr(first, s.find_last_not_of(" \t\n") - first + 1);
}

// Why no display could be opened, in the toolkit's words where it gave any.
std::string NoDisplayReason(const std::string& fatal) {
  if (!IsSet("QT_QPA_PLATFORM") && !IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY")) {
    return "neither DISPLAY nor WAYLAND_DISPLAY is set";
  }
  for (const HeldMessage& m : g_start->held) {
    // The plugin loader's own line only repeats that the platform failed.
    if (StartsWith(m.category, "qt.qpa") && m.category != "qt.qpa.plugin") {
      if (std::string text = Trimmed(m.text); !text.empty()) return text;
    }
  }
  return Trimmed(fatal.substr(0, fatal.find('\n')));
}

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  const std::string utf8 = text.toStdString();
  if (type == QtFatalMsg) {
    const std::lock_guard<std::mutex> lock(g_start->mutex);
    // The only fatal message of the toolkit's construction: no platform could be started.
    const std::string line = g_start->program.toStdString() + ": " + g_start->noDisplayText + " (" +
                             NoDisplayReason(utf8) + ")\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    ::_exit(1);
  }
  // The warnings that name the redirected fallback are about the redirection itself.
  if (g_start->runtimeRedirected && utf8.find(kNowhere) != std::string::npos) return;
  const std::lock_guard<std::mutex> lock(g_start->mutex);
  g_start->held.push_back({type, context.category != nullptr ? context.category : "",
                           context.file != nullptr ? context.file : "",
                           context.function != nullptr ? context.function : "", utf8, context.line});
}

}  // namespace

void PrepareToolkitEnvironment(bool keepSession) {
  if (const char* sm = std::getenv("SESSION_MANAGER"); sm != nullptr && (!keepSession || !SessionManagerReachable(sm))) {
    ::unsetenv("SESSION_MANAGER");
  }
  if (!UsableRuntimeFolder(std::getenv("XDG_RUNTIME_DIR"))) {
    const std::string user = "/run/user/" + std::to_string(::geteuid());
    if (UsableRuntimeFolder(user.c_str())) ::setenv("XDG_RUNTIME_DIR", user.c_str(), 1);
  }
  NameSessionBus();
}

std::unique_ptr<QApplication> StartToolkit(int& argc, char** argv, const QString& program,
                                           const std::string& noDisplayText) {
  StartState state;
  state.program = program;
  state.noDisplayText = noDisplayText;
  state.runtimeRedirected = !UsableRuntimeFolder(std::getenv("XDG_RUNTIME_DIR"));
  std::optional<EnvOverride> runtime, temporary;
  if (state.runtimeRedirected) {
    runtime.emplace("XDG_RUNTIME_DIR", nullptr);
    temporary.emplace("TMPDIR", kNowhere);
  }
  g_start = &state;
  state.previous = qInstallMessageHandler(HoldMessage);
  // Reading the font configuration (its files and caches, several ms) is the first thing the
  // toolkit's first text waits for; the toolkit's own start-up (the display connection above all)
  // needs none of it. The library sets up its one configuration safely from any thread.
  std::thread fonts([] { FcInit(); });
  auto app = std::make_unique<QApplication>(argc, argv);
  fonts.join();
  qInstallMessageHandler(state.previous);
  g_start = nullptr;
  for (const HeldMessage& m : state.held) {
    const QMessageLogContext context(m.file.empty() ? nullptr : m.file.c_str(), m.line,
                                     m.function.empty() ? nullptr : m.function.c_str(),
                                     m.category.empty() ? nullptr : m.category.c_str());
    qt_message_output(m.type, context, QString::fromStdString(m.text));
  }
  return app;
}

std::unique_ptr<QTranslator> LoadToolkitTranslation(std::string_view language) {
  if (language.empty() || QCoreApplication::instance() == nullptr) return nullptr;
  auto translator = std::make_unique<QTranslator>();
  const QString file = QStringLiteral("qtbase_") + QString::fromUtf8(language.data(), static_cast<qsizetype>(language.size()));
  if (!translator->load(file, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) return nullptr;
  QCoreApplication::installTranslator(translator.get());
  return translator;
}

}  // namespace sorvane::platform
