/*
 * Walks two chains of constant tables: class records, to tell whether an object is of a given
 * class, and message maps, to find and run the handler for a message. Both walks start at what the
 * object's virtual getter returns and follow base getters until one is null. A matched handler
 * runs at once, with notification handlers reported to the test observer.
 */
#include "platform/msgmap.h"
#include "platform/testing.h"

namespace sorvane::platform {

namespace {

// Tells an installed test observer that a control notification handler runs, and when it ends.
struct HandlerScope {
  // The observer is fetched once, so begin and end reach the same one even if the handler installs
  // another.
  explicit HandlerScope(bool notification)
      : observer(notification ? sorvane::platform::testing::CurrentObserver() : nullptr) {
    if (observer != nullptr) observer->OnHandlerBegin();
  }
  ~HandlerScope() {
    if (observer != nullptr) observer->OnHandlerEnd();
  }
  sorvane::platform::testing::Observer* observer;
};

}  // namespace

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
  for (const CRuntimeClass* cls = this; cls != nullptr;
       cls = cls->m_pfnGetBaseClass != nullptr ? cls->m_pfnGetBaseClass() : nullptr) {
    // Records are compared by address, not by name, so a class needs exactly one; a class counts
    // as derived from itself.
    if (cls == base) return true;
  }
  return false;
}

const CRuntimeClass* CObject::GetThisClass() {
  static constexpr CRuntimeClass cls{"CObject", sizeof(CObject), nullptr};
  return &cls;
}

const CRuntimeClass* CObject::GetRuntimeClass() const { return GetThisClass(); }

bool CObject::IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }

const CRuntimeClass* CCmdTarget::GetThisClass() {
  static constexpr CRuntimeClass cls{"CCmdTarget", sizeof(CCmdTarget), &CObject::GetThisClass};
  return &cls;
}

const CRuntimeClass* CCmdTarget::GetRuntimeClass() const { return GetThisClass(); }

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
  static constexpr AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, nullptr}};
  static constexpr AFX_MSGMAP map{nullptr, entries};
  return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

bool CCmdTarget::OnCmdMsg(UINT message, UINT code, UINT id, AfxMsgArgs& args) {
  // The most derived table first, so a class overrides what its base binds.
  for (const AFX_MSGMAP* map = GetMessageMap(); map != nullptr;
       map = map->pfnGetBaseMap != nullptr ? map->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->nMessage != 0; ++e) {
      if (e->nMessage == message && e->nCode == code && e->nID == id && e->pfn != nullptr) {
        args.message = message;
        args.code = code;
        args.id = id;
        const HandlerScope scope(message == WM_COMMAND || message == WM_NOTIFY);
        const LRESULT value = e->pfn(this, args);
        // A WM_NOTIFY handler writes its result through the pointer itself; storing the table
        // function's 0 here would wipe it out.
        if (message != WM_NOTIFY && args.result != nullptr) *args.result = value;
        return true;
      }
    }
  }
  return false;
}

}  // namespace sorvane::platform
