#include "viewer/placement.h"

#include <algorithm>

namespace sorvane::viewer {

Placement PlaceBeside(const QRect& area, const QRect& owner, const QMargins& margins, QSize wanted, QSize minimum) {
  const int frameW = margins.left() + margins.right(), frameH = margins.top() + margins.bottom();
  // The largest client that fits the area at all, and the wanted one within it.
  const QSize most(std::max(1, area.width() - frameW), std::max(1, area.height() - frameH));
  minimum = minimum.boundedTo(most);
  wanted = wanted.expandedTo(minimum).boundedTo(most);
  const int roomRight = area.right() - owner.right();  // whole pixels right of the owner's frame
  const int roomLeft = owner.left() - area.left();
  const int roomBelow = area.bottom() - owner.bottom();
  // The frame's top edge level with the owner's, moved up as far as the area needs.
  const auto topFor = [&](int height) { return std::clamp(owner.top(), area.top(), area.bottom() + 1 - (height + frameH)); };
  const auto place = [&](int left, int top, QSize client, bool overlaps) {
    return Placement{QRect(left, top, client.width() + frameW, client.height() + frameH), client, overlaps};
  };
  if (roomRight >= minimum.width() + frameW) {
    const QSize c(std::min(wanted.width(), roomRight - frameW), wanted.height());
    return place(owner.right() + 1, topFor(c.height()), c, false);
  }
  if (roomLeft >= minimum.width() + frameW) {
    const QSize c(std::min(wanted.width(), roomLeft - frameW), wanted.height());
    return place(owner.left() - (c.width() + frameW), topFor(c.height()), c, false);
  }
  if (roomBelow >= minimum.height() + frameH) {
    const QSize c(wanted.width(), std::min(wanted.height(), roomBelow - frameH));
    const int left = std::clamp(owner.left(), area.left(), area.right() + 1 - (c.width() + frameW));
    return place(left, owner.bottom() + 1, c, false);
  }
  // No side has room: the narrowest window against the area's right edge (an owner's controls
  // start at its left), so that as much of the owner as can be stays uncovered.
  const bool right = roomRight >= 0 || roomRight >= roomLeft;
  const int side = std::max(right ? roomRight : roomLeft, 0);
  const QSize c(std::clamp(side - frameW, minimum.width(), most.width()), wanted.height());
  const int left = right ? area.right() + 1 - (c.width() + frameW) : area.left();
  return place(left, topFor(c.height()), c, true);
}

}  // namespace sorvane::viewer
