// Starting the toolkit on Windows: the system's own window, font and session services need
// nothing set up beforehand.

#include "platform/system_start.h"

namespace sorvane::platform {

void PrepareSystemEnvironment(bool /*keepSession*/) {}

struct SystemStart::State {};

SystemStart::SystemStart() : m_state(std::make_unique<State>()) {}
SystemStart::~SystemStart() = default;
void SystemStart::ToolkitStarting() {}
void SystemStart::ToolkitStarted() {}
bool SystemStart::IsOwnNoise(const std::string& /*text*/) const { return false; }

std::optional<std::string> NoDisplayHint() { return std::nullopt; }

// The fonts every Chinese edition of Windows has, and most others with East Asian support;
// none is shipped with the program.
QStringList CjkFallbackFamilies() { return {QStringLiteral("Microsoft YaHei"), QStringLiteral("SimSun")}; }

}  // namespace sorvane::platform
