// The Windows side of cli_compare.py: reads "<function> <argument bits>" lines (sin, cos, tan,
// atan, asin, exp, log, log10, sincos) and writes each result's bits as this platform's library returns them, with the
// same compiler and options as sorvane-calc.exe:
//   <function> <argument bits> <result bits>   (sincos: a sincos_sin and a sincos_cos line)
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

double Value(std::uint64_t b) {
  double x;
  std::memcpy(&x, &b, sizeof x);
  return x;
}

std::uint64_t Bits(double x) {
  std::uint64_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}

void Put(const char* name, std::uint64_t in, double out) {
  std::printf("%s %016" PRIx64 " %016" PRIx64 "\n", name, in, Bits(out));
}

}  // namespace

int main() {
  char name[16];
  std::uint64_t in;
  while (std::scanf("%15s %" SCNx64, name, &in) == 2) {
    volatile double x = Value(in);
    if (std::strcmp(name, "sin") == 0) Put(name, in, std::sin(x));
    else if (std::strcmp(name, "cos") == 0) Put(name, in, std::cos(x));
    else if (std::strcmp(name, "atan") == 0) Put(name, in, std::atan(x));
    else if (std::strcmp(name, "asin") == 0) Put(name, in, std::asin(x));
    else if (std::strcmp(name, "tan") == 0) Put(name, in, std::tan(x));
    else if (std::strcmp(name, "exp") == 0) Put(name, in, std::exp(x));
    else if (std::strcmp(name, "log") == 0) Put(name, in, std::log(x));
    else if (std::strcmp(name, "log10") == 0) Put(name, in, std::log10(x));
    else if (std::strcmp(name, "sincos") == 0) {
      double s = 0, c = 0;
      sincos(x, &s, &c);
      Put("sincos_sin", in, s);
      Put("sincos_cos", in, c);
    } else {
      std::fprintf(stderr, "mathprobe: unknown function %s\n", name);
      return 2;
    }
  }
  return 0;
}
