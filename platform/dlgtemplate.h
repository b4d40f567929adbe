#pragma once

// Dialog templates as plain data: what a window is made of, in template order.
// No toolkit types here; the layer turns these tables into widgets. The application's templates
// are data it hands the layer at start-up (platform/resources.h).

#include <cstdint>
#include <span>

namespace sorvane::platform {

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
  std::uint32_t style;  // WS_*, ES_*, CBS_*, BS_*, SS_*, TCS_* bits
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

}  // namespace sorvane::platform
