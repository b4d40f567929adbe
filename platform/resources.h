#pragma once

// What the application hands the layer at start-up, before AfxWinMain: its dialog templates,
// where its pictures are, the texts of the layer's prompts, its help text, its desktop id, its
// language, its words for a missing display and its icon. The layer itself names none of these.

#include <string>
#include <string_view>

#include "platform/dlgtemplate.h"
#include "platform/types.h"

namespace sorvane::platform {

// Makes a template findable by its id. The table must outlive its use; a later table with the
// same id takes precedence (test fixtures host small dialogs this way).
void AddDialogTemplate(const DialogTemplate* dialogTemplate);
// nullptr for an unknown id.
const DialogTemplate* FindDialogTemplate(unsigned id);

// The resource folder (":/name") holding bitmap<id>.raw and, for each icon, a folder icon<id>/
// with one <size>.raw per size, packed as platform/rawimage.h describes. Until it is set there
// are no pictures.
void SetPictureFolder(std::string_view folder);

// The text AfxMessageBox(id) shows for one of the layer's prompts (AFX_IDP_*). An id with no
// text of its own shows the internal-failure prompt; the layer has plain defaults for its four.
void SetPromptText(UINT id, std::string_view text);
std::string PromptText(UINT id);

// The text of the help box (ID_HELP, CWinApp::OnHelp).
void SetHelpText(std::string_view text);
const std::string& HelpText();

// The desktop entry the program's windows belong to (e.g. "org.example.App"); empty for none.
void SetDesktopFileName(std::string_view name);
const std::string& DesktopFileName();

// The language of the program's texts (e.g. "zh_CN"): the toolkit's own texts (message box
// buttons, the edit boxes' context menu) follow it, whatever the user's locale. Empty: the
// toolkit's defaults.
void SetToolkitLanguage(std::string_view language);
const std::string& ToolkitLanguage();

// The words of the one line written to stderr when no display can be opened, between the
// program's name and the reason (toolkit_start.h); the layer has a plain default.
void SetNoDisplayText(std::string_view text);
const std::string& NoDisplayText();

// The icon (an id for CWinApp::LoadIcon) every window of the program shows; 0 for none.
void SetApplicationIcon(UINT iconId);
UINT ApplicationIcon();

}  // namespace sorvane::platform
