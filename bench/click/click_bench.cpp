// A Calculate click until its report is painted, against the floor: a plain dialog whose button
// writes a five-line text of six formatted numbers into a multi-line box. Each window runs in a
// process of its own with its event loop running; the two take turns, round after round.
//   sorvane_bench_click [rounds, default 21] [clicks per run, default 40]
// A click is timed from the moment the press is injected until the frame that paints the
// report's new text has been flushed (on X: and taken by the server, one round trip later); the
// repaints of the button and the box are in it. Under xcb the press and release are real X input
// (XTest); elsewhere they enter through the window-system interface, as a platform plugin hands
// input over. Before each click the input changes (the centre wavelength; the floor's numbers),
// so every click writes a new report. Ten warm-up clicks of each run are left out.
//   sorvane_bench_click --run floor|sorvane <clicks> [--trace]
// runs one window alone; --trace lists every widget the last click painted, with its area.

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#if __has_include(<xcb/xtest.h>)
#include <xcb/xcb.h>
#include <xcb/xtest.h>
#define SORVANE_BENCH_HAS_XTEST 1
#endif

#include "app/resources.h"
#include "platform/testing.h"
#include "res/dlg103.h"
#include "ui/sorvane_dlg.h"

using namespace sorvane::platform;
using namespace sorvane::ui;

namespace {

// The floor: one button, one multi-line box, and a report of the same shape as the program's.
class FloorDialog : public QDialog {
 public:
  FloorDialog() {
    setWindowTitle(QStringLiteral("Floor"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("结果输出"), this));
    box = new QPlainTextEdit(this);
    box->setReadOnly(true);
    box->setMinimumSize(480, 90);
    layout->addWidget(box);
    button = new QPushButton(QStringLiteral("计算"), this);
    layout->addWidget(button);
    connect(button, &QPushButton::clicked, this, [this] { Calculate(); });
  }

  double input = 500;
  QPlainTextEdit* box;
  QPushButton* button;

 private:
  void Calculate() {
    const double v[6] = {input / 298.7, input / 1711.3, input / 3377.9, input - 137.25, input + 141.5, 278.75 + input / 1e4};
    char text[512];
    std::snprintf(text, sizeof text,
                  "中心位置处线色散: %.4f nm/mm \n中心位置(平均)像素带宽: %.4f nm \n中心位置处单色光带宽(FWHM): %.4f nm "
                  "\n起始波长(理论): %.4f nm,终止波长(理论): %.4f nm \n摄谱范围(理论): %.4f nm",
                  v[0], v[1], v[2], v[3], v[4], v[5]);
    box->setPlainText(QString::fromUtf8(text));
  }
};

struct Target {
  std::string name;
  QWidget* window = nullptr;
  QAbstractButton* button = nullptr;
  QWidget* reportViewport = nullptr;
  std::function<void(int)> prepare;  // sets the input for click i
  std::vector<double> ms, cpuMs;  // wall time and the process's CPU time of each timed click
  std::map<std::string, std::pair<int, long long>> lastPaints;  // widget -> (paints, pixels)
};

double Quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const double at = q * static_cast<double>(v.size() - 1);
  const auto lo = static_cast<std::size_t>(at);
  const std::size_t hi = std::min(lo + 1, v.size() - 1);
  return v[lo] + (v[hi] - v[lo]) * (at - static_cast<double>(lo));
}

// CPU time of the whole process (the toolkit's input thread included), which other work on the
// machine does not lengthen.
qint64 CpuNs() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<qint64>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

std::string WidgetName(const QWidget* w) {
  std::string name = w->metaObject()->className();
  if (!w->objectName().isEmpty()) name += " " + w->objectName().toStdString();
  if (const QWidget* p = w->parentWidget(); p != nullptr && w->objectName().isEmpty() && !p->objectName().isEmpty()) {
    name += " in " + p->objectName().toStdString();
  }
  return name;
}

class Driver : public QObject {
 public:
  Driver(Target* target, int clicks, int warmup, bool trace)
      : m_target(target), m_clicks(clicks), m_warmup(warmup), m_trace(trace) {
    qApp->installEventFilter(this);
#ifdef SORVANE_BENCH_HAS_XTEST
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
      m_x = xcb_connect(nullptr, nullptr);
      if (xcb_connection_has_error(m_x) != 0) {
        xcb_disconnect(m_x);
        m_x = nullptr;
      } else {
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_x)).data->root;
      }
    }
