#pragma once

// Dialog templates as plain data: what a window is made of, in template order.
// No toolkit types here; the layer turns these tables into widgets. The application's templates
// are data it hands the layer at start-up (platform/resources.h).

#include <cstdint>
#include <span>
#include <string_view>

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

// What a screen reader is told about a control beyond its own text, kind and state. Labels are
// named by their row, the control's position in the template (a label has no id of its own), so
// the association is written down once instead of guessed from order or geometry.
struct ControlSpeech {
  int nameRow = -1;         // the label (or group box) whose text names the control; -1: none
  int descriptionRow = -1;  // the label whose text describes it, its unit; -1: none
  const char* name = nullptr;         // an own name, for a control that shows no text (a picture)
  // An own description; beside descriptionRow, the words its unit is spoken as (the label shows
  // the unit's symbol, a screen reader says the words).
  const char* description = nullptr;
  const char* groupName = nullptr;    // on a radio button that starts a group: the group's name
  // The label of nameRow is tied to this box ("labelled by") even where a list shares that label;
  // without it such a tie goes to the list.
  bool keepsLabel = false;
};

struct DialogControl {
  int id;  // -1 for controls nobody addresses
  ControlKind kind;
  std::uint32_t style;  // WS_*, ES_*, CBS_*, BS_*, SS_*, TCS_* bits
  int x, y, cx, cy;  // dialog units
  const char* text;  // UTF-8; nullptr for none
  unsigned imageId = 0;  // bitmap of a Picture
  ControlSpeech speech = {};
};

// One list entry of the template's initialisation data, added when the dialog initialises.
struct DialogInitItem {
  int controlId;
  const char* text;
};

// The text of a template row, for checking the rows speech data names at compile time; empty for
// a row out of range or without text.
constexpr std::string_view RowText(std::span<const DialogControl> controls, int row) {
  if (row < 0 || static_cast<std::size_t>(row) >= controls.size() || controls[static_cast<std::size_t>(row)].text == nullptr) {
    return {};
  }
  return controls[static_cast<std::size_t>(row)].text;
}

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
