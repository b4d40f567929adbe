// Asks the top-level X window with the given title to close, as a window manager's close button
// does (WM_DELETE_WINDOW). Exit status: 0 sent, 2 no such window yet, 1 no display.

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The 0 asks the server to create the atom if it does not exist yet. A failed request gives
// XCB_ATOM_NONE.
xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t atom = r != nullptr ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  std::free(r);
  return atom;
}

std::string Title(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type) {
  // The length counts 32-bit units, so at most 1024 bytes of a title are read. A property that is
  // absent or of another type yields an empty title.
  xcb_get_property_reply_t* r = xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, type, 0, 256), nullptr);
  std::string title;
  if (r != nullptr) {
    // The value has no terminating zero, so its length is passed along.
    title.assign(static_cast<const char*>(xcb_get_property_value(r)), static_cast<std::size_t>(xcb_get_property_value_length(r)));
    std::free(r);
  }
  return title;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 1;
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (c == nullptr || xcb_connection_has_error(c) != 0) return 1;
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const xcb_atom_t netName = Atom(c, "_NET_WM_NAME"), utf8 = Atom(c, "UTF8_STRING");
  const xcb_atom_t protocols = Atom(c, "WM_PROTOCOLS"), deleteWindow = Atom(c, "WM_DELETE_WINDOW");

  xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
  int status = 2;
  if (tree != nullptr) {
    const xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
      const xcb_window_t w = children[i];
      // Either name may match: the UTF-8 one is tried first, then the older WM_NAME.
      if (Title(c, w, netName, utf8) != argv[1] && Title(c, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING) != argv[1]) continue;
      xcb_get_window_attributes_reply_t* a = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
      const bool mapped = a != nullptr && a->map_state == XCB_MAP_STATE_VIEWABLE;
      std::free(a);
      // A window that exists but is not yet viewable is passed over; the status stays 2, so the
      // caller can try again.
      if (!mapped) continue;
      xcb_client_message_event_t ev{};
      ev.response_type = XCB_CLIENT_MESSAGE;
      // Format 32 makes the server treat the payload as 32-bit values, matching data32.
      ev.format = 32;
      ev.window = w;
      ev.type = protocols;
      ev.data.data32[0] = deleteWindow;
      ev.data.data32[1] = XCB_CURRENT_TIME;
      // With an empty event mask the server delivers the event to the client that created the
      // window.
      xcb_send_event(c, 0, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&ev));
      // The request is only buffered until now; it has to leave before the connection is closed.
      xcb_flush(c);
      std::fprintf(stderr, "sent WM_DELETE_WINDOW to 0x%x (protocols %u delete %u)\n", w, protocols, deleteWindow);
      status = 0;
      break;
    }
    std::free(tree);
  }
  xcb_disconnect(c);
  return status;
}
