// The table from widgets to what the layer knows about them, and UTF-8 text at the toolkit's edge.

#include "platform/qt_glue.h"

#include <unordered_map>

namespace sorvane::platform {

namespace {

// Widget to link; a plain table, as dynamic properties cost a meta-object search per lookup.
std::unordered_map<const QWidget*, WndLink*>& Links() {
  static std::unordered_map<const QWidget*, WndLink*> links;
  return links;
}

}  // namespace

WndLink::WndLink(QWidget* widget) : QObject(widget), owner(widget) { Links()[widget] = this; }

WndLink::~WndLink() {
  Links().erase(owner);
  if (wnd != nullptr) wnd->m_hWnd = nullptr;
}

WndLink* LinkOf(const QWidget* widget) {
  if (widget == nullptr) return nullptr;
  const auto& links = Links();
  const auto it = links.find(widget);
  return it != links.end() ? it->second : nullptr;
}

WndLink* EnsureLink(QWidget* widget) {
  WndLink* link = LinkOf(widget);
  return link != nullptr ? link : new WndLink(widget);
}

DialogWidget* DialogOf(const CWnd* wnd) { return dynamic_cast<DialogWidget*>(wnd->Widget()); }

QString ToQ(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

std::string FromQ(const QString& text) { return text.toUtf8().toStdString(); }

}  // namespace sorvane::platform
