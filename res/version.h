#pragma once

// The executable's version data: fixed numbers and the Chinese (PRC) string table.

#include <array>
#include <cstdint>

namespace sorvane::res {

struct VersionString {
  const char* key;
  const char* value;
};

struct VersionInfo {
  std::array<std::uint16_t, 4> fileVersion;
  std::array<std::uint16_t, 4> productVersion;
  std::uint32_t fileFlagsMask, fileFlags, fileOS, fileType, fileSubtype;
  const char* stringTableKey;  // language 0x0804, code page 0x04B0
  std::array<VersionString, 8> strings;
  std::uint16_t language, codePage;
};

extern const VersionInfo kVersionInfo;

// The string value of that key, or nullptr.
const char* VersionValue(const char* key);

}  // namespace sorvane::res
