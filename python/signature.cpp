/*
 * Describes the parameters of Python functions and reads calls against that description. Parameter
 * lists are built and combined, and Signature checks them for duplicate names and writes them as
 * text. Read then places a call's arguments into one slot per parameter, converts them, and hands
 * back an Arguments that is queried by name. A caller's mistake raises TypeError or ValueError,
 * while a mistake in the binding throws std::logic_error. Arguments points back to its Signature,
 * which must therefore outlive it and stay where it is.
 */
#include "python/signature.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace py = pybind11;

namespace sorvane::python {
namespace {

// The error must be set before the throw, because error_already_set picks up the interpreter's
// current error when it is constructed. The GIL must be held.
[[noreturn]] void Raise(PyObject* type, const std::string& message) {
  PyErr_SetString(type, message.c_str());
  throw py::error_already_set();
}

}  // namespace

// Used inside error messages, so a repr that raises must not replace the message being built. Such
// a value is described by its type instead, as in <Foo object>.
std::string ShortRepr(py::handle value) {
  std::string r;
  try {
    r = py::repr(value);
  } catch (const py::error_already_set&) {
    return "<" + std::string(py::str(py::type::handle_of(value).attr("__name__"))) + " object>";
  }
  constexpr std::size_t kMax = 60;
  if (r.size() <= kMax) return r;
  // The limit counts bytes, not characters: 57 are kept and three dots make 60. If a two-byte
  // character sits at bytes 56 and 57, byte 57 is a continuation byte, so the cut moves back to 56
  // and drops the character whole.
  std::size_t cut = kMax - 3;
  while (cut > 0 && (static_cast<unsigned char>(r[cut]) & 0xC0) == 0x80) --cut;  // not inside a UTF-8 character
  return r.substr(0, cut) + "...";
}

namespace {

// The bare class name without its module, so a numpy.int64 reads as int64.
std::string TypeName(py::handle value) { return py::str(py::type::handle_of(value).attr("__name__")); }

// "1.5 (float)"
std::string Shown(py::handle value) { return ShortRepr(value) + " (" + TypeName(value) + ")"; }

const char* Wanted(Kind kind) {
  // There is no default label, so a compiler can warn when a new Kind has no wording here.
  switch (kind) {
    case Kind::kNumber:
      return "a number";
    case Kind::kInteger:
      return "an integer";
    case Kind::kText:
      return "a string";
    case Kind::kNumbers:
      return "a sequence of numbers";
    case Kind::kTexts:
      return "a sequence of strings";
    case Kind::kFlag:
      return "True or False";
    case Kind::kObject:
      return "an object";
  }
  return "";
}

// Zero takes the plural, as in "0 positional arguments".
std::string Plural(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// "'a'", "'a' and 'b'", "'a', 'b', and 'c'", as CPython lists missing arguments.
std::string NameList(const std::vector<std::string>& names) {
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += names.size() == 2 ? " and " : (i + 1 == names.size() ? ", and " : ", ");
    out += "'" + names[i] + "'";
  }
  return out;
}

// An empty result means the parameter has no default, and Text relies on that. A default that is
// an empty string does not collide with it, because its repr is two quote characters.
std::string DefaultText(const Default& d) {
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, Required>) {
          return {};
        } else if constexpr (std::is_same_v<T, NoneDefault>) {
          return "None";
        } else if constexpr (std::is_same_v<T, std::vector<double>> || std::is_same_v<T, std::vector<std::string>>) {
          // A vector casts to a Python list; the tuple around it makes the default read as (1.0,
          // 2.0) rather than [1.0, 2.0].
          return py::repr(py::tuple(py::cast(v)));
        } else {
          // Python's own repr gives the text, so 20.0 stays 20.0, true becomes True and a string
          // is quoted.
          return py::repr(py::cast(v));
        }
      },
      d);
}

}  // namespace

