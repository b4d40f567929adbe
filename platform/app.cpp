/*
 * Runs the program's life on Qt. A CWinApp registers itself in g_app when constructed; AfxWinMain
 * then settles its name, starts the toolkit, sets the window icon, calls InitInstance, runs the
 * event loop and calls ExitInstance. AppName, MainWindowWidget and the message boxes read that
 * same object, so captions and parents follow its current fields. The object has to exist before
 * AfxWinMain runs; otherwise the toolkit is started and the routine returns 0.
 */
#include "platform/app.h"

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
#include "platform/toolkit_start.h"

#if QT_CONFIG(sessionmanager)
#include <QSessionManager>
#endif

namespace sorvane::platform {

namespace {

CWinApp* g_app = nullptr;
// m_pszAppName points into this string, so an assignment here must be followed by setting the
// pointer again from c_str().
std::string g_appName;  // storage behind m_pszAppName

// Only the last extension is cut: /opt/tool.v2.bin gives tool.v2.
QString BaseNameOf(const QString& path) { return QFileInfo(path).completeBaseName(); }

int ShowBox(const QString& text, QMessageBox::Icon icon) {
  // Without a QApplication no box can be shown; the text is dropped and the caller gets the same
  // answer as after a click.
  if (QApplication::instance() == nullptr) return IDOK;
  QMessageBox box(icon, AppName(), text, QMessageBox::Ok, MainWindowWidget());
  box.setWindowModality(Qt::ApplicationModal);
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Ok);
  box.exec();
  return IDOK;
}

}  // namespace

QString AppName() {
  if (g_app != nullptr && g_app->m_pszAppName != nullptr) return QString::fromUtf8(g_app->m_pszAppName);
  return BaseNameOf(QCoreApplication::applicationFilePath());
}

QWidget* MainWindowWidget() {
  if (g_app == nullptr || g_app->m_pMainWnd == nullptr) return nullptr;
  QWidget* w = g_app->m_pMainWnd->Widget();
  // A main window that is not visible counts as none, so a box raised before it is shown has no
  // parent.
  return w != nullptr && w->isVisible() ? w : nullptr;
}

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

CWinApp::CWinApp(const char* appName) {
  // With nullptr the name stays unset until AfxWinMain derives it from argv[0].
  if (appName != nullptr) {
    g_appName = appName;
    m_pszAppName = g_appName.c_str();
  }
  g_app = this;
}

CWinApp::~CWinApp() {
  // The registration is left alone if an object constructed later has taken it over.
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
  // QPixmap needs a live application object. Neither this null nor the one for an empty image set
  // is stored, so a later call tries again.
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
    // A path ending in a slash, for example, has no base name; the executable's own file then
    // supplies it.
    if (g_appName.empty()) g_appName = BaseNameOf(QString::fromStdString(executable)).toStdString();
    app->m_pszAppName = g_appName.c_str();
  }
  const bool restart = app != nullptr && (app->m_dwRestartManagerSupportFlags & AFX_RESTART_MANAGER_SUPPORT_RESTART) != 0;
  PrepareToolkitEnvironment(restart);

  // The toolkit sees no argument of the command line: the program acts on none.
  static char name[256];
  // The static buffer starts zeroed and at most 255 bytes are copied, so a longer path is cut but
  // still ends in a null.
  std::strncpy(name, argv0, sizeof name - 1);
  // QApplication refers to argc and argv for as long as it lives, so both have static storage.
  static char* qtArgv[] = {name, nullptr};
  static int qtArgc = 1;
  const std::unique_ptr<QApplication> qapp =
      StartToolkit(qtArgc, qtArgv, app != nullptr ? AppName() : BaseNameOf(QString::fromLocal8Bit(argv0)), NoDisplayText());
  const std::unique_ptr<QTranslator> translation = LoadToolkitTranslation(ToolkitLanguage());
  // Closing a message box during InitInstance must not count as closing the last window; quitting
  // is turned on only once there is a main window to run.
  QApplication::setQuitOnLastWindowClosed(false);
  if (!DesktopFileName().empty()) QApplication::setDesktopFileName(ToQ(DesktopFileName()));
  if (app == nullptr) return 0;
  if (ApplicationIcon() != 0) {
    if (HICON icon = app->LoadIcon(ApplicationIcon())) QApplication::setWindowIcon(icon->icon);
  }

  int code = 0;
  // FALSE skips the event loop, and so does TRUE without a main window widget. ExitInstance runs
  // either way.
  if (app->InitInstance() != FALSE) {
    if (app->m_pMainWnd != nullptr && app->m_pMainWnd->Widget() != nullptr) {
      QApplication::setQuitOnLastWindowClosed(true);
      code = QApplication::exec();
    }
  } else {
    app->m_pMainWnd = nullptr;  // the window object is gone with InitInstance's scope
  }
  const int exitCode = app->ExitInstance();
  // A nonzero ExitInstance result wins: 2 with loop code 3 gives 2, while 0 with loop code 3 gives
  // 3.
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

}  // namespace sorvane::platform
