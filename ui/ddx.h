#pragma once

// Bindings between a page's controls and its members, run in the context's direction.
// A binding after a rejection in the same run does nothing.

#include "platform/dataexchange.h"

namespace sorvane::platform {
class CComboBox;
}

namespace sorvane::ui {

using namespace sorvane::platform;

// Double: shows the fifteen-digit form; reads strictly, rejecting with "请输入一个数字。".
void DDX_Text(CDataExchange* pDX, int nIDC, double& value);
// Int: shows "%d"; reads strictly, rejecting with "请输入一个整数。".
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
// The group that starts at nIDC, counted in template order up to the next WS_GROUP control.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
// Index of the selected entry, -1 for none.
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
// Attaches the wrapper on the first run; later runs do nothing.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& control);

}  // namespace sorvane::ui
