// Preloaded into a Qt Widgets program (LD_PRELOAD) by the start-up driver, so the program under
// measurement is the one users run, unchanged. When the first top-level widget has painted and
// its frame has been flushed (and, on X, the server has taken it: one round trip), it writes
//   "<CLOCK_MONOTONIC ns> <peak RSS KiB> <CPU time µs>"
// to the file descriptor in SORVANE_BENCH_FD (the CPU time, user and system, tells the program's
// own work from waiting when other work shares the machine). With SORVANE_BENCH_SETTLE_MS=N it then lets the
// program run N ms more (work it does at its first idle moment included) and appends " <peak RSS
// KiB>" as it stands then. Then it ends the process at once (_exit), so no program pays for its
// own teardown.

#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#if __has_include(<xcb/xcb.h>)
#include <xcb/xcb.h>
#define SORVANE_BENCH_HAS_XCB 1
#endif

namespace {

long PeakRssKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

long long CpuMicroseconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000LL + usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
}

long long NowNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// Waits until the X server has handled every request sent so far (the frame's image included).
void RoundTrip() {
#ifdef SORVANE_BENCH_HAS_XCB
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* c = x11 != nullptr ? x11->connection() : nullptr;
  if (c == nullptr) return;
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
#endif
}

void Write(int fd, const char* text) {
  for (ssize_t left = static_cast<ssize_t>(std::strlen(text)); left > 0;) {
    const ssize_t n = ::write(fd, text, static_cast<size_t>(left));
    if (n <= 0) return;
    text += n;
    left -= n;
  }
}

class FirstFrame : public QObject {
 public:
  FirstFrame(int fd, int settleMs) : m_fd(fd), m_settleMs(settleMs) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!m_seen && event->type() == QEvent::Paint && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow()) {
      m_seen = true;
      // The window paints first, its children after it, then the frame is flushed: a zero
      // timer posted now runs once that has all happened.
      QTimer::singleShot(0, this, [this] { Report(); });
    }
    return false;
  }

 private:
  void Report() {
    RoundTrip();
    char line[96];
    std::snprintf(line, sizeof line, "%lld %ld %lld", NowNs(), PeakRssKiB(), CpuMicroseconds());
    Write(m_fd, line);
    if (m_settleMs <= 0) Finish();
    QTimer::singleShot(m_settleMs, this, [this] {
      char more[32];
      std::snprintf(more, sizeof more, " %ld", PeakRssKiB());
      Write(m_fd, more);
      Finish();
    });
  }

  void Finish() {
    Write(m_fd, "\n");
    ::close(m_fd);
    _exit(0);
  }

  int m_fd;
  int m_settleMs;
  bool m_seen = false;
};

void Install() {
  const char* fd = std::getenv("SORVANE_BENCH_FD");
  if (fd == nullptr) return;
  const char* settle = std::getenv("SORVANE_BENCH_SETTLE_MS");
  qApp->installEventFilter(new FirstFrame(std::atoi(fd), settle != nullptr ? std::atoi(settle) : 0));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(Install)
