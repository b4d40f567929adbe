#pragma once

// What starting the toolkit needs of the operating system under it, one implementation per
// system, chosen by the build: system_start_linux.cpp (X11 or Wayland, D-Bus, fontconfig),
// system_start_windows.cpp. toolkit_start.cpp is written against this alone.

#include <QStringList>
#include <memory>
#include <optional>
#include <string>

namespace sorvane::platform {

// PrepareToolkitEnvironment's work (toolkit_start.h) for this system.
void PrepareSystemEnvironment(bool keepSession);

// Lives around the toolkit's construction: from its constructor, what the environment must read
// while the toolkit starts; ToolkitStarting() just before the construction, ToolkitStarted()
// just after it; the environment is put back as it was when it is destroyed.
class SystemStart {
 public:
  SystemStart();
  ~SystemStart();
  SystemStart(const SystemStart&) = delete;
  SystemStart& operator=(const SystemStart&) = delete;

  void ToolkitStarting();
  void ToolkitStarted();
  // Whether a message of the toolkit's construction is about this class's own set-up, and so
  // not worth passing on.
  bool IsOwnNoise(const std::string& text) const;

 private:
  struct State;
  std::unique_ptr<State> m_state;
};

// Why no display could be opened when this system can tell without the toolkit's words (no
// display named at all, say); nullopt otherwise.
std::optional<std::string> NoDisplayHint();

// The fonts that carry the window's Chinese glyphs, tried after the desktop's own font.
QStringList CjkFallbackFamilies();

}  // namespace sorvane::platform
