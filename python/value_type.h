#pragma once

// Result types as Python values: pickle (so a multiprocessing pool can return them), copy and
// deepcopy, == and hash by value, all from one list of the C++ struct's members.
//
// A type opts in by listing its members once, in a specialisation of ValueMembers:
//
//   template <> struct ValueMembers<LowerOrderOverlap> {
//     static constexpr const char* kName = "LowerOrderOverlap";
//     static auto Tie(auto& v) { return std::tie(v.order, v.from, v.to); }
//   };
//
// and its class calls DefineValue<T>(cls). A member may be a double, an integer, a bool, an enum,
// a std::string, a std::optional or std::vector of those, or another struct with ValueMembers.
//
// Two values are equal when every member is: doubles when they are the same double (the same
// bits, and any NaN equals any NaN, so a result equals its copy even where a figure is NaN;
// 0.0 and -0.0 differ, as the CSV and JSON outputs keep them apart). The hash agrees with it.
// The pickled state is (version, members as nested tuples): plain Python values, readable by a
// later version that knows this one.

#include <pybind11/pybind11.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace sorvane::python {

template <typename T>
struct ValueMembers;  // specialised per type: kName and Tie(auto&)

namespace value_detail {

template <typename T>
concept HasMembers = requires(T& v) { ValueMembers<T>::Tie(v); };

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <typename T>
struct IsVector : std::false_type {};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {};

// The size a struct of these members, in this order, has: a Tie that misses a member (one added
// to the struct later) gives another size than the struct's, and the build stops.
template <typename... M>
constexpr std::size_t LaidOutSize() {
  std::size_t size = 0;
  std::size_t align = 1;
  ((size = (size + alignof(M) - 1) / alignof(M) * alignof(M) + sizeof(M), align = std::max(align, alignof(M))), ...);
  return (size + align - 1) / align * align;
}

template <typename T>
constexpr bool TiesEveryMember() {
  using Tied = decltype(ValueMembers<T>::Tie(std::declval<T&>()));
  return []<typename... M>(std::type_identity<std::tuple<M&...>>) {
    return LaidOutSize<M...>() == sizeof(T);
  }(std::type_identity<Tied>{});
}

[[noreturn]] inline void BadState(const char* type) {
  throw pybind11::value_error(std::string("not a pickled ") + type + " of this version");
}

template <typename T>
pybind11::object ToState(const T& v) {
  if constexpr (HasMembers<T>) {
    static_assert(TiesEveryMember<T>(), "ValueMembers<T>::Tie must list every member of T, in order");
    return std::apply([](const auto&... m) { return pybind11::make_tuple(ToState(m)...); }, ValueMembers<T>::Tie(v));
  } else if constexpr (IsOptional<T>::value) {
    return v ? ToState(*v) : pybind11::none();
  } else if constexpr (IsVector<T>::value) {
    pybind11::list out;
    for (const auto& item : v) out.append(ToState(item));
    return out;
  } else if constexpr (std::is_enum_v<T>) {
    return pybind11::int_(static_cast<std::int64_t>(v));
  } else {
    return pybind11::cast(v);
  }
}

template <typename T>
void FromState(pybind11::handle s, T& v, const char* type) {
  if constexpr (HasMembers<T>) {
    auto members = ValueMembers<T>::Tie(v);
    constexpr std::size_t n = std::tuple_size_v<decltype(members)>;
    if (!pybind11::isinstance<pybind11::tuple>(s) || pybind11::len(s) != n) BadState(type);
    const auto t = pybind11::reinterpret_borrow<pybind11::tuple>(s);
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      (FromState(t[I], std::get<I>(members), type), ...);
    }(std::make_index_sequence<n>{});
  } else if constexpr (IsOptional<T>::value) {
    if (s.is_none()) {
      v.reset();
    } else {
      v.emplace();
      FromState(s, *v, type);
    }
  } else if constexpr (IsVector<T>::value) {
    if (!pybind11::isinstance<pybind11::list>(s)) BadState(type);
    v.clear();
    for (pybind11::handle item : s) FromState(item, v.emplace_back(), type);
  } else if constexpr (std::is_enum_v<T>) {
    if (!PyLong_CheckExact(s.ptr())) BadState(type);
    v = static_cast<T>(s.cast<std::int64_t>());
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!PyBool_Check(s.ptr())) BadState(type);
    v = s.ptr() == Py_True;
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!PyFloat_CheckExact(s.ptr())) BadState(type);
    v = PyFloat_AsDouble(s.ptr());
  } else if constexpr (std::is_integral_v<T>) {
    if (!PyLong_CheckExact(s.ptr())) BadState(type);
    int overflow = 0;
    const long long i = PyLong_AsLongLongAndOverflow(s.ptr(), &overflow);
    if (overflow != 0 || std::cmp_less(i, std::numeric_limits<T>::min()) ||
        std::cmp_greater(i, std::numeric_limits<T>::max())) {
      BadState(type);
    }
    v = static_cast<T>(i);
  } else {
    if (!PyUnicode_Check(s.ptr())) BadState(type);
    v = s.cast<T>();
  }
}

