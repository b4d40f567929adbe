#pragma once

// How every function of the module reads its arguments: a table of parameters, read from the
// call's positional and keyword arguments the way Python reads a def's, with Python's own
// messages for the call's shape and messages that name the argument for a wrong value.
//
//   const Signature sig("plan", {Text("model", "Vorsa-200")},
//                       {Numbers("wavelengths", None), Integer("overlap", 20, 0, 100)});
//   Def(m, sig, docs::kPlan, [](const Arguments& a) -> py::object {
//     const std::optional<std::vector<double>> range = a.OptionalNumbers("wavelengths");
//     if (range && range->size() != 2) a.Refuse("wavelengths", "must be two numbers (from, to)");
//     ...
//   });
//
// What a caller sees (the first line names the function and the culprit):
//   spectrometer() got an unexpected keyword argument 'focus'                  TypeError
//   spectrometer() takes from 0 to 2 positional arguments but 3 were given     TypeError
//   spectrometer(): pixels must be an integer, not 1.5 (float)                 TypeError
//   spectrometer(): center must be a number, not '532nm' (str)                 TypeError
//   spectrometer(): pixels must be an integer from 0 to 2147483647, not -1     ValueError
//   spectrometer(): center is too large for a double: an int of 401 digits    ValueError
// Every type is checked before the body runs; the body's own refusals go through Refuse, so
// they carry the same prefix. The signature also becomes the function's __text_signature__, so
// inspect.signature, help() and stubtest see the real parameters.

#include <pybind11/pybind11.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace sorvane::python {

// What a parameter takes. A None is taken only where None is the default.
enum class Kind {
  kNumber,  // float, int, bool, or anything with __float__ (numpy scalars): a double
  kInteger,  // int, bool, or anything with __index__ (numpy.int64); not a float, even a whole one
  kText,  // str
  kNumbers,  // an iterable or NumPy array of kNumber values (not a str): a vector of doubles
  kTexts,  // an iterable of str (not a str itself): a vector of strings
  kFlag,  // True or False
  kObject,  // anything, handed over as it is
};

struct Required {};  // no default: the caller must give it
struct NoneDefault {};  // default None
inline constexpr NoneDefault None{};
using Default = std::variant<Required, NoneDefault, double, std::int64_t, std::string, bool, std::vector<double>,
                             std::vector<std::string>>;

struct Param {
  std::string name;
  Kind kind;
  Default fallback;
  std::int64_t min = std::numeric_limits<std::int64_t>::min();  // kInteger only
  std::int64_t max = std::numeric_limits<std::int64_t>::max();
};

Param Number(std::string name, Default fallback = Required{});
// An integer from min to max (ValueError outside, naming the range).
Param Integer(std::string name, Default fallback = Required{}, std::int64_t min = std::numeric_limits<int>::min(),
              std::int64_t max = std::numeric_limits<int>::max());
Param Text(std::string name, Default fallback = Required{});
Param Numbers(std::string name, Default fallback = Required{});
Param Texts(std::string name, Default fallback = Required{});
Param Flag(std::string name, Default fallback = Required{});
Param Object(std::string name, Default fallback = Required{});
// Overloads so that literals pick the right default: Integer("order", 1), Text("unit", "deg").
inline Param Integer(std::string name, int fallback, std::int64_t min = std::numeric_limits<int>::min(),
                     std::int64_t max = std::numeric_limits<int>::max()) {
  return Integer(std::move(name), Default(std::int64_t{fallback}), min, max);
}
inline Param Text(std::string name, const char* fallback) {
  return Text(std::move(name), Default(std::string(fallback)));
}

// a followed by b, for composing lists (the spectrometer's keywords after a function's own).
std::vector<Param> Join(std::vector<Param> a, const std::vector<Param>& b);
// params without the ones named.
std::vector<Param> Without(std::vector<Param> params, const std::vector<std::string_view>& names);

class Arguments;

class Signature {
 public:
  // positional: may be given by position or keyword; keywordOnly: after the '*'. A method's
  // signature lists its parameters after self.
  Signature(std::string function, std::vector<Param> positional, std::vector<Param> keywordOnly = {},
            bool method = false);