#endif
    m_clock.start();
  }
  ~Driver() override {
#ifdef SORVANE_BENCH_HAS_XTEST
    if (m_x != nullptr) xcb_disconnect(m_x);
#endif
  }

  // The pointer goes to the button once, as a user's hand would, and stays there.
  void Start() {
    const QPoint local = m_target->button->rect().center();
    if (m_x != nullptr) {
#ifdef SORVANE_BENCH_HAS_XTEST
      const QPoint global = m_target->button->mapToGlobal(local);
      xcb_test_fake_input(m_x, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root, static_cast<int16_t>(global.x()),
                          static_cast<int16_t>(global.y()), 0);
      xcb_flush(m_x);
#endif
    } else {
      QTest::mouseMove(m_target->window->windowHandle(), m_target->button->mapTo(m_target->window, local));
    }
    QTimer::singleShot(300, this, [this] { Prepare(); });
  }
  bool UsesXTest() const { return m_x != nullptr; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint || !m_running || !watched->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(watched);
    if (m_trace) {
      const QRect r = static_cast<QPaintEvent*>(event)->region().boundingRect();
      auto& entry = m_paints[WidgetName(w)];
      entry.first += 1;
      entry.second += static_cast<long long>(r.width()) * r.height();
    }
    if (w == m_target->reportViewport && !m_reportPainted) {
      m_reportPainted = true;
      // Children paint after their parents, and the frame is flushed after the last of them: a
      // zero timer posted now runs once the whole frame is out.
      QTimer::singleShot(0, this, [this] { Finish(); });
    }
    return false;
  }

 private:
  // The input changes, then everything settles before the click.
  void Prepare() {
    m_target->prepare(m_index);
    QTimer::singleShot(30, this, [this] { Click(); });
  }

  void Click() {
    m_paints.clear();
    m_reportPainted = false;
    m_running = true;
    m_t0 = m_clock.nsecsElapsed();
    m_cpu0 = CpuNs();
    if (m_x != nullptr) {
#ifdef SORVANE_BENCH_HAS_XTEST
      xcb_test_fake_input(m_x, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
      xcb_test_fake_input(m_x, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
      xcb_flush(m_x);
#endif
    } else {
      QWidget* w = m_target->window;
      QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, m_target->button->mapTo(w, m_target->button->rect().center()));
    }
    QTimer::singleShot(2000, this, [this, index = m_index] {
      if (m_index == index && m_running) {
        std::fprintf(stderr, "no report painted after click %d on %s\n", index, m_target->name.c_str());
        QCoreApplication::exit(1);
      }
    });
  }

  void Finish() {
    RoundTrip();
    const double ms = static_cast<double>(m_clock.nsecsElapsed() - m_t0) / 1e6;
    const double cpuMs = static_cast<double>(CpuNs() - m_cpu0) / 1e6;
    m_running = false;
    if (m_index >= m_warmup) {
      m_target->ms.push_back(ms);
      m_target->cpuMs.push_back(cpuMs);
    }
    m_target->lastPaints = m_paints;
    if (++m_index >= m_warmup + m_clicks) {
      QCoreApplication::exit(0);
      return;
    }
    QTimer::singleShot(0, this, [this] { Prepare(); });
  }

  void RoundTrip() {
#ifdef SORVANE_BENCH_HAS_XTEST
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (xcb_connection_t* c = x11 != nullptr ? x11->connection() : nullptr) {
      std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }
#endif
  }

  Target* m_target;
  int m_clicks, m_warmup;
  bool m_trace;
  int m_index = 0;
  bool m_running = false, m_reportPainted = false;
  qint64 m_t0 = 0, m_cpu0 = 0;
  QElapsedTimer m_clock;
  std::map<std::string, std::pair<int, long long>> m_paints;
#ifdef SORVANE_BENCH_HAS_XTEST
  xcb_connection_t* m_x = nullptr;
  xcb_window_t m_root = 0;
#else
  void* m_x = nullptr;
#endif
};

// One window in its own process: warm-up clicks, then `clicks` timed ones, printed in ms.
int RunOne(int argc, char** argv, const std::string& which, int clicks, bool trace) {
  QApplication app(argc, argv);
  sorvane::app::RegisterResources();
  CSorvaneDlg dlg;
  FloorDialog floor;
  Target target;
  target.name = which;
  if (which == "sorvane") {
    if (!sorvane::platform::testing::OpenModeless(dlg)) {
      std::fprintf(stderr, "the main window did not open\n");
      return 1;
    }
    using namespace sorvane::res::dlg103;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->isVisible() && w->findChild<QWidget*>(QStringLiteral("dlg%1").arg(IDD_VORSACAL)) != nullptr) target.window = w;
    }
    QWidget* page = target.window != nullptr ? target.window->findChild<QWidget*>(QStringLiteral("dlg%1").arg(IDD_VORSACAL)) : nullptr;
    auto* button = page != nullptr ? page->findChild<QPushButton*>(QString::number(IDC_CALCULATE)) : nullptr;
    auto* report = page != nullptr ? page->findChild<QPlainTextEdit*>(QString::number(IDC_RESULT)) : nullptr;
    auto* wave = page != nullptr ? page->findChild<QLineEdit*>(QString::number(IDC_CENTER_WAVE)) : nullptr;
    if (button == nullptr || report == nullptr || wave == nullptr) {
      std::fprintf(stderr, "button %d, box %d or %d not found\n", IDC_CALCULATE, IDC_RESULT, IDC_CENTER_WAVE);
      return 1;
    }
    target.button = button;
    target.reportViewport = report->viewport();
    target.prepare = [wave](int i) { wave->setText(QString::number(500 + 100 * (i % 2))); };
  } else {
    floor.show();
    floor.activateWindow();
    target.window = &floor;
    target.button = floor.button;
    target.reportViewport = floor.box->viewport();
    target.prepare = [&floor](int i) { floor.input = 500 + 100 * (i % 2); };
  }
  Driver driver(&target, clicks, 10, trace);
  driver.Start();
  if (const int rc = QApplication::exec(); rc != 0) return rc;
  std::printf("%s", driver.UsesXTest() ? "XTest" : "QPA");
  for (std::size_t i = 0; i < target.ms.size(); ++i) std::printf(" %.4f %.4f", target.ms[i], target.cpuMs[i]);
  std::printf("\n");
  if (trace) {
    long long total = 0;
    for (const auto& [name, entry] : target.lastPaints) total += entry.second;
    std::fprintf(stderr, "paints of the last click: %zu widgets, %lld pixels\n", target.lastPaints.size(), total);
    for (const auto& [name, entry] : target.lastPaints) {
      std::fprintf(stderr, "  %3d x %8lld px  %s\n", entry.first, entry.second, name.c_str());
    }
  }
  dlg.DestroyWindow();
  return 0;
}