Param Number(std::string name, Default fallback) {
  // An integer default is stored as a double because Number later reads the value as one, and
  // defaults skip the Converter that would otherwise make it so.
  if (const auto* i = std::get_if<std::int64_t>(&fallback)) fallback = static_cast<double>(*i);
  return {std::move(name), Kind::kNumber, std::move(fallback)};
}
// Both bounds are inclusive. They are checked on values the caller passes, not on the default.
Param Integer(std::string name, Default fallback, std::int64_t min, std::int64_t max) {
  return {std::move(name), Kind::kInteger, std::move(fallback), min, max};
}
Param Text(std::string name, Default fallback) { return {std::move(name), Kind::kText, std::move(fallback)}; }
Param Numbers(std::string name, Default fallback) { return {std::move(name), Kind::kNumbers, std::move(fallback)}; }
Param Texts(std::string name, Default fallback) { return {std::move(name), Kind::kTexts, std::move(fallback)}; }
Param Flag(std::string name, Default fallback) { return {std::move(name), Kind::kFlag, std::move(fallback)}; }
Param Object(std::string name, Default fallback) { return {std::move(name), Kind::kObject, std::move(fallback)}; }

std::vector<Param> Join(std::vector<Param> a, const std::vector<Param>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The order of the remaining parameters is kept, and a name that matches nothing is ignored.
std::vector<Param> Without(std::vector<Param> params, const std::vector<std::string_view>& names) {
  std::erase_if(params, [&](const Param& p) { return std::find(names.begin(), names.end(), p.name) != names.end(); });
  return params;
}

// positional_ is the size of params_ before the keyword-only parameters are appended, so params_
// must be declared ahead of it in the class. From then on, an index below positional_ means the
// parameter may be passed by position.
Signature::Signature(std::string function, std::vector<Param> positional, std::vector<Param> keywordOnly,
                     bool method)
    : function_(std::move(function)), params_(std::move(positional)), positional_(params_.size()), method_(method) {
  params_.insert(params_.end(), keywordOnly.begin(), keywordOnly.end());
  for (std::size_t i = 0; i < params_.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      // A repeated name would make lookups stop at the first of the two. It is the binding's
      // mistake, so it is reported when the signature is built and not at a call.
      if (params_[i].name == params_[j].name) throw std::logic_error(function_ + ": two parameters " + params_[i].name);
    }
  }
}

