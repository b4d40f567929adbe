#pragma once

// Where the coverage window opens: beside its owner where the screen has room for it (right,
// else left, else below), never over the owner when the screen can avoid it, and always with its
// frame inside the screen's available area. All rectangles in the desktop's logical pixels.

#include <QMargins>
#include <QRect>
#include <QSize>

namespace sorvane::viewer {

struct Placement {
  QRect frame;  // the window with its frame, inside area
  QSize client;  // its client area: frame less the frame's margins
  bool overlaps = false;  // no side had room: it covers part of the owner
};

// area: the owner's screen's available area; owner: the owner's frame; margins: the window
// frame's (taken as the owner's); wanted and minimum: client sizes.
Placement PlaceBeside(const QRect& area, const QRect& owner, const QMargins& margins, QSize wanted, QSize minimum);

}  // namespace sorvane::viewer
