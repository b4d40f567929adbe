/*
 * Gives classes derived from CCmdTarget a handler table and a class record, both built at compile
 * time, with the macros that write them. A class declares its map with DECLARE_MESSAGE_MAP and
 * defines it between BEGIN_MESSAGE_MAP and END_MESSAGE_MAP, one entry macro per binding. OnCmdMsg
 * starts at the table of the object's most derived class and climbs through the base getters, so
 * the first match decides. The entry macros use names that BEGIN_MESSAGE_MAP opens, so they work
 * only between those two macros.
 */
#pragma once

// Message maps: constant tables binding (message, notification, control id) to a member handler,
// each chained to its base class's table. A handler entry is a small function that casts the
// target to the class that declared the map and calls the member.

#include "platform/types.h"

namespace sorvane::platform {

class CCmdTarget;

// What one dispatch carries to a handler. On a match OnCmdMsg overwrites message, code and id with
// its own parameters, so a caller need only set the two pointers, where they are wanted.
struct AfxMsgArgs {
  UINT message = 0;
  UINT code = 0;
  UINT id = 0;
  NMHDR* nmhdr = nullptr;
  // May be null for messages other than WM_NOTIFY; the handler's return value is then dropped.
  LRESULT* result = nullptr;
};

struct AFX_MSGMAP_ENTRY {
  UINT nMessage;  // 0 ends the table
  // Compared exactly: entries such as ON_COMMAND and ON_WM_PAINT hold 0 here, so the sender must
  // pass 0 to reach them.
  UINT nCode;
  UINT nID;
  // The macros fill this with lambdas that capture nothing, which convert to a plain function
  // pointer and keep the table constexpr. An entry with nullptr here is skipped.
  LRESULT (*pfn)(CCmdTarget* target, AfxMsgArgs& args);
};

struct AFX_MSGMAP {
  // A getter rather than a pointer to the base's map: that map is a static local of another
  // function, while a function's address is a constant this table can be built from.
  const AFX_MSGMAP* (*pfnGetBaseMap)();  // nullptr at the root
  const AFX_MSGMAP_ENTRY* lpEntries;
};

struct CRuntimeClass {
  const char* m_lpszClassName;
  int m_nObjectSize;
  const CRuntimeClass* (*m_pfnGetBaseClass)();  // nullptr at the root
  // True for the record itself and for each base up the chain; false for nullptr, as the walk
  // stops before comparing it.
  bool IsDerivedFrom(const CRuntimeClass* base) const;
};

class CObject {
 public:
  virtual ~CObject() = default;
  // Answers for the object's real class, whereas GetThisClass answers for the class it is named
  // on. A class that does not override this is reported as its nearest base that does.
  virtual const CRuntimeClass* GetRuntimeClass() const;
  bool IsKindOf(const CRuntimeClass* cls) const;
  static const CRuntimeClass* GetThisClass();
};

class CCmdTarget : public CObject {
 public:
  // Runs the first handler the map chain binds to (message, code, id); false when none does.
  bool OnCmdMsg(UINT message, UINT code, UINT id, AfxMsgArgs& args);
  // Virtual, so that dispatch begins at the object's own class; a class without a map begins at
  // its nearest base that has one.
  virtual const AFX_MSGMAP* GetMessageMap() const;
  static const AFX_MSGMAP* GetThisMessageMap();
  const CRuntimeClass* GetRuntimeClass() const override;
  static const CRuntimeClass* GetThisClass();
};

// The public label stays in force, so members written after this macro are public until another
// label.
#define DECLARE_DYNAMIC(theClass)                                             \
 public:                                                                      \
  static const ::sorvane::platform::CRuntimeClass* GetThisClass();            \
  const ::sorvane::platform::CRuntimeClass* GetRuntimeClass() const override;

// The base named here becomes the next link. If C derives from B and B from A, naming A for C
// would leave B out of the chain, and IsKindOf would deny that a C is a B.
#define IMPLEMENT_DYNAMIC(theClass, baseClass)                                                                      \
  const ::sorvane::platform::CRuntimeClass* theClass::GetThisClass() {                                              \
    static constexpr ::sorvane::platform::CRuntimeClass cls{#theClass, sizeof(theClass), &baseClass::GetThisClass}; \
    return &cls;                                                                                                    \
  }                                                                                                                 \
  const ::sorvane::platform::CRuntimeClass* theClass::GetRuntimeClass() const { return GetThisClass(); }

// Members written after this macro are private. The getter is protected but static, so a derived
// class's map may still take its address through the base's name.
#define DECLARE_MESSAGE_MAP()                                            \
 protected:                                                              \
  static const ::sorvane::platform::AFX_MSGMAP* GetThisMessageMap();     \
  const ::sorvane::platform::AFX_MSGMAP* GetMessageMap() const override; \
                                                                         \
 private:

// Leaves the function body and the entries array open for END_MESSAGE_MAP to close. ThisClass is
// the type the entries cast their target to. Where two entries bind the same key, the earlier one
// wins.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                           \
  const ::sorvane::platform::AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
  const ::sorvane::platform::AFX_MSGMAP* theClass::GetThisMessageMap() {                                 \
    using ThisClass [[maybe_unused]] = theClass;                                                         \
    using TheBaseClass = baseClass;                                                                      \
    static constexpr ::sorvane::platform::AFX_MSGMAP_ENTRY entries[] = {

// The zero entry stops the search loop, which has no count to go by, and gives a map without
// bindings an array of one element.
#define END_MESSAGE_MAP()                                                                          \
  {0, 0, 0, nullptr}};                                                                             \
  static constexpr ::sorvane::platform::AFX_MSGMAP map{&TheBaseClass::GetThisMessageMap, entries}; \
  return &map;                                                                                     \
  }

// The handler takes no arguments and any return value is discarded. The static downcast holds
// because this table is reached only from an object of ThisClass or of a class derived from it.
#define AFX_ON_NOTIFICATION_(msg, code, id, memberFxn)                                                                                                                                                       \
  {msg, static_cast<::sorvane::platform::UINT>(code), static_cast<::sorvane::platform::UINT>(id), [](::sorvane::platform::CCmdTarget* t, ::sorvane::platform::AfxMsgArgs&) -> ::sorvane::platform::LRESULT { \
     static_cast<ThisClass*>(t)->memberFxn();                                                                                                                                                                \
     return 0;                                                                                                                                                                                               \
   }},

// For example, ON_BN_CLICKED(5, OnGo) yields the key (WM_COMMAND, BN_CLICKED, 5); a dispatch for
// control 5 with another code passes it by.
#define ON_BN_CLICKED(id, memberFxn) AFX_ON_NOTIFICATION_(::sorvane::platform::WM_COMMAND, ::sorvane::platform::BN_CLICKED, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) AFX_ON_NOTIFICATION_(::sorvane::platform::WM_COMMAND, ::sorvane::platform::CBN_SELCHANGE, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) AFX_ON_NOTIFICATION_(::sorvane::platform::WM_COMMAND, ::sorvane::platform::EN_CHANGE, id, memberFxn)

// ON_COMMAND takes a pointer to member, so a class may bind a handler of its base (&CWinApp::OnHelp).
#define ON_COMMAND(id, memberFxnPtr)                                                                                                                                                          \
  {::sorvane::platform::WM_COMMAND, 0, static_cast<::sorvane::platform::UINT>(id), [](::sorvane::platform::CCmdTarget* t, ::sorvane::platform::AfxMsgArgs&) -> ::sorvane::platform::LRESULT { \
     (static_cast<ThisClass*>(t)->*(memberFxnPtr))();                                                                                                                                         \
     return 0;                                                                                                                                                                                \
   }},

// The handler answers by writing through a.result, since OnCmdMsg does not store the 0 returned
// here.
#define ON_NOTIFY(code, id, memberFxn)                                                                                                                                                                                                    \
  {::sorvane::platform::WM_NOTIFY, static_cast<::sorvane::platform::UINT>(code), static_cast<::sorvane::platform::UINT>(id), [](::sorvane::platform::CCmdTarget* t, ::sorvane::platform::AfxMsgArgs& a) -> ::sorvane::platform::LRESULT { \
     static_cast<ThisClass*>(t)->memberFxn(a.nmhdr, a.result);                                                                                                                                                                            \
     return 0;                                                                                                                                                                                                                            \
   }},

#define ON_WM_PAINT()                                                                                                                              \
  {::sorvane::platform::WM_PAINT, 0, 0, [](::sorvane::platform::CCmdTarget* t, ::sorvane::platform::AfxMsgArgs&) -> ::sorvane::platform::LRESULT { \
     static_cast<ThisClass*>(t)->OnPaint();                                                                                                        \
     return 0;                                                                                                                                     \
   }},

// A handler of no arguments and no result (the message's result is 0).
#define ON_MESSAGE_VOID(message, memberFxn)                                                                                  \
  {message, 0, 0, [](::sorvane::platform::CCmdTarget* t, ::sorvane::platform::AfxMsgArgs&) -> ::sorvane::platform::LRESULT { \
     static_cast<ThisClass*>(t)->memberFxn();                                                                                \
     return 0;                                                                                                               \
   }},

// Here the handler's own return value, an icon handle, becomes the message's result.
#define ON_WM_QUERYDRAGICON()                                                                                                                              \
  {::sorvane::platform::WM_QUERYDRAGICON, 0, 0, [](::sorvane::platform::CCmdTarget* t, ::sorvane::platform::AfxMsgArgs&) -> ::sorvane::platform::LRESULT { \
     return reinterpret_cast<::sorvane::platform::LRESULT>(static_cast<ThisClass*>(t)->OnQueryDragIcon());                                                 \
   }},

}  // namespace sorvane::platform
