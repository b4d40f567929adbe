/*
 * Maps the list calls of CComboBox onto a QComboBox looked up anew on each call; without one, they
 * return -1, or 0 for the count.
 */
#include <QComboBox>
#include <QLineEdit>

#include "platform/controls.h"
#include "platform/qt_glue.h"

namespace sorvane::platform {

using sorvane::platform::ToQ;

IMPLEMENT_DYNAMIC(CComboBox, CWnd)

int CComboBox::GetCurSel() const {
  auto* c = qobject_cast<QComboBox*>(Widget());
  return c != nullptr ? c->currentIndex() : -1;
}

int CComboBox::SetCurSel(int index) {
  auto* c = qobject_cast<QComboBox*>(Widget());
  if (c == nullptr) return -1;
  // With three entries, index 3 clears the selection just as -1 does.
  if (index < 0 || index >= c->count()) {
    c->setCurrentIndex(-1);
    if (c->isEditable()) c->lineEdit()->clear();
    return -1;
  }
  c->setCurrentIndex(index);
  // Selecting the entry that is already current changes nothing in Qt, so text typed over it has
  // to be replaced here.
  if (c->isEditable()) c->lineEdit()->setText(c->itemText(index));
  return index;
}

int CComboBox::GetCount() const {
  auto* c = qobject_cast<QComboBox*>(Widget());
  return c != nullptr ? c->count() : 0;
}

int CComboBox::AddString(std::string_view text) {
  auto* c = qobject_cast<QComboBox*>(Widget());
  if (c == nullptr) return -1;
  // Adding an entry never selects it, nor changes an editable list's text.
  const int current = c->currentIndex();
  const QString editText = c->isEditable() ? c->lineEdit()->text() : QString();
  c->addItem(ToQ(text));
  // Qt selects the first entry added to an empty list; this puts back the earlier index, such as
  // -1.
  if (c->currentIndex() != current) c->setCurrentIndex(current);
  if (c->isEditable() && c->lineEdit()->text() != editText) c->lineEdit()->setText(editText);
  return c->count() - 1;
}

}  // namespace sorvane::platform
