#pragma once

// A result type's attributes as data: name, docstring and value of each, so that its
// properties, to_dict() and repr() come from one list and agree.

#include <pybind11/pybind11.h>

#include <string>
#include <vector>

#include "python/signature.h"

namespace sorvane::python {

inline constexpr bool kShown = true;

template <typename T>
struct Field {
  const char* name;
  const char* doc;
  pybind11::object (*get)(const T&);
  bool shown = false;  // one of the main figures repr() shows
};

// Read-only properties, to_dict() (every field, in order; toDictDoc its docstring) and a repr
// (fields is a static table: the bindings keep a reference to it)
// "sorvane.Type(a=1.0, b=...)" of the shown fields.
template <typename T, typename Class>
void DefineFields(Class& cls, const std::string& type, const std::vector<Field<T>>& fields, const char* toDictDoc) {
  namespace py = pybind11;
  for (const Field<T>& f : fields) {
    auto get = f.get;
    cls.def_property_readonly(f.name, [get](const T& v) { return get(v); }, f.doc);
  }
  DefMethod<T>(cls, Signature(type + ".to_dict", {}, {}, true), toDictDoc, [&fields](const T& v, const Arguments&) {
    py::dict d;
    for (const Field<T>& f : fields) d[f.name] = f.get(v);
    return d;
  });
  cls.def("__repr__", [type, &fields](const T& v) {
    std::string out = "sorvane." + type + "(";
    bool first = true;
    for (const Field<T>& f : fields) {
      if (!f.shown) continue;
      out += (first ? "" : ", ") + std::string(f.name) + "=" + std::string(py::repr(f.get(v)));
      first = false;
    }
    return out + ")";
  });
}

}  // namespace sorvane::python
