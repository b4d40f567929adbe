#pragma once

// What the executable carries for the layer, handed to it at start-up by app/resources.cpp:
// the dialog templates, the folder of the embedded pictures, the prompt texts, the help text
// and the desktop id. The version data is res/version.h.

#include <array>

#include "platform/dlgtemplate.h"

namespace sorvane::res {

// Every dialog template of the program (templates.cpp).
extern const std::array<const platform::DialogTemplate*, 3> kDialogTemplates;

// The resource folder of the embedded pictures (images.cmake's PREFIX).
inline constexpr char kPictureFolder[] = ":/sorvane";

// The texts of the layer's prompts, by AFX_IDP_* id (strings.cpp).
struct PromptString {
  unsigned id;
  const char* text;
};
extern const std::array<PromptString, 4> kPromptTexts;

// The help box's text after its first line, the product name and version (strings.cpp).
extern const char kHelpBody[];

// The words of the stderr line of a start without a display, between the program's name and
// the reason (strings.cpp).
extern const char kNoDisplayText[];

// The language of every text of the window; the toolkit's own texts follow it.
inline constexpr char kLanguage[] = "zh_CN";

// The name of the desktop entry (org.sorvane.sorvane.desktop) the windows belong to; the icon
// theme name and the AppStream id are the same.
inline constexpr char kDesktopId[] = "org.sorvane.sorvane";

}  // namespace sorvane::res