template <typename T>
bool Same(const T& a, const T& b) {
  if constexpr (HasMembers<T>) {
    const auto ma = ValueMembers<T>::Tie(a);
    const auto mb = ValueMembers<T>::Tie(b);
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
      return (Same(std::get<I>(ma), std::get<I>(mb)) && ...);
    }(std::make_index_sequence<std::tuple_size_v<decltype(ma)>>{});
  } else if constexpr (IsOptional<T>::value) {
    return a.has_value() == b.has_value() && (!a || Same(*a, *b));
  } else if constexpr (IsVector<T>::value) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (!Same(a[i], b[i])) return false;
    }
    return true;
  } else if constexpr (std::is_floating_point_v<T>) {
    return (std::isnan(a) && std::isnan(b)) ||
           std::bit_cast<std::uint64_t>(double{a}) == std::bit_cast<std::uint64_t>(double{b});
  } else {
    return a == b;
  }
}

inline void Mix(std::size_t& h, std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); }

template <typename T>
void Hash(const T& v, std::size_t& h) {
  if constexpr (HasMembers<T>) {
    std::apply([&](const auto&... m) { (Hash(m, h), ...); }, ValueMembers<T>::Tie(v));
  } else if constexpr (IsOptional<T>::value) {
    Mix(h, v ? 1 : 0);
    if (v) Hash(*v, h);
  } else if constexpr (IsVector<T>::value) {
    Mix(h, v.size());
    for (const auto& item : v) Hash(item, h);
  } else if constexpr (std::is_floating_point_v<T>) {
    Mix(h, std::isnan(v) ? 0x7ff8000000000000ULL : std::bit_cast<std::uint64_t>(double{v}));
  } else if constexpr (std::is_enum_v<T>) {
    Mix(h, static_cast<std::size_t>(v));
  } else {
    Mix(h, std::hash<T>{}(v));
  }
}

}  // namespace value_detail

// The state's first item: ValueMembers<T>::kVersion where a type declares one (raise it when
// the members change), else 1.
template <typename T>
constexpr int StateVersion() {
  if constexpr (requires { ValueMembers<T>::kVersion; }) {
    return ValueMembers<T>::kVersion;
  } else {
    return 1;
  }
}

template <typename T, typename Class>
void DefineValue(Class& cls) {
  namespace py = pybind11;
  using namespace value_detail;
  cls.def(py::pickle(
      [](const T& v) { return py::make_tuple(StateVersion<T>(), ToState(v)); },
      [](const py::tuple& state) {
        if (state.size() != 2 || !PyLong_CheckExact(state[0].ptr()) || !py::int_(StateVersion<T>()).equal(state[0])) {
          BadState(ValueMembers<T>::kName);
        }
        T v;
        FromState(state[1], v, ValueMembers<T>::kName);
        return v;
      }));
  // Every protocol the way protocol 2 does it (copyreg.__newobj__, then __setstate__): below 2,
  // Python's own reduction would build the object through object.__new__, which a compiled
  // class refuses.
  cls.def("__reduce_ex__", [](const py::object& self, const py::object& /*protocol*/) {
    return py::make_tuple(py::module_::import("copyreg").attr("__newobj__"), py::make_tuple(py::type::of(self)),
                          self.attr("__getstate__")());
  });
  cls.def("__copy__", [](const T& v) { return T(v); });
  cls.def("__deepcopy__", [](const T& v, const py::object& /*memo*/) { return T(v); }, py::arg("memo"));
  cls.def("__eq__", [](const T& a, const py::object& b) -> py::object {
    if (!py::isinstance<T>(b)) return py::reinterpret_borrow<py::object>(Py_NotImplemented);
    return py::bool_(Same(a, b.cast<const T&>()));
  });
  cls.def("__ne__", [](const T& a, const py::object& b) -> py::object {
    if (!py::isinstance<T>(b)) return py::reinterpret_borrow<py::object>(Py_NotImplemented);
    return py::bool_(!Same(a, b.cast<const T&>()));
  });
  cls.def("__hash__", [](const T& v) {
    std::size_t h = 0;
    Hash(v, h);
    return static_cast<py::ssize_t>(h >> 1);  // never -1, which Python reserves for errors
  });
}

}  // namespace sorvane::python
