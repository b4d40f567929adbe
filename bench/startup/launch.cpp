// Runs programs in alternating turns and compares each with the first (the floor):
//   launch <firstframe.so> <pairs> <settle ms> <floor> <program>...
// A program argument is one word list: leading NAME=VALUE words are its environment, then the
// executable. Every run is exec'd the same way, with the first-frame hook preloaded
// (firstframe.cpp); the time counts from just before fork until the hook reports the first frame
// flushed, and the peak resident set and the CPU time are the ones the hook read then (and, with
// a settle time, the peak resident set that many ms later). One round runs every program once, the first to run moving on by one each round.
// Printed: each run, then per program the medians and the median of its per-round ratios to the
// floor, with their spread (25th and 75th percentile).

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Program {
  std::string label;
  std::vector<std::string> env;  // NAME=VALUE
  std::string path;
};

struct Run {
  double ms = 0;
  double cpuMs = 0;
  long rssKiB = 0;
  long settledKiB = 0;
};

Program ParseProgram(const std::string& spec) {
  Program p;
  p.label = spec;
  std::istringstream words(spec);
  for (std::string word; words >> word;) {
    if (p.path.empty() && word.find('=') != std::string::npos && word.find('/') == std::string::npos) {
      p.env.push_back(word);
    } else if (p.path.empty()) {
      p.path = word;
    }
  }
  return p;
}

long long NowNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

bool RunOnce(const Program& program, const std::string& hook, int settleMs, Run* out) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  const long long t0 = NowNs();
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    setenv("LD_PRELOAD", hook.c_str(), 1);
    setenv("SORVANE_BENCH_FD", std::to_string(fds[1]).c_str(), 1);
    setenv("SORVANE_BENCH_SETTLE_MS", std::to_string(settleMs).c_str(), 1);
    for (const std::string& e : program.env) putenv(const_cast<char*>(e.c_str()));
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    execl(program.path.c_str(), program.path.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::string text;
  char buf[128];
  pollfd pfd{fds[0], POLLIN, 0};
  while (poll(&pfd, 1, 30000) > 0) {
    const ssize_t n = read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    text.append(buf, static_cast<size_t>(n));
  }
  close(fds[0]);
  int status = 0;
  if (waitpid(pid, &status, WNOHANG) == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  long long ns = 0, cpuUs = 0;
  long rss = 0, settled = 0;
  const int got = std::sscanf(text.c_str(), "%lld %ld %lld %ld", &ns, &rss, &cpuUs, &settled);
  if (got < 3) return false;
  out->ms = static_cast<double>(ns - t0) / 1e6;
  out->cpuMs = static_cast<double>(cpuUs) / 1e3;
  out->rssKiB = rss;
  out->settledKiB = got == 4 ? settled : rss;
  return true;
}

double Quantile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  if (v.empty()) return 0;
  const double at = q * static_cast<double>(v.size() - 1);
  const auto lo = static_cast<std::size_t>(at);
  const std::size_t hi = std::min(lo + 1, v.size() - 1);
  return v[lo] + (v[hi] - v[lo]) * (at - static_cast<double>(lo));
}

std::string LoadAverage() {
  std::ifstream f("/proc/loadavg");
  std::string a, b, c;
  f >> a >> b >> c;
  return a + " " + b + " " + c;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6) {
    std::fprintf(stderr, "usage: %s <firstframe.so> <pairs> <settle ms> <floor> <program>...\n", argv[0]);
    return 2;
  }
  const std::string hook = argv[1];
  const int rounds = std::atoi(argv[2]);
  const int settleMs = std::atoi(argv[3]);
  if (rounds < 1 || settleMs < 0) {
    std::fprintf(stderr, "%s: bad <pairs> or <settle ms>\n", argv[0]);
    return 2;
  }
  std::vector<Program> programs;
  for (int i = 4; i < argc; ++i) programs.push_back(ParseProgram(argv[i]));
  const std::size_t n = programs.size();

  std::printf("# load average before: %s\n", LoadAverage().c_str());
  // One warm-up run each: the first start after a build pays for reading files from disk.
  for (const Program& p : programs) {
    Run ignored;
    RunOnce(p, hook, settleMs, &ignored);
  }
  std::vector<std::vector<Run>> runs(n);
  for (int r = 0; r < rounds; ++r) {
    std::vector<Run> round(n);
    bool ok = true;
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t i = (static_cast<std::size_t>(r) + k) % n;
      if (!RunOnce(programs[i], hook, settleMs, &round[i])) {
        std::fprintf(stderr, "no first frame reported by %s\n", programs[i].label.c_str());
        ok = false;
      }
    }
    if (!ok) return 1;
    std::printf("# round %2d:", r + 1);
    for (std::size_t i = 0; i < n; ++i) {
      std::printf("  %7.2f ms %7.2f cpu %6ld KiB %6ld KiB", round[i].ms, round[i].cpuMs, round[i].rssKiB, round[i].settledKiB);
      runs[i].push_back(round[i]);
    }
    std::printf("\n");
  }
  std::printf("# load average after: %s\n", LoadAverage().c_str());

  std::printf("%-44s %8s %21s %7s %6s %8s %21s %8s %6s\n", "program", "frame ms", "ratio [p25, p75]", "cpu ms",
              "ratio", "peak KiB", "ratio [p25, p75]", "settled", "ratio");
  for (std::size_t i = 0; i < n; ++i) {
    std::vector<double> ms, cpu, rss, settled, rMs, rCpu, rRss, rSettled;
    for (int r = 0; r < rounds; ++r) {
      const Run& a = runs[i][static_cast<std::size_t>(r)];
      const Run& f = runs[0][static_cast<std::size_t>(r)];
      ms.push_back(a.ms);
      cpu.push_back(a.cpuMs);
      rCpu.push_back(a.cpuMs / f.cpuMs);
      rss.push_back(static_cast<double>(a.rssKiB));
      settled.push_back(static_cast<double>(a.settledKiB));
      rMs.push_back(a.ms / f.ms);
      rRss.push_back(static_cast<double>(a.rssKiB) / static_cast<double>(f.rssKiB));
      rSettled.push_back(static_cast<double>(a.settledKiB) / static_cast<double>(f.settledKiB));
    }
    char timeRatio[64], rssRatio[64];
    std::snprintf(timeRatio, sizeof timeRatio, "%.3f [%.3f, %.3f]", Quantile(rMs, 0.5), Quantile(rMs, 0.25),
                  Quantile(rMs, 0.75));
    std::snprintf(rssRatio, sizeof rssRatio, "%.3f [%.3f, %.3f]", Quantile(rRss, 0.5), Quantile(rRss, 0.25),
                  Quantile(rRss, 0.75));
    std::string label = programs[i].label;
    if (label.size() > 44) label = "..." + label.substr(label.size() - 41);
    std::printf("%-44s %8.2f %21s %7.2f %6.3f %8.0f %21s %8.0f %6.3f\n", label.c_str(), Quantile(ms, 0.5), timeRatio,
                Quantile(cpu, 0.5), Quantile(rCpu, 0.5), Quantile(rss, 0.5), rssRatio, Quantile(settled, 0.5),
                Quantile(rSettled, 0.5));
  }
  return 0;
}
