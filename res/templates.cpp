#include <vector>

#include "res/dlg102.h"
#include "res/dlg103.h"
#include "res/dlg105.h"
#include "res/dlgtemplate.h"

namespace sorvane::res {

namespace {

std::vector<const DialogTemplate*>& AddedTemplates() {
  static std::vector<const DialogTemplate*> added;
  return added;
}

}  // namespace

const DialogTemplate* FindDialogTemplate(unsigned id) {
  const auto& added = AddedTemplates();
  for (auto it = added.rbegin(); it != added.rend(); ++it) {
    if ((*it)->id == id) return *it;
  }
  for (const DialogTemplate* t : {&kDialog102, &kDialog103, &kDialog105}) {
    if (t->id == id) return t;
  }
  return nullptr;
}

void AddDialogTemplate(const DialogTemplate* dialogTemplate) {
  if (dialogTemplate != nullptr) AddedTemplates().push_back(dialogTemplate);
}

}  // namespace sorvane::res
