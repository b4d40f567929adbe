/* Preloaded into the Linux sorvane-calc by cli_compare.py: every call of sin, cos, sincos, tan,
 * atan, asin, exp, log and log10 is logged (function, argument bits and this library's result bits) to
 * $SORVANE_SHIM_LOG, and where
 * $SORVANE_SHIM_TABLE gives a result for that function and argument (bits, as another platform's
 * library returned it), that result is returned instead of this library's. So the core's own
 * compiled formulas are recomputed with the other platform's function results. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <inttypes.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { kSin, kCos, kTan, kAtan, kAsin, kExp, kLog, kLog10, kSinCosSin, kSinCosCos, kFunctions };
static const char* const kNames[kFunctions] = {"sin", "cos",  "tan",   "atan",       "asin",
                                               "exp", "log",  "log10", "sincos_sin", "sincos_cos"};

struct Entry {
  int fn;
  uint64_t in, out;
};
static struct Entry* table;
static size_t entries;
static FILE* logFile;
static int loaded;

static uint64_t Bits(double x) {
  uint64_t b;
  memcpy(&b, &x, sizeof b);
  return b;
}
static double Value(uint64_t b) {
  double x;
  memcpy(&x, &b, sizeof x);
  return x;
}

static int Compare(const void* a, const void* b) {
  const struct Entry* x = a;
  const struct Entry* y = b;
  if (x->fn != y->fn) return x->fn < y->fn ? -1 : 1;
  return x->in < y->in ? -1 : x->in > y->in ? 1 : 0;
}

static void Load(void) {
  if (loaded) return;
  loaded = 1;
  const char* logPath = getenv("SORVANE_SHIM_LOG");
  if (logPath != NULL) logFile = fopen(logPath, "w");
  const char* tablePath = getenv("SORVANE_SHIM_TABLE");
  FILE* f = tablePath != NULL ? fopen(tablePath, "r") : NULL;
  if (f == NULL) return;
  size_t capacity = 0;
  char name[16];
  uint64_t in, out;
  while (fscanf(f, "%15s %" SCNx64 " %" SCNx64, name, &in, &out) == 3) {
    for (int fn = 0; fn < kFunctions; ++fn) {
      if (strcmp(name, kNames[fn]) != 0) continue;
      if (entries == capacity) {
        capacity = capacity != 0 ? 2 * capacity : 1024;
        table = realloc(table, capacity * sizeof *table);
        if (table == NULL) abort();
      }
      table[entries++] = (struct Entry){fn, in, out};
    }
  }
  fclose(f);
  qsort(table, entries, sizeof *table, Compare);
}

static const struct Entry* Find(int fn, double x) {
  const struct Entry key = {fn, Bits(x), 0};
  return entries != 0 ? bsearch(&key, table, entries, sizeof *table, Compare) : NULL;
}

static double Call(int fn, double x, double (*real)(double)) {
  Load();
  const double own = real(x);
  if (logFile != NULL) fprintf(logFile, "%s %016" PRIx64 " %016" PRIx64 "\n", kNames[fn], Bits(x), Bits(own));
  const struct Entry* hit = Find(fn, x);
  return hit != NULL ? Value(hit->out) : own;
}

#define REAL(name) ((double (*)(double))dlsym(RTLD_NEXT, #name))

double sin(double x) { return Call(kSin, x, REAL(sin)); }
double cos(double x) { return Call(kCos, x, REAL(cos)); }
double atan(double x) { return Call(kAtan, x, REAL(atan)); }
double asin(double x) { return Call(kAsin, x, REAL(asin)); }
double tan(double x) { return Call(kTan, x, REAL(tan)); }
double exp(double x) { return Call(kExp, x, REAL(exp)); }
double log(double x) { return Call(kLog, x, REAL(log)); }
double log10(double x) { return Call(kLog10, x, REAL(log10)); }
/* The compiler joins a sin and a cos of one argument into one sincos call, on both platforms;
 * its two halves are looked up as results of sincos, which need not be those of sin and cos. */
void sincos(double x, double* s, double* c) {
  Load();
  static void (*real)(double, double*, double*);
  if (real == NULL) real = (void (*)(double, double*, double*))dlsym(RTLD_NEXT, "sincos");
  real(x, s, c);
  if (logFile != NULL) {
    fprintf(logFile, "sincos_sin %016" PRIx64 " %016" PRIx64 "\n", Bits(x), Bits(*s));
    fprintf(logFile, "sincos_cos %016" PRIx64 " %016" PRIx64 "\n", Bits(x), Bits(*c));
  }
  const struct Entry* hs = Find(kSinCosSin, x);
  const struct Entry* hc = Find(kSinCosCos, x);
  if (hs != NULL) *s = Value(hs->out);
  if (hc != NULL) *c = Value(hc->out);
}