// The pointer refers into params_, so it is valid as long as the signature is. Null means there is
// no such parameter.
const Param* Signature::Find(std::string_view name) const {
  for (const Param& p : params_) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

// "Plan.to_dict" gives "to_dict". Without a dot rfind returns npos, and adding 1 wraps to 0, so
// the whole name is kept.
std::string Signature::BoundName() const { return function_.substr(function_.rfind('.') + 1); }

// A method with one positional and one keyword-only parameter reads as name(self, /, a, *,
// b=None).
std::string Signature::Text() const {
  std::string out = BoundName() + "(";
  bool first = true;
  const auto add = [&](const std::string& part) {
    out += (first ? "" : ", ") + part;
    first = false;
  };
  if (method_) {  // a plain self: inspect drops "$self" twice from a bound pybind11 method
    add("self");
    add("/");
  }
  for (std::size_t i = 0; i < params_.size(); ++i) {
    // The star goes before the first keyword-only parameter. When there is none the index never
    // reaches positional_, and no star is written, since Python does not allow a bare one at the
    // end.
    if (i == positional_) add("*");
    const std::string d = DefaultText(params_[i].fallback);
    add(d.empty() ? params_[i].name : params_[i].name + "=" + d);
  }
  return out + ")";
}

namespace {

// One value by its parameter's kind; TypeError or ValueError naming it otherwise.
class Converter {
 public:
  Converter(const std::string& function, const Param& param) : function_(function), param_(param) {}

  // The wanted kind is passed in because an item differs from its parameter: in a sequence of
  // numbers, a bad second item reads "shifts[1] must be a number, not 'a' (str)".
  [[noreturn]] void WrongType(py::handle value, const std::string& what, Kind wanted) const {
    Raise(PyExc_TypeError, function_ + "(): " + what + " must be " + Wanted(wanted) + ", not " + Shown(value));
  }
  [[noreturn]] void BadValue(const std::string& what) const {
    Raise(PyExc_ValueError, function_ + "(): " + what);
  }

  double ToDouble(py::handle value, const std::string& what) const {
    PyObject* v = value.ptr();
    // Subclasses of float pass as well, numpy.float64 among them. Infinities and NaN are let
    // through here.
    if (PyFloat_Check(v)) return PyFloat_AsDouble(v);
    if (PyLong_Check(v)) {  // int and bool
      const double d = PyLong_AsDouble(v);
      // -1.0 is both a valid result and the error mark, so the interpreter's error state has to
      // decide.
      if (d == -1.0 && PyErr_Occurred()) {
        if (!PyErr_ExceptionMatches(PyExc_OverflowError)) throw py::error_already_set();
        PyErr_Clear();
        // As Python's float() refuses it: no double holds it (1e400, a float literal, is inf).
        const std::string digits = py::str(py::reinterpret_steal<py::object>(PyNumber_Absolute(v)));
        // The digits are counted rather than printed: 10**400 is reported as an int of 401 digits.
        // The absolute value was taken first so that a minus sign is not counted.
        BadValue(what + " is too large for a double: an int of " + std::to_string(digits.size()) + " digits");
      }
      return d;
    }
    // numpy scalars, Fraction, Decimal: whatever float() takes but a text.
    const bool floats = Py_TYPE(v)->tp_as_number != nullptr && Py_TYPE(v)->tp_as_number->nb_float != nullptr;
    const bool indexes = PyIndex_Check(v);
    if (PyUnicode_Check(v) || PyBytes_Check(v) || (!floats && !indexes)) WrongType(value, what, Kind::kNumber);
    // The float slot is preferred; an object that offers just __index__ is turned into an int
    // instead.
    const py::object f = py::reinterpret_steal<py::object>(floats ? PyNumber_Float(v) : PyNumber_Index(v));
    if (!f) {
      if (PyErr_ExceptionMatches(PyExc_OverflowError)) {
        PyErr_Clear();
        BadValue(what + " is too large for a double: " + ShortRepr(value));
      }
      if (PyErr_ExceptionMatches(PyExc_TypeError)) {  // an array of more than one value, say
        PyErr_Clear();
        WrongType(value, what, Kind::kNumber);
      }
      throw py::error_already_set();
    }
    // The object is now a real float or int, so this second pass ends in one of the first two
    // branches. An int too large for a double gets the same refusal as one passed directly.
    return ToDouble(f, what);
  }

  std::int64_t ToInteger(py::handle value, const std::string& what) const {
    // bool is an int in Python and reads as 0 or 1; a float is refused even when whole.
    if (PyFloat_Check(value.ptr()) || !PyIndex_Check(value.ptr())) WrongType(value, what, Kind::kInteger);
    const py::int_ i = py::reinterpret_steal<py::int_>(PyNumber_Index(value.ptr()));
    if (!i) {
      if (!PyErr_ExceptionMatches(PyExc_TypeError)) throw py::error_already_set();
      PyErr_Clear();  // an array of more than one value, say
      WrongType(value, what, Kind::kInteger);
    }
    // A value beyond 64 bits sets this flag instead of raising, so 10**30 gets the same range
    // message as a value just outside the bounds.
    int overflow = 0;
    const long long v = PyLong_AsLongLongAndOverflow(i.ptr(), &overflow);
    // -1 alone is an ordinary value; it is a failure when an error is set with it.
    if (v == -1 && PyErr_Occurred()) throw py::error_already_set();
    if (overflow != 0 || v < param_.min || v > param_.max) {
      BadValue(what + " must be an integer from " + std::to_string(param_.min) + " to " + std::to_string(param_.max) +
               ", not " + ShortRepr(i));
    }
    return v;
  }

  std::string ToText(py::handle value, const std::string& what) const {
    if (!PyUnicode_Check(value.ptr())) WrongType(value, what, Kind::kText);
    // The size is taken from Python, so a null character inside the text does not cut it short.
    Py_ssize_t size = 0;
    // The buffer belongs to the Python string, which is why the text is copied on return.
    const char* utf8 = PyUnicode_AsUTF8AndSize(value.ptr(), &size);
    if (utf8 == nullptr) {
      PyErr_Clear();
      BadValue(what + " is not valid text (it holds a lone surrogate): " + ShortRepr(value));
    }
    return {utf8, static_cast<std::size_t>(size)};
  }

  // Each item of an iterable (a str is text, not a sequence of its characters).
  template <typename Item>
  std::vector<Item> ToList(py::handle value, Item (Converter::*item)(py::handle, const std::string&) const) const {
    // These three can be iterated, so they must be refused before an iterator is asked for: a dict
    // would otherwise yield its keys.
    if (PyUnicode_Check(value.ptr()) || PyBytes_Check(value.ptr()) || PyDict_Check(value.ptr())) {
      WrongType(value, param_.name, param_.kind);
    }
    const py::object iterator = py::reinterpret_steal<py::object>(PyObject_GetIter(value.ptr()));
    if (!iterator) {
      PyErr_Clear();
      WrongType(value, param_.name, param_.kind);
    }
    std::vector<Item> out;
    while (PyObject* next = PyIter_Next(iterator.ptr())) {
      const py::object held = py::reinterpret_steal<py::object>(next);
      // The index is the number of items stored so far, so the third is named "[2]". The item is
      // held by an owning object, which releases it even when the conversion throws.
      out.push_back((this->*item)(held, param_.name + "[" + std::to_string(out.size()) + "]"));
    }
    // A null from PyIter_Next means either the end or an exception raised by the iterator, and
    // this test tells them apart.
    if (PyErr_Occurred()) throw py::error_already_set();
    return out;
  }

  std::vector<double> ToNumbers(py::handle value) const {
    // A NumPy array of bools, integers or floats is copied in one go, not item by item.
    if (py::isinstance<py::array>(value)) {
      const auto a = py::reinterpret_borrow<py::array>(value);
      const char kind = a.dtype().kind();
      // Arrays of another kind or shape go through the item path below, where a refusal names the
      // item at fault.
      if ((kind == 'b' || kind == 'i' || kind == 'u' || kind == 'f') && a.ndim() == 1) {
        // The conversion yields contiguous doubles, so the pointer range below is right even for a
        // strided slice such as a[::2].
        const auto d = py::array_t<double, py::array::c_style | py::array::forcecast>::ensure(value);
        if (!d) throw py::error_already_set();
        return {d.data(), d.data() + d.size()};
      }
    }
    return ToList<double>(value, &Converter::ToDouble);
  }

  Arguments::Value Convert(py::handle value) const {
    const std::string& what = param_.name;
    switch (param_.kind) {
      case Kind::kNumber:
        return ToDouble(value, what);
      case Kind::kInteger:
        return ToInteger(value, what);
      case Kind::kText:
        return ToText(value, what);
      case Kind::kNumbers:
        return ToNumbers(value);
      case Kind::kTexts:
        return ToList<std::string>(value, &Converter::ToText);
      case Kind::kFlag:
        // 0 and 1 are refused here, although the reverse holds for integers: ToInteger takes True
        // as 1.
        if (!PyBool_Check(value.ptr())) WrongType(value, what, Kind::kFlag);
        return value.ptr() == Py_True;
      case Kind::kObject:
        // Takes a reference of its own, so the object outlives the call's argument tuple.
        return py::reinterpret_borrow<py::object>(value);
    }
    return std::monostate{};
  }

 private:
  // References, not copies: a Converter must not outlive the function name and the parameter it
  // was made from. Read uses it as a temporary within one expression.
  const std::string& function_;
  const Param& param_;
};

// Defaults are taken as they are, without conversion, so a default must already have the type its
// kind is read as. Required ends up empty here, but Read has refused a missing required argument
// before this is reached.
Arguments::Value FromDefault(const Default& d) {
  return std::visit(
      [](const auto& v) -> Arguments::Value {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, Required> || std::is_same_v<T, NoneDefault>) {
          return std::monostate{};
        } else {
          return v;
        }
      },
      d);
}

}  // namespace

