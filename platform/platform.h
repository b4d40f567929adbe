#pragma once

// Everything the system's own code may use of the layer.
#include "platform/app.h"
#include "platform/dialog.h"
#include "platform/paint.h"
#include "platform/types.h"
#include "platform/window.h"
