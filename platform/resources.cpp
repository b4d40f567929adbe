/*
 * Keeps what the program registers in one object for the whole process and answers the layer's
 * look-ups from it. The setters replace the value held before, while dialog templates pile up in a
 * list. A getter that returns a reference points into that object, so a later set shows through
 * it. A prompt with no registered text falls back to wording built in here.
 */
#include "platform/resources.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QString>
#include <map>
#include <vector>

#include "platform/qt_glue.h"

namespace sorvane::platform {

namespace {

// What the application registered; filled once at start-up, never grown by use.
struct Registry {
  // Pointers only: nothing here copies or frees a template.
  std::vector<const DialogTemplate*> templates;
  QString pictureFolder;
  std::map<UINT, std::string> prompts;
  std::string helpText;
  std::string desktopFileName;
  std::string toolkitLanguage;
  std::string noDisplayText = "cannot open a display";
  UINT applicationIcon = 0;
};

// Built on the first call, so even a registration made during another source file's static
// initialisation finds it ready.
Registry& Registered() {
  static Registry registry;
  return registry;
}

// The layer's own wording, for a program that registers none.
const char* DefaultPrompt(UINT id) {
  switch (id) {
    case AFX_IDP_PARSE_REAL:
      return "Please enter a number.";
    case AFX_IDP_PARSE_INT:
      return "Please enter an integer.";
    case AFX_IDP_FAILED_MEMORY_ALLOC:
      return "Out of memory.";
    default:
      return "An internal application error has occurred.";
  }
}

}  // namespace

void AddDialogTemplate(const DialogTemplate* dialogTemplate) {
  if (dialogTemplate != nullptr) Registered().templates.push_back(dialogTemplate);
}

const DialogTemplate* FindDialogTemplate(unsigned id) {
  const auto& templates = Registered().templates;
  // Walking from the back is what lets a later template hide an earlier one with the same id.
  for (auto it = templates.rbegin(); it != templates.rend(); ++it) {
    if ((*it)->id == id) return *it;
  }
  return nullptr;
}

void SetPictureFolder(std::string_view folder) { Registered().pictureFolder = ToQ(folder); }

const QString& PictureFolder() { return Registered().pictureFolder; }

std::vector<QImage> ResourceImages(const QString& name) {
  std::vector<QImage> images;
  const QString& folder = Registered().pictureFolder;
  if (folder.isEmpty()) return images;
  // QDir sorts by name unless told otherwise, so the images do not come in order of size: 128.raw
  // precedes 16.raw. For the name icon7, the file 48.raw is asked for as icon7/48.
  for (const QFileInfo& entry : QDir(QStringLiteral("%1/%2").arg(folder, name)).entryInfoList(QDir::Files)) {
    if (entry.suffix() != QLatin1String("raw")) continue;
    QImage image = ResourceImage(QStringLiteral("%1/%2").arg(name, entry.completeBaseName()));
    if (!image.isNull()) images.push_back(std::move(image));
  }
  return images;
}

void SetPromptText(UINT id, std::string_view text) { Registered().prompts[id] = std::string(text); }

std::string PromptText(UINT id) {
  const auto& prompts = Registered().prompts;
  if (auto it = prompts.find(id); it != prompts.end()) return it->second;
  // An id outside the four is looked up again as the internal failure, so a text registered for
  // that one wins over the built-in wording. The second call goes no deeper, its id being one of
  // the four.
  if (id != AFX_IDP_INTERNAL_FAILURE && id != AFX_IDP_PARSE_REAL && id != AFX_IDP_PARSE_INT &&
      id != AFX_IDP_FAILED_MEMORY_ALLOC) {
    return PromptText(AFX_IDP_INTERNAL_FAILURE);
  }
  return DefaultPrompt(id);
}

void SetHelpText(std::string_view text) { Registered().helpText = std::string(text); }
const std::string& HelpText() { return Registered().helpText; }

void SetDesktopFileName(std::string_view name) { Registered().desktopFileName = std::string(name); }
const std::string& DesktopFileName() { return Registered().desktopFileName; }

void SetToolkitLanguage(std::string_view language) { Registered().toolkitLanguage = std::string(language); }
const std::string& ToolkitLanguage() { return Registered().toolkitLanguage; }

void SetNoDisplayText(std::string_view text) { Registered().noDisplayText = std::string(text); }
const std::string& NoDisplayText() { return Registered().noDisplayText; }

void SetApplicationIcon(UINT iconId) { Registered().applicationIcon = iconId; }
UINT ApplicationIcon() { return Registered().applicationIcon; }

}  // namespace sorvane::platform