// The checks run in a fixed order: too many positional arguments, then unknown or repeated
// keywords, then missing ones, and values last. A call of the wrong shape is thus refused before
// any value is converted.
Arguments Signature::Read(const py::args& args, const py::kwargs& kwargs) const {
  // The call's shape first, with CPython's own wording (a method counts its self, as Python's do).
  const std::string name = function_ + "()";
  const std::size_t self = method_ ? 1 : 0;
  if (args.size() > positional_) {
    std::size_t required = 0;
    for (std::size_t i = 0; i < positional_; ++i) required += std::holds_alternative<Required>(params_[i].fallback);
    // With one of two positional parameters required, three arguments give "takes from 1 to 2
    // positional arguments but 3 were given". A method without parameters, called with one, gives
    // "takes 1 positional argument but 2 were given".
    const std::string takes = required == positional_
                                  ? Plural(positional_ + self, "positional argument", "positional arguments")
                                  : "from " + std::to_string(required + self) + " to " +
                                        Plural(positional_ + self, "positional argument", "positional arguments");
    Raise(PyExc_TypeError, name + " takes " + takes + " but " + std::to_string(args.size() + self) +
                               (args.size() + self == 1 ? " was" : " were") + " given");
  }
  // Borrowed handles, kept alive by args and kwargs for the length of the call. A null handle
  // marks a parameter that was not passed.
  std::vector<py::handle> given(params_.size());
  for (std::size_t i = 0; i < args.size(); ++i) given[i] = args[i];
  for (const auto& [key, value] : kwargs) {
    const std::string k = py::str(key);
    // The search covers the positional parameters too, so those may also be passed by name.
    const auto it = std::find_if(params_.begin(), params_.end(), [&](const Param& p) { return p.name == k; });
    if (it == params_.end()) Raise(PyExc_TypeError, name + " got an unexpected keyword argument " + ShortRepr(key));
    const auto index = static_cast<std::size_t>(it - params_.begin());
    // Reached when a parameter was filled by position and is then named again as a keyword.
    if (given[index]) Raise(PyExc_TypeError, name + " got multiple values for argument '" + k + "'");
    given[index] = value;
  }
  // Two lists, because missing positional arguments are reported first and in a message of their
  // own.
  std::vector<std::string> missingPositional;
  std::vector<std::string> missingKeyword;
  for (std::size_t i = 0; i < params_.size(); ++i) {
    if (!given[i] && std::holds_alternative<Required>(params_[i].fallback)) {
      (i < positional_ ? missingPositional : missingKeyword).push_back(params_[i].name);
    }
  }
  if (!missingPositional.empty()) {
    Raise(PyExc_TypeError, name + " missing " +
                               Plural(missingPositional.size(), "required positional argument",
                                      "required positional arguments") +
                               ": " + NameList(missingPositional));
  }
  if (!missingKeyword.empty()) {
    Raise(PyExc_TypeError, name + " missing " +
                               Plural(missingKeyword.size(), "required keyword-only argument",
                                      "required keyword-only arguments") +
                               ": " + NameList(missingKeyword));
  }

  Arguments out;
  out.signature_ = this;
  // Both vectors run parallel to params_: one index gives a parameter, its value and whether it
  // was given.
  out.values_.resize(params_.size());
  out.given_.resize(params_.size());
  for (std::size_t i = 0; i < params_.size(); ++i) {
    const Param& p = params_[i];
    if (!given[i]) {
      out.values_[i] = FromDefault(p.fallback);
    } else if (given[i].is_none() && std::holds_alternative<NoneDefault>(p.fallback)) {
      // An explicit None for a parameter that defaults to None is the same as leaving it out, so
      // given_ stays false. For other defaults None goes to the Converter, which refuses it unless
      // the kind is kObject.
      out.values_[i] = std::monostate{};
    } else {
      // Values are converted in declaration order, so with several bad ones the first declared is
      // reported.
      out.values_[i] = Converter(function_, p).Convert(given[i]);
      out.given_[i] = true;
    }
  }
  return out;
}

