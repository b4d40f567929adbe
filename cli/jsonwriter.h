#pragma once

// A JSON text written front to back, so a table of any length streams without being held.
//
// Doubles are written in their shortest round-trip form, negative zero as -0.0 (a reader that
// takes -0 for the integer 0 would lose its sign). A non-finite double is written null and
// its key is listed in the "non_finite" array that closes the object holding it; every object
// ends with that array, empty when all its figures are finite. A figure that does not apply is
// an empty std::optional and is written null without being listed. Keys are plain ASCII names
// and are written as they are; string values are escaped by nlohmann/json.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvane::cli {

class JsonWriter {
 public:
  // Layout of an object or array: its members on lines of their own (indented by depth), or all
  // on one line.
  enum class Layout { kLines, kOneLine };

  explicit JsonWriter(std::string& out) : out_(out) {}

  // key is empty for the top level and for an element of an array.
  void BeginObject(std::string_view key = {}, Layout layout = Layout::kLines);
  void EndObject();
  void BeginArray(std::string_view key, Layout layout = Layout::kLines);
  void EndArray();

  void Number(std::string_view key, double value);
  void Number(std::string_view key, std::optional<double> value);
  void Integer(std::string_view key, std::optional<std::int64_t> value);
  void Bool(std::string_view key, std::optional<bool> value);
  void String(std::string_view key, std::optional<std::string_view> value);
  void Null(std::string_view key);

  // The text so far is complete JSON once every Begin has had its End; a newline follows the top
  // level.
 private:
  struct Scope {
    bool object = true;
    Layout layout = Layout::kLines;
    bool empty = true;
    std::vector<std::string_view> nonFinite;  // keys: literals that outlive the writer
  };

  void Open(std::string_view key, bool object, Layout layout);
  void Close(bool object);
  // Separator, line break and indent before a member, then its key.
  void Member(std::string_view key);
  Scope& Top() { return scopes_[depth_ - 1]; }

  std::string& out_;
  // Scopes are kept when closed, so their key lists are reused from row to row.
  std::vector<Scope> scopes_;
  std::size_t depth_ = 0;
};

}  // namespace sorvane::cli
