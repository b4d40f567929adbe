/*
 * Passes the program's built-in tables and texts from res to the platform layer, once per process.
 */
#include "app/resources.h"

#include <string>

#include "platform/resources.h"
#include "res/dlg102.h"
#include "res/resources.h"
#include "res/version.h"

namespace sorvane::app {

void RegisterResources() {
  static bool done = false;
  if (done) return;
  // Set before the work, so a call made during registration returns at once.
  done = true;
  for (const platform::DialogTemplate* t : res::kDialogTemplates) platform::AddDialogTemplate(t);
  platform::SetPictureFolder(res::kPictureFolder);
  for (const res::PromptString& prompt : res::kPromptTexts) platform::SetPromptText(prompt.id, prompt.text);
  // Gives name, space, version, a blank line, then the body; the leading std::string makes each +
  // a concatenation.
  platform::SetHelpText(std::string(res::VersionValue("ProductName")) + " " + res::VersionValue("ProductVersion") +
                        "\n\n" + res::kHelpBody);
  platform::SetDesktopFileName(res::kDesktopId);
  platform::SetToolkitLanguage(res::kLanguage);
  platform::SetNoDisplayText(res::kNoDisplayText);
  platform::SetApplicationIcon(res::dlg102::IDR_MAINFRAME);
}

}  // namespace sorvane::app