// Null means the value is None. T must be the type stored for the kind, which the getters below
// ensure by naming the two together. The pointer refers into values_ and is valid as long as this
// Arguments is.
template <typename T>
const T* Arguments::Get(std::string_view name, Kind kind) const {
  const auto& params = signature_->params_;
  for (std::size_t i = 0; i < params.size(); ++i) {
    if (params[i].name != name) continue;
    // A parameter read as the wrong kind ends in the same logic_error as a name that was not
    // declared.
    if (params[i].kind != kind) break;
    if (std::holds_alternative<std::monostate>(values_[i])) return nullptr;
    return &std::get<T>(values_[i]);
  }
  throw std::logic_error(Function() + "(): no " + Wanted(kind) + " parameter " + std::string(name));
}

namespace {
// Returns the reference it was given, so getters that return by reference point into the Arguments
// and must not be used after it is gone.
template <typename T>
const T& Present(const T* v, const std::string& function, std::string_view name) {
  // A getter without Optional on a parameter that may be None is the binding's mistake.
  if (v == nullptr) throw std::logic_error(function + "(): " + std::string(name) + " may be None");
  return *v;
}
// Copies the value out, so the optional does not depend on the Arguments.
template <typename T>
std::optional<T> Maybe(const T* v) {
  return v ? std::optional<T>(*v) : std::nullopt;
}
}  // namespace

