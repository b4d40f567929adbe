/*
 * Reads and sets a button's check state through its Qt widget; a control without a Qt button reads
 * as 0.
 */
#include <QAbstractButton>

#include "platform/controls.h"

namespace sorvane::platform {

int CButton::GetCheck() const {
  auto* b = qobject_cast<QAbstractButton*>(Widget());
  return b != nullptr && b->isChecked() ? 1 : 0;
}

void CButton::SetCheck(int check) {
  if (auto* b = qobject_cast<QAbstractButton*>(Widget())) {
    // Qt ignores setChecked(true) on a button that is not checkable.
    b->setCheckable(true);
    b->setChecked(check != 0);
  }
}

}  // namespace sorvane::platform
