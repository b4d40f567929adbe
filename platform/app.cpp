#include "platform/app.h"

#include <sys/stat.h>

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QString>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "platform/qt_glue.h"
#include "platform/resources.h"

#if QT_CONFIG(sessionmanager)
#include <QSessionManager>
#endif

using namespace sorvane::platform;

namespace {

CWinApp* g_app = nullptr;
std::string g_appName;  // storage behind m_pszAppName

QString BaseNameOf(const QString& path) { return QFileInfo(path).completeBaseName(); }

// With no session bus named, the D-Bus library would look for the user bus under XDG_RUNTIME_DIR
// and, failing that, autolaunch a bus daemon of its own, which writes under HOME and outlives the
// process. The user bus is named when it exists; otherwise the bus is switched off.
void NameSessionBus() {
  if (std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr) return;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != '\0') {
    const std::string bus = std::string(runtime) + "/bus";
    struct stat st {};
    if (::stat(bus.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) {
      ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + bus).c_str(), 0);
      return;
    }
  }
  ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
}

// A SESSION_MANAGER naming only sockets that no longer exist would stall start-up while the
// toolkit tries to reach it; such a value is dropped. Abstract sockets cannot be checked and count.
bool SessionManagerReachable(const char* value) {
  std::string list(value);
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t end = std::min(list.find(',', start), list.size());
    const std::string entry = list.substr(start, end - start);
    const std::size_t colon = entry.rfind(':');
    if (entry.rfind("tcp/", 0) == 0) return true;
    if (colon != std::string::npos) {
      const std::string path = entry.substr(colon + 1);
      if (!path.empty() && path[0] == '@') return true;
      struct stat st {};
      if (!path.empty() && ::stat(path.c_str(), &st) == 0) return true;
    }
    start = end + 1;
  }
  return false;
}

int ShowBox(const QString& text, QMessageBox::Icon icon) {
  if (QApplication::instance() == nullptr) return IDOK;
  QMessageBox box(icon, AppName(), text, QMessageBox::Ok, MainWindowWidget());
  box.setWindowModality(Qt::ApplicationModal);
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Ok);
  box.exec();
  return IDOK;
}

}  // namespace

namespace sorvane::platform {

QString AppName() {
  if (g_app != nullptr && g_app->m_pszAppName != nullptr) return QString::fromUtf8(g_app->m_pszAppName);
  return BaseNameOf(QCoreApplication::applicationFilePath());
}

QWidget* MainWindowWidget() {
  if (g_app == nullptr || g_app->m_pMainWnd == nullptr) return nullptr;
  QWidget* w = g_app->m_pMainWnd->Widget();
  return w != nullptr && w->isVisible() ? w : nullptr;
}

}  // namespace sorvane::platform

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

CWinApp::CWinApp(const char* appName) {
  if (appName != nullptr) {
    g_appName = appName;
    m_pszAppName = g_appName.c_str();
  }
  g_app = this;
}

CWinApp::~CWinApp() {
  if (g_app == this) g_app = nullptr;
}

CWinApp* AfxGetApp() { return g_app; }

BOOL CWinApp::InitInstance() {
#if QT_CONFIG(sessionmanager)
  if ((m_dwRestartManagerSupportFlags & AFX_RESTART_MANAGER_SUPPORT_RESTART) != 0 && qApp != nullptr &&
      qEnvironmentVariableIsSet("SESSION_MANAGER")) {
    // The desktop session may start the program again after a logout; it takes no argument, so the
    // new run starts fresh.
    auto hint = [](QSessionManager& manager) { manager.setRestartHint(QSessionManager::RestartIfRunning); };
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, qApp, hint);
    QObject::connect(qApp, &QGuiApplication::saveStateRequest, qApp, hint);
  }
#endif
  return TRUE;
}

int CWinApp::ExitInstance() { return 0; }

HICON CWinApp::LoadIcon(UINT id) const {
  // Loaded once and kept for the whole run, as the callers never free a handle. The table is
  // never destroyed: its pixmaps must not be freed after the application object is gone.
  static auto& icons = *new std::map<UINT, HICON>;
  if (auto it = icons.find(id); it != icons.end()) return it->second;
  if (QApplication::instance() == nullptr) return nullptr;
  QIcon set;
  for (QImage& image : ResourceImages(QStringLiteral("icon%1").arg(id))) set.addPixmap(QPixmap::fromImage(std::move(image)));
  if (set.isNull()) return nullptr;
  auto* icon = new HICON__;
  icon->icon = set;
  icons.emplace(id, icon);
  return icon;
}

void CWinApp::OnHelp() {
  if (QApplication::instance() == nullptr) return;
  QMessageBox box(QMessageBox::Information, AppName(), ToQ(HelpText()), QMessageBox::Ok, MainWindowWidget());
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

void CWinApp::SetRegistryKey(const char* key) { m_pszRegistryKey = key; }

int AfxWinMain(int argc, char** argv) {
  CWinApp* app = AfxGetApp();
  // A start without argv[0] goes by the executable's own file.
  static const std::string executable = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget().toStdString();
  const char* argv0 = argc > 0 && argv != nullptr && argv[0] != nullptr ? argv[0] : executable.c_str();
  if (app != nullptr && app->m_pszAppName == nullptr) {
    g_appName = BaseNameOf(QString::fromLocal8Bit(argv0)).toStdString();
    if (g_appName.empty()) g_appName = BaseNameOf(QString::fromStdString(executable)).toStdString();
    app->m_pszAppName = g_appName.c_str();
  }
  const bool restart = app != nullptr && (app->m_dwRestartManagerSupportFlags & AFX_RESTART_MANAGER_SUPPORT_RESTART) != 0;
  if (const char* sm = std::getenv("SESSION_MANAGER"); sm != nullptr && (!restart || !SessionManagerReachable(sm))) {
    ::unsetenv("SESSION_MANAGER");
  }

  NameSessionBus();

  // The toolkit sees no argument of the command line: the program acts on none.
  static char name[256];
  std::strncpy(name, argv0, sizeof name - 1);
  static char* qtArgv[] = {name, nullptr};
  static int qtArgc = 1;
  QApplication qapp(qtArgc, qtArgv);
  QApplication::setQuitOnLastWindowClosed(false);
  if (!DesktopFileName().empty()) QApplication::setDesktopFileName(ToQ(DesktopFileName()));
  if (app == nullptr) return 0;
  if (ApplicationIcon() != 0) {
    if (HICON icon = app->LoadIcon(ApplicationIcon())) QApplication::setWindowIcon(icon->icon);
  }

  int code = 0;
  if (app->InitInstance() != FALSE) {
    if (app->m_pMainWnd != nullptr && app->m_pMainWnd->Widget() != nullptr) {
      QApplication::setQuitOnLastWindowClosed(true);
      code = QApplication::exec();
    }
  } else {
    app->m_pMainWnd = nullptr;  // the window object is gone with InitInstance's scope
  }
  const int exitCode = app->ExitInstance();
  return exitCode != 0 ? exitCode : code;
}

int AfxMessageBox(std::string_view text, UINT type, UINT helpId) {
  (void)type;
  (void)helpId;
  return ShowBox(ToQ(text), QMessageBox::Warning);
}

int AfxMessageBox(UINT promptId, UINT type, UINT helpId) {
  (void)type;
  (void)helpId;
  return ShowBox(ToQ(PromptText(promptId)), QMessageBox::Warning);
}

void AfxEnableControlContainer() {}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
  return init != nullptr && init->dwSize == sizeof(INITCOMMONCONTROLSEX) ? TRUE : FALSE;
}