  // The name messages use: a method's is "Class.method", as Python's own say.
  const std::string& Function() const { return function_; }
  // The name it is bound by (a method's part after the dot).
  std::string BoundName() const;
  // "name(a='x', *, b=None)", Python's text-signature form ("($self, /, ...)" for a method).
  std::string Text() const;
  // Reads one call; raises TypeError or ValueError as described above.
  Arguments Read(const pybind11::args& args, const pybind11::kwargs& kwargs) const;

 private:
  friend class Arguments;
  const Param* Find(std::string_view name) const;

  std::string function_;
  std::vector<Param> params_;  // positional ones first
  std::size_t positional_ = 0;
  bool method_ = false;
};

// One call's arguments, every one converted and checked. The getters take a parameter's name
// and the kind it was declared with; the Optional ones give nullopt for None.
class Arguments {
 public:
  double Number(std::string_view name) const;
  std::optional<double> OptionalNumber(std::string_view name) const;
  std::int64_t Integer(std::string_view name) const;
  std::optional<std::int64_t> OptionalInteger(std::string_view name) const;
  // The integer as an int: for parameters declared with a range within int's (the default).
  int Int(std::string_view name) const;
  std::optional<int> OptionalInt(std::string_view name) const;
  const std::string& Text(std::string_view name) const;
  std::optional<std::string> OptionalText(std::string_view name) const;
  const std::vector<double>& Numbers(std::string_view name) const;
  std::optional<std::vector<double>> OptionalNumbers(std::string_view name) const;
  const std::vector<std::string>& Texts(std::string_view name) const;
  std::optional<std::vector<std::string>> OptionalTexts(std::string_view name) const;
  bool Flag(std::string_view name) const;
  pybind11::object Object(std::string_view name) const;
  // Whether the caller gave something other than None (by position or keyword).
  bool Given(std::string_view name) const;
  // Whether the signature has the parameter (shared readers of a list that Without trimmed).
  bool Has(std::string_view name) const;

  // Raises ValueError "function(): <name> <what>" (name may be empty: "function(): <what>").
  [[noreturn]] void Refuse(std::string_view name, std::string_view what) const;
  [[noreturn]] void RefuseType(std::string_view name, std::string_view what) const;
  const std::string& Function() const { return signature_->Function(); }

 
  using Value = std::variant<std::monostate, double, std::int64_t, std::string, std::vector<double>,
                             std::vector<std::string>, bool, pybind11::object>;

 private:
  friend class Signature;
  template <typename T>
  const T* Get(std::string_view name, Kind kind) const;

  const Signature* signature_ = nullptr;
  std::vector<Value> values_;  // one per parameter, in the signature's order
  std::vector<bool> given_;
};

// repr(value), cut to a readable length (60 characters): a message should not echo a 400-digit
// number or a pasted page.
std::string ShortRepr(pybind11::handle value);

// The docstring pybind11 installs: the text signature, the marker CPython reads it by, the doc.
std::string DocWithSignature(const Signature& signature, const char* doc);

// Binds `body(const Arguments&)` as module function signature.Function().
template <typename F>
void Def(pybind11::module_& m, Signature signature, const char* doc, F body) {
  pybind11::options options;
  options.disable_function_signatures();
  const std::string text = DocWithSignature(signature, doc);
  const std::string name = signature.BoundName();  // the signature moves into the binding
  m.def(
      name.c_str(),
      [signature = std::move(signature), body](const pybind11::args& args, const pybind11::kwargs& kwargs) {
        return body(signature.Read(args, kwargs));
      },
      text.c_str());
}

// Binds `body(const T& self, const Arguments&)` as a method of cls; its signature is made with
// method = true and the name "Class.method".
template <typename T, typename Class, typename F>
void DefMethod(Class& cls, Signature signature, const char* doc, F body) {
  pybind11::options options;
  options.disable_function_signatures();
  const std::string text = DocWithSignature(signature, doc);
  const std::string name = signature.BoundName();
  cls.def(
      name.c_str(),
      [signature = std::move(signature), body](const T& self, const pybind11::args& args,
                                               const pybind11::kwargs& kwargs) {
        return body(self, signature.Read(args, kwargs));
      },
      text.c_str());
}

}  // namespace sorvane::python
