/*
 * Builds JSON by appending to the caller's string, with a stack of scopes that remembers which
 * separators and closing text are due. A value is written in two steps: Member puts the comma,
 * spacing and key, then the value follows. Open and Close push and pop a scope by moving depth_,
 * and keys of non-finite numbers wait in their scope until it closes.
 */
#include "cli/jsonwriter.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "calc/numtext.h"

namespace sorvane::cli {

void JsonWriter::Member(std::string_view key) {
  if (depth_ == 0) return;
  Scope& s = Top();
  if (!s.empty) out_ += ',';
  s.empty = false;
  if (s.layout == Layout::kLines) {
    out_ += '\n';
    out_.append(2 * depth_, ' ');
  } else {
    out_ += ' ';
  }
  if (s.object) {
    out_ += '"';
    out_ += key;
    out_ += "\": ";
  }
}

void JsonWriter::Open(std::string_view key, bool object, Layout layout) {
  // Must run before the push, because the comma and key belong to the enclosing scope.
  Member(key);
  out_ += object ? '{' : '[';
  // A one-line scope keeps everything inside it on its line.
  if (depth_ > 0 && Top().layout == Layout::kOneLine) layout = Layout::kOneLine;
  if (scopes_.size() == depth_) scopes_.emplace_back();
  // Taken only after emplace_back, which may move the scopes and leave earlier references
  // dangling.
  Scope& s = scopes_[depth_++];
  s.object = object;
  s.layout = layout;
  s.empty = true;
  s.nonFinite.clear();
}

// A one-line object holding a NaN under a comes out as { "a": null, "non_finite": ["a"] }. Member
// marks the object non-empty, so only an array can close as bare brackets.
void JsonWriter::Close(bool object) {
  Scope& s = Top();
  if (object) {
    Member("non_finite");
    out_ += '[';
    for (std::size_t i = 0; i < s.nonFinite.size(); ++i) {
      if (i > 0) out_ += ", ";
      out_ += '"';
      out_ += s.nonFinite[i];
      out_ += '"';
    }
    out_ += ']';
  }
  const bool lines = s.layout == Layout::kLines && !s.empty;
  --depth_;
  if (lines) {
    out_ += '\n';
    out_.append(2 * depth_, ' ');
  } else if (!s.empty) {
    out_ += ' ';
  }
  out_ += object ? '}' : ']';
  if (depth_ == 0) out_ += '\n';
}

void JsonWriter::BeginObject(std::string_view key, Layout layout) { Open(key, true, layout); }
void JsonWriter::EndObject() { Close(true); }
void JsonWriter::BeginArray(std::string_view key, Layout layout) { Open(key, false, layout); }
void JsonWriter::EndArray() { Close(false); }

void JsonWriter::Number(std::string_view key, double value) {
  Member(key);
  if (value == 0 && std::signbit(value)) {
    out_ += "-0.0";  // "-0" is the integer 0 to most readers, which drops the sign the CSV keeps
  } else if (std::isfinite(value)) {
    AppendShortest(out_, value);
  } else {
    out_ += "null";
    if (depth_ > 0) Top().nonFinite.push_back(key);
  }
}

void JsonWriter::Number(std::string_view key, std::optional<double> value) {
  if (value) {
    Number(key, *value);
  } else {
    Null(key);
  }
}

void JsonWriter::Integer(std::string_view key, std::optional<std::int64_t> value) {
  Member(key);
  if (value) {
    AppendInteger(out_, *value);
  } else {
    out_ += "null";
  }
}

void JsonWriter::Bool(std::string_view key, std::optional<bool> value) {
  Member(key);
  out_ += !value ? "null" : *value ? "true" : "false";
}

void JsonWriter::String(std::string_view key, std::optional<std::string_view> value) {
  Member(key);
  if (value) {
    // The false keeps UTF-8 characters unescaped, and replace swaps invalid bytes for U+FFFD where
    // the default handler would throw.
    out_ += nlohmann::json(std::string(*value)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  } else {
    out_ += "null";
  }
}

void JsonWriter::Null(std::string_view key) {
  Member(key);
  out_ += "null";
}

}  // namespace sorvane::cli