// Runs `self --run <which> <clicks>` and reads its times.
bool RunChild(const std::string& which, int clicks, std::vector<double>* ms, std::vector<double>* cpuMs,
              std::string* input) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    const std::string count = std::to_string(clicks);
    execl("/proc/self/exe", "sorvane_bench_click", "--run", which.c_str(), count.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::string text;
  char buf[4096];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
  std::istringstream in(text);
  in >> *input;
  for (double wall, cpu; in >> wall >> cpu;) {
    ms->push_back(wall);
    cpuMs->push_back(cpu);
  }
  return !ms->empty();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && std::strcmp(argv[1], "--run") == 0) {
    const bool trace = argc >= 5 && std::strcmp(argv[4], "--trace") == 0;
    return RunOne(1, argv, argv[2], std::atoi(argv[3]), trace);
  }
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 21;
  const int clicks = argc > 2 ? std::atoi(argv[2]) : 40;
  if (argc > 3 || rounds < 1 || clicks < 1) {
    std::fprintf(stderr, "usage: %s [rounds, default 21] [clicks per run, default 40]\n"
                 "       %s --run floor|sorvane <clicks> [--trace]\n", argv[0], argv[0]);
    return 2;
  }
  const char* names[2] = {"floor", "sorvane"};
  std::vector<double> all[2], allCpu[2], ratios, cpuRatios;
  std::string input;
  for (int r = 0; r < rounds; ++r) {
    double median[2] = {0, 0}, cpuMedian[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
      const int i = (r + k) % 2;
      std::vector<double> ms, cpuMs;
      if (!RunChild(names[i], clicks, &ms, &cpuMs, &input)) {
        std::fprintf(stderr, "the %s run failed\n", names[i]);
        return 1;
      }
      median[i] = Quantile(ms, 0.5);
      cpuMedian[i] = Quantile(cpuMs, 0.5);
      all[i].insert(all[i].end(), ms.begin(), ms.end());
      allCpu[i].insert(allCpu[i].end(), cpuMs.begin(), cpuMs.end());
    }
    ratios.push_back(median[1] / median[0]);
    cpuRatios.push_back(cpuMedian[1] / cpuMedian[0]);
  }
  std::printf("platform %s, input %s; %d rounds of one floor run and one sorvane run, %d timed clicks each\n",
              qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ? "xcb" : qgetenv("QT_QPA_PLATFORM").constData(),
              input == "XTest" ? "XTest" : "window-system interface", rounds, clicks);
  for (int i = 0; i < 2; ++i) {
    std::printf("%-8s median %.3f ms  p95 %.3f ms   CPU median %.3f ms  p95 %.3f ms\n", names[i], Quantile(all[i], 0.5),
                Quantile(all[i], 0.95), Quantile(allCpu[i], 0.5), Quantile(allCpu[i], 0.95));
  }
  std::printf("ratio: of medians %.3f, of p95s %.3f, median of per-round ratios %.3f [p25 %.3f, p75 %.3f]\n",
              Quantile(all[1], 0.5) / Quantile(all[0], 0.5), Quantile(all[1], 0.95) / Quantile(all[0], 0.95),
              Quantile(ratios, 0.5), Quantile(ratios, 0.25), Quantile(ratios, 0.75));
  std::printf("CPU ratio: of medians %.3f, median of per-round ratios %.3f [p25 %.3f, p75 %.3f]\n",
              Quantile(allCpu[1], 0.5) / Quantile(allCpu[0], 0.5), Quantile(cpuRatios, 0.5), Quantile(cpuRatios, 0.25),
              Quantile(cpuRatios, 0.75));
  return 0;
}
