#pragma once

// Dialog templates as plain data: what a window is made of, in template order.
// No toolkit types here; the platform layer turns these tables into widgets.

#include <cstdint>
#include <span>

namespace sorvane::res {

enum class ControlKind : std::uint8_t {
  GroupBox,     // button class, BS_GROUPBOX
  Static,       // text label
  Picture,      // static with SS_BITMAP; imageId names the bitmap
  Edit,         // single or multi-line edit box (ES_MULTILINE)
  ComboBox,     // CBS_DROPDOWN (editable) or CBS_DROPDOWNLIST
  PushButton,   // BS_PUSHBUTTON
  RadioButton,  // BS_AUTORADIOBUTTON
  TabControl,   // tab strip with a client area that hosts child dialogs
};

struct DialogControl {
  int id;  // -1 for controls nobody addresses
  ControlKind kind;
  std::uint32_t style;  // WS_*, ES_*, CBS_*, BS_*, SS_* bits
  int x, y, cx, cy;  // dialog units
  const char* text;  // UTF-8; nullptr for none
  unsigned imageId = 0;  // bitmap of a Picture
};

// One list entry of the template's initialisation data, added when the dialog initialises.
struct DialogInitItem {
  int controlId;
  const char* text;
};

struct DialogTemplate {
  unsigned id;
  int x, y, cx, cy;  // dialog units
  std::uint32_t style;
  std::uint32_t exStyle;
  const char* caption;  // nullptr for none
  const char* fontName;
  int pointSize;
  std::span<const DialogControl> controls;
  std::span<const DialogInitItem> initItems;
};

// The templates the executable carries, then any added by AddDialogTemplate; nullptr for an unknown id.
const DialogTemplate* FindDialogTemplate(unsigned id);

// Makes one more template findable (test fixtures host small dialogs this way). The table must
// outlive its use; a later table with the same id takes precedence.
void AddDialogTemplate(const DialogTemplate* dialogTemplate);

}  // namespace sorvane::res