double Arguments::Number(std::string_view name) const {
  return Present(Get<double>(name, Kind::kNumber), Function(), name);
}
std::optional<double> Arguments::OptionalNumber(std::string_view name) const {
  return Maybe(Get<double>(name, Kind::kNumber));
}
std::int64_t Arguments::Integer(std::string_view name) const {
  return Present(Get<std::int64_t>(name, Kind::kInteger), Function(), name);
}
std::optional<std::int64_t> Arguments::OptionalInteger(std::string_view name) const {
  return Maybe(Get<std::int64_t>(name, Kind::kInteger));
}
int Arguments::Int(std::string_view name) const {
  const std::int64_t v = Integer(name);
  // The declared bounds were enforced when the call was read. A value that still does not fit
  // means those bounds are wider than int, which is the binding's error and not the caller's.
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
    throw std::logic_error(Function() + "(): " + std::string(name) + " is declared wider than int");
  }
  return static_cast<int>(v);
}
std::optional<int> Arguments::OptionalInt(std::string_view name) const {
  // None has to be caught first, since Int throws on it.
  if (!Get<std::int64_t>(name, Kind::kInteger)) return std::nullopt;
  return Int(name);
}
const std::string& Arguments::Text(std::string_view name) const {
  return Present(Get<std::string>(name, Kind::kText), Function(), name);
}
std::optional<std::string> Arguments::OptionalText(std::string_view name) const {
  return Maybe(Get<std::string>(name, Kind::kText));
}
const std::vector<double>& Arguments::Numbers(std::string_view name) const {
  return Present(Get<std::vector<double>>(name, Kind::kNumbers), Function(), name);
}
std::optional<std::vector<double>> Arguments::OptionalNumbers(std::string_view name) const {
  return Maybe(Get<std::vector<double>>(name, Kind::kNumbers));
}
const std::vector<std::string>& Arguments::Texts(std::string_view name) const {
  return Present(Get<std::vector<std::string>>(name, Kind::kTexts), Function(), name);
}
std::optional<std::vector<std::string>> Arguments::OptionalTexts(std::string_view name) const {
  return Maybe(Get<std::vector<std::string>>(name, Kind::kTexts));
}
bool Arguments::Flag(std::string_view name) const { return Present(Get<bool>(name, Kind::kFlag), Function(), name); }
// An empty value becomes None, so a caller of this getter needs no separate optional form.
py::object Arguments::Object(std::string_view name) const {
  const py::object* v = Get<py::object>(name, Kind::kObject);
  return v ? *v : py::none();
}

// Tells whether the function declares the parameter, not whether the call passed it. This lets
// shared reading code cope with a list from which Without has removed a name.
bool Arguments::Has(std::string_view name) const { return signature_->Find(name) != nullptr; }

// False both for an omitted argument and for None where None is the default. An unknown name
// throws instead of reading as not given.
bool Arguments::Given(std::string_view name) const {
  const auto& params = signature_->params_;
  for (std::size_t i = 0; i < params.size(); ++i) {
    if (params[i].name == name) return given_[i];
  }
  throw std::logic_error(Function() + "(): no parameter " + std::string(name));
}

// With an empty name the message is about the call as a whole, as in "plan(): takes exactly one of
// ...".
void Arguments::Refuse(std::string_view name, std::string_view what) const {
  Raise(PyExc_ValueError, Function() + "(): " + (name.empty() ? "" : std::string(name) + " ") + std::string(what));
}

void Arguments::RefuseType(std::string_view name, std::string_view what) const {
  Raise(PyExc_TypeError, Function() + "(): " + (name.empty() ? "" : std::string(name) + " ") + std::string(what));
}

// CPython looks for this separator in the docstring of a built-in: what precedes it becomes
// __text_signature__, which inspect.signature reads, and the rest is shown as the documentation.
std::string DocWithSignature(const Signature& signature, const char* doc) {
  return signature.Text() + "\n--\n\n" + doc;
}

}  // namespace sorvane::python
