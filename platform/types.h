#pragma once

// The plain types, constants and handles the dialog classes speak in.

#include <cstdint>
#include <string>

namespace sorvane::platform {

using BOOL = int;
inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;
using UINT = unsigned int;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using INT_PTR = std::intptr_t;
using LRESULT = std::intptr_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;

// Window text is UTF-8 throughout.
using CString = std::string;

struct CRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const CRect&) const = default;
};

// Opaque handles; the layer owns what they point to.
struct HWND__;
using HWND = HWND__*;
struct HICON__;
using HICON = HICON__*;
using HCURSOR = HICON;
class CDC;
using HDC = CDC*;

class CWnd;
struct NMHDR {
  CWnd* hwndFrom = nullptr;
  UINT idFrom = 0;
  UINT code = 0;
};

// Window styles.
inline constexpr DWORD WS_POPUP = 0x80000000, WS_CHILD = 0x40000000, WS_VISIBLE = 0x10000000,
                       WS_DISABLED = 0x08000000, WS_CAPTION = 0x00C00000, WS_BORDER = 0x00800000,
                       WS_SYSMENU = 0x00080000, WS_VSCROLL = 0x00200000, WS_GROUP = 0x00020000,
                       WS_TABSTOP = 0x00010000, WS_MINIMIZEBOX = 0x00020000;
inline constexpr DWORD WS_EX_APPWINDOW = 0x00040000;
inline constexpr DWORD DS_SETFONT = 0x40, DS_MODALFRAME = 0x80, DS_FIXEDSYS = 0x0008,
                       DS_SHELLFONT = DS_SETFONT | DS_FIXEDSYS;
inline constexpr DWORD ES_LEFT = 0x0000, ES_MULTILINE = 0x0004, ES_AUTOHSCROLL = 0x0080, ES_READONLY = 0x0800,
                       ES_WANTRETURN = 0x1000;
inline constexpr DWORD CBS_DROPDOWN = 0x0002, CBS_DROPDOWNLIST = 0x0003;
inline constexpr DWORD BS_PUSHBUTTON = 0x0000, BS_GROUPBOX = 0x0007, BS_AUTORADIOBUTTON = 0x0009;
inline constexpr DWORD SS_LEFT = 0x0000, SS_BITMAP = 0x000E;
inline constexpr DWORD TCS_BUTTONS = 0x0100, TCS_FLATBUTTONS = 0x0008, TCS_FIXEDWIDTH = 0x0400,
                       TCS_HOTTRACK = 0x0040;

// Messages and notifications the message maps bind.
inline constexpr UINT WM_PAINT = 0x000F, WM_ICONERASEBKGND = 0x0027, WM_QUERYDRAGICON = 0x0037,
                      WM_NOTIFY = 0x004E, WM_COMMAND = 0x0111, WM_GETDLGCODE = 0x0087;
// Sent by a modal dialog's loop to the dialog when its window's first frame is on screen and the
// loop has nothing else to do (wParam MSGF_DIALOGBOX, lParam the count of kicks so far); a
// handler that returns nonzero is sent it again at the next such moment.
inline constexpr UINT WM_KICKIDLE = 0x036A;
inline constexpr WPARAM MSGF_DIALOGBOX = 0;
inline constexpr UINT BN_CLICKED = 0, CBN_SELCHANGE = 1, EN_CHANGE = 0x0300;
inline constexpr UINT TCN_SELCHANGE = static_cast<UINT>(-551);

// WM_GETDLGCODE answers.
inline constexpr LRESULT DLGC_HASSETSEL = 0x0008, DLGC_RADIOBUTTON = 0x0040, DLGC_BUTTON = 0x2000;

// Commands and results.
inline constexpr int IDOK = 1, IDCANCEL = 2;
inline constexpr UINT ID_HELP = 0xE146;

// ShowWindow, GetWindow, GetSystemMetrics.
inline constexpr int SW_HIDE = 0, SW_SHOW = 5;
inline constexpr UINT GW_HWNDNEXT = 2;
inline constexpr int SM_CXICON = 11, SM_CYICON = 12;

// Message box types.
inline constexpr UINT MB_OK = 0x0000;

// Prompts the layer's message boxes know by id; their texts are the application's
// (platform/resources.h).
inline constexpr UINT AFX_IDP_PARSE_INT = 0xF110, AFX_IDP_PARSE_REAL = 0xF113, AFX_IDP_INTERNAL_FAILURE = 0xF108,
                      AFX_IDP_FAILED_MEMORY_ALLOC = 0xF10A;

}  // namespace sorvane::platform
