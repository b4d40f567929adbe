#pragma once

// Hands the layer what the executable carries (res/): every dialog template, the pictures, the
// prompt texts, the help text, the desktop id and the application icon. main() calls it before
// AfxWinMain; test harnesses and benchmarks that build the program's windows call it too.
// Calls after the first do nothing.

namespace sorvane::app {

void RegisterResources();

}  // namespace sorvane::app
