#pragma once

// Everything the pages and the application object may use of the layer. What the application
// registers at start-up is in platform/resources.h; test hooks are in platform/testing.h.
#include "platform/app.h"
#include "platform/controls.h"
#include "platform/dataexchange.h"
#include "platform/dialog.h"
#include "platform/paint.h"
#include "platform/types.h"
#include "platform/wnd.h"
