// Starting the toolkit on Linux: the X11 or Wayland session's environment, D-Bus, fontconfig.

#include <sys/stat.h>
#include <unistd.h>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "platform/system_start.h"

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

}  // namespace

void PrepareSystemEnvironment(bool keepSession) {
  if (const char* sm = std::getenv("SESSION_MANAGER"); sm != nullptr && (!keepSession || !SessionManagerReachable(sm))) {
    ::unsetenv("SESSION_MANAGER");
  }
  if (!UsableRuntimeFolder(std::getenv("XDG_RUNTIME_DIR"))) {
    const std::string user = "/run/user/" + std::to_string(::geteuid());
    if (UsableRuntimeFolder(user.c_str())) ::setenv("XDG_RUNTIME_DIR", user.c_str(), 1);
  }
  NameSessionBus();
}

struct SystemStart::State {
  bool runtimeRedirected = false;
  std::optional<EnvOverride> runtime, temporary;
  std::thread fonts;
};

SystemStart::SystemStart() : m_state(std::make_unique<State>()) {
  m_state->runtimeRedirected = !UsableRuntimeFolder(std::getenv("XDG_RUNTIME_DIR"));
  if (m_state->runtimeRedirected) {
    m_state->runtime.emplace("XDG_RUNTIME_DIR", nullptr);
    m_state->temporary.emplace("TMPDIR", kNowhere);
  }
}

SystemStart::~SystemStart() {
  if (m_state->fonts.joinable()) m_state->fonts.join();
}

void SystemStart::ToolkitStarting() {
  // Reading the font configuration (its files and caches, several ms) is the first thing the
  // toolkit's first text waits for; the toolkit's own start-up (the display connection above all)
  // needs none of it. The library sets up its one configuration safely from any thread.
  m_state->fonts = std::thread([] { FcInit(); });
}

void SystemStart::ToolkitStarted() { m_state->fonts.join(); }

// The warnings that name the redirected fallback are about the redirection itself.
bool SystemStart::IsOwnNoise(const std::string& text) const {
  return m_state->runtimeRedirected && text.find(kNowhere) != std::string::npos;
}

std::optional<std::string> NoDisplayHint() {
  if (!IsSet("QT_QPA_PLATFORM") && !IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY")) {
    return "neither DISPLAY nor WAYLAND_DISPLAY is set";
  }
  return std::nullopt;
}

QStringList CjkFallbackFamilies() {
  return {QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans SC"),
          QStringLiteral("Droid Sans Fallback")};
}

}  // namespace sorvane::platform
