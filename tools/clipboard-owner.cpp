// clipboard-owner FILE: takes the X11 clipboard (CLIPBOARD) with the text of
// FILE and hands it to whoever asks, as an editor does after a copy, until
// it has been asked for it once or ten seconds have passed. For the window
// tests of pasting; exits 77 where the build has no X11.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#ifdef VEMIX_X11_PASTE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>
#include <ctime>
#endif

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: clipboard-owner FILE\n");
    return 1;
  }
#ifndef VEMIX_X11_PASTE
  return 77;
#else
  std::ifstream in(argv[1], std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Display *display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "clipboard-owner: no X display\n");
    return 1;
  }
  const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  const Atom targets = XInternAtom(display, "TARGETS", False);
  XSetSelectionOwner(display, clipboard, window, CurrentTime);
  if (XGetSelectionOwner(display, clipboard) != window) return 1;
  std::printf("owner\n");
  std::fflush(stdout);
  const std::time_t until = std::time(nullptr) + 10;
  bool served = false;
  while (!served && std::time(nullptr) < until) {
    if (!XPending(display)) {
      usleep(10000);
      continue;
    }
    XEvent event;
    XNextEvent(display, &event);
    if (event.type != SelectionRequest) continue;
    XSelectionRequestEvent &request = event.xselectionrequest;
    XSelectionEvent reply = {};
    reply.type = SelectionNotify;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    reply.property = None;
    if (request.target == targets) {
      Atom offered[] = {utf8, XA_STRING};
      XChangeProperty(display, request.requestor, request.property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<unsigned char *>(offered), 2);
      reply.property = request.property;
    } else if (request.target == utf8 || request.target == XA_STRING) {
      XChangeProperty(display, request.requestor, request.property, request.target, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char *>(text.data()), static_cast<int>(text.size()));
      reply.property = request.property;
      served = true;
    }
    XSendEvent(display, request.requestor, False, 0, reinterpret_cast<XEvent *>(&reply));
    XFlush(display);
  }
  XCloseDisplay(display);
  return served ? 0 : 1;
#endif
}
