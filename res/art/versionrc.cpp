// Writes a Windows resource script from the executable's version data (res/version.h): the
// version block, and the icon when one is named, for one program of the Windows build.
//   sorvane_versionrc <out.rc> <file name> <description> [<icon.ico>]
// The file name and description replace the table's OriginalFilename/InternalName and
// FileDescription, so sorvane-calc.exe says what it is; everything else is the table's.

#include <cstdio>
#include <cstring>
#include <string>

#include "res/version.h"

namespace {

// A resource-script string: quotes doubled, backslashes escaped; UTF-8 stays as it is (the
// script declares code page 65001).
std::string Quoted(const char* text) {
  std::string out = "\"";
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p == '"') out += "\"\"";
    else if (*p == '\\') out += "\\\\";
    else out += *p;
  }
  return out + "\"";
}

std::string Numbers(const std::array<std::uint16_t, 4>& v) {
  return std::to_string(v[0]) + "," + std::to_string(v[1]) + "," + std::to_string(v[2]) + "," + std::to_string(v[3]);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::fputs("usage: sorvane_versionrc <out.rc> <file name> <description> [<icon.ico>]\n", stderr);
    return 2;
  }
  const sorvane::res::VersionInfo& v = sorvane::res::kVersionInfo;
  std::string rc = "#pragma code_page(65001)\n";
  // Icon 1: the first icon, which the shell shows for the file.
  if (argc == 5) rc += "1 ICON " + Quoted(argv[4]) + "\n";
  char hex[256];
  rc += "1 VERSIONINFO\n";
  rc += "FILEVERSION " + Numbers(v.fileVersion) + "\n";
  rc += "PRODUCTVERSION " + Numbers(v.productVersion) + "\n";
  std::snprintf(hex, sizeof hex, "FILEFLAGSMASK 0x%X\nFILEFLAGS 0x%X\nFILEOS 0x%X\nFILETYPE 0x%X\nFILESUBTYPE 0x%X\n",
                static_cast<unsigned>(v.fileFlagsMask), static_cast<unsigned>(v.fileFlags),
                static_cast<unsigned>(v.fileOS), static_cast<unsigned>(v.fileType), static_cast<unsigned>(v.fileSubtype));
  rc += hex;
  rc += "BEGIN\n  BLOCK \"StringFileInfo\"\n  BEGIN\n    BLOCK " + Quoted(v.stringTableKey) + "\n    BEGIN\n";
  for (const sorvane::res::VersionString& s : v.strings) {
    const char* value = s.value;
    if (std::strcmp(s.key, "OriginalFilename") == 0 || std::strcmp(s.key, "InternalName") == 0) value = argv[2];
    if (std::strcmp(s.key, "FileDescription") == 0) value = argv[3];
    rc += "      VALUE " + Quoted(s.key) + ", " + Quoted(value) + "\n";
  }
  rc += "    END\n  END\n  BLOCK \"VarFileInfo\"\n  BEGIN\n";
  std::snprintf(hex, sizeof hex, "    VALUE \"Translation\", 0x%X, %u\n", static_cast<unsigned>(v.language),
                static_cast<unsigned>(v.codePage));
  rc += hex;
  rc += "  END\nEND\n";
  std::FILE* f = std::fopen(argv[1], "wb");
  if (f == nullptr || std::fwrite(rc.data(), 1, rc.size(), f) != rc.size() || std::fclose(f) != 0) {
    std::fprintf(stderr, "sorvane_versionrc: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
