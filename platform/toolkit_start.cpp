/*
 * Constructs the QApplication with a message handler of its own in place, so that a failure to
 * open a display ends the program with one plain line. Other messages are queued meanwhile and,
 * once construction succeeds, replayed in order through the handler that was there before. The
 * state for this lives on StartToolkit's stack and is reached through a global pointer. The
 * toolkit's translation is loaded separately and needs the application to exist.
 */
#include "platform/toolkit_start.h"

#include <QLibraryInfo>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/system_start.h"

namespace sorvane::platform {

namespace {

// The messages of the toolkit's construction, held back until it is known whether a display
// could be opened.
struct HeldMessage {
  QtMsgType type;
  std::string category, file, function, text;
  int line;
};

struct StartState {
  std::mutex mutex;  // the toolkit's own threads may report during its construction too
  std::vector<HeldMessage> held;
  QtMessageHandler previous = nullptr;
  QString program;
  std::string noDisplayText;
  const SystemStart* system = nullptr;
};

// A Qt message handler is a plain function with no user data, so HoldMessage finds its state here.
// Set only while StartToolkit has that handler installed.
StartState* g_start = nullptr;

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

std::string Trimmed(const std::string& s) {
  const std::size_t first = s.find_first_not_of(" \t\n");
  return first == std::string::npos ? std::string() : s.substr(first, s.find_last_not_of(" \t\n") - first + 1);
}

// Why no display could be opened, in the toolkit's words where it gave any.
std::string NoDisplayReason(const std::string& fatal) {
  // The system's own finding comes first, then the first non-blank platform message held, and last
  // the first line of the fatal text.
  if (std::optional<std::string> hint = NoDisplayHint()) return *hint;
  for (const HeldMessage& m : g_start->held) {
    // The plugin loader's own line only repeats that the platform failed.
    if (StartsWith(m.category, "qt.qpa") && m.category != "qt.qpa.plugin") {
      if (std::string text = Trimmed(m.text); !text.empty()) return text;
    }
  }
  return Trimmed(fatal.substr(0, fatal.find('\n')));
}

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  const std::string utf8 = text.toStdString();
  if (type == QtFatalMsg) {
    // Held to the end of the process, since NoDisplayReason reads the queue that other threads may
    // be adding to.
    const std::lock_guard<std::mutex> lock(g_start->mutex);
    // The only fatal message of the toolkit's construction: no platform could be started.
    const std::string line = g_start->program.toStdString() + ": " + g_start->noDisplayText + " (" +
                             NoDisplayReason(utf8) + ")\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    // Returning would let Qt abort the process. _Exit also skips destructors and exit handlers,
    // which would run with the application half built.
    std::_Exit(1);
  }
  if (g_start->system->IsOwnNoise(utf8)) return;
  const std::lock_guard<std::mutex> lock(g_start->mutex);
  // The context's strings are copied because its pointers need not outlive this call. A null
  // becomes an empty string here and is turned back into null on replay.
  g_start->held.push_back({type, context.category != nullptr ? context.category : "",
                           context.file != nullptr ? context.file : "",
                           context.function != nullptr ? context.function : "", utf8, context.line});
}

}  // namespace

void PrepareToolkitEnvironment(bool keepSession) { PrepareSystemEnvironment(keepSession); }

std::unique_ptr<QApplication> StartToolkit(int& argc, char** argv, const QString& program,
                                           const std::string& noDisplayText) {
  StartState state;
  state.program = program;
  state.noDisplayText = noDisplayText;
  SystemStart system;
  state.system = &system;
  // HoldMessage uses g_start and its system unchecked, so both are set before the handler goes in,
  // and the pointer is cleared only after the handler is out.
  g_start = &state;
  state.previous = qInstallMessageHandler(HoldMessage);
  system.ToolkitStarting();
  auto app = std::make_unique<QApplication>(argc, argv);
  system.ToolkitStarted();
  qInstallMessageHandler(state.previous);
  g_start = nullptr;
  for (const HeldMessage& m : state.held) {
    const QMessageLogContext context(m.file.empty() ? nullptr : m.file.c_str(), m.line,
                                     m.function.empty() ? nullptr : m.function.c_str(),
                                     m.category.empty() ? nullptr : m.category.c_str());
    // Goes to the handler just restored; with HoldMessage still installed, this would add to the
    // list being walked.
    qt_message_output(m.type, context, QString::fromStdString(m.text));
  }
  return app;
}

std::unique_ptr<QTranslator> LoadToolkitTranslation(std::string_view language) {
  if (language.empty() || QCoreApplication::instance() == nullptr) return nullptr;
  auto translator = std::make_unique<QTranslator>();
  const QString file = QStringLiteral("qtbase_") + QString::fromUtf8(language.data(), static_cast<qsizetype>(language.size()));
  // For zh_CN the file asked for is qtbase_zh_CN, in Qt's own translations folder.
  if (!translator->load(file, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) return nullptr;
  // Installing does not pass ownership: the caller must keep the returned object for as long as
  // the texts are wanted, because a destroyed translator is removed from the application.
  QCoreApplication::installTranslator(translator.get());
  return translator;
}

}  // namespace sorvane::platform
