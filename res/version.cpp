#include "res/version.h"

#include <cstring>

#include "res/release.h"

namespace sorvane::res {

// The fixed numbers (1.0.0.1) and the strings (the release number, 1.0.0) differ on purpose; both
// stand as released.
const VersionInfo kVersionInfo{
    {1, 0, 0, 1},
    {1, 0, 0, 1},
    0x3F,
    0,
    0x40004,  // 32-bit NT
    1,        // an application
    0,
    "080404b0",
    {{{"CompanyName", "Sorvane 项目"},
      {"FileDescription", "Sorvane"},
      {"FileVersion", kReleaseVersion},
      {"InternalName", "Sorvane.exe"},
      {"LegalCopyright", "Copyright (C) 2026 Sorvane 项目。以 MIT 许可证发布。"},
      {"OriginalFilename", "Sorvane.exe"},
      {"ProductName", "Sorvane"},
      {"ProductVersion", kReleaseVersion}}},
    0x0804,
    0x04B0,
};

const char* VersionValue(const char* key) {
  for (const VersionString& s : kVersionInfo.strings) {
    if (std::strcmp(s.key, key) == 0) return s.value;
  }
  return nullptr;
}

}  // namespace sorvane::res
