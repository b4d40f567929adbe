// Starts a program, prints the milliseconds from exec until its first top-level window is mapped
// and, after closing it as a window manager's close button does, its peak resident set in KiB:
//   launch <program> [args...]   ->   "<ms> <KiB>"
// The X server reports the map itself, so the time has no polling step in it.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t atom = reply != nullptr ? reply->atom : 0;
  std::free(reply);
  return atom;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <program> [args...]\n", argv[0]);
    return 2;
  }
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c) != 0) {
    std::fprintf(stderr, "no X display\n");
    return 1;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
  const xcb_atom_t protocols = Atom(c, "WM_PROTOCOLS"), deleteWindow = Atom(c, "WM_DELETE_WINDOW");
  xcb_flush(c);

  const auto t0 = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    execv(argv[1], argv + 1);
    _exit(127);
  }
  while (xcb_generic_event_t* e = xcb_wait_for_event(c)) {
    if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY) {
      const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(e);
      if (map->override_redirect == 0) {
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        usleep(300000);  // let the first paint finish before the close
        xcb_client_message_event_t close{};
        close.response_type = XCB_CLIENT_MESSAGE;
        close.format = 32;
        close.window = map->window;
        close.type = protocols;
        close.data.data32[0] = deleteWindow;
        for (int i = 0; i < 50; ++i) {
          xcb_send_event(c, 0, map->window, 0, reinterpret_cast<const char*>(&close));
          xcb_flush(c);
          usleep(100000);
          int status = 0;
          rusage usage{};
          if (wait4(pid, &status, WNOHANG, &usage) == pid) {
            std::printf("%.1f %ld\n", ms, usage.ru_maxrss);
            std::free(e);
            return 0;
          }
        }
        kill(pid, SIGKILL);
        std::fprintf(stderr, "the window did not close\n");
        std::free(e);
        return 1;
      }
    }
    std::free(e);
  }
  return 1;
}
