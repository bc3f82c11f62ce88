#include "input/paste.h"

#include <cstdio>
#include <cstring>
#include <string>

#include <SDL/SDL.h>

#include "base/notification.h"
#include "base/paths.h"
#include "base/regular_file.h"
#include "files/file_list.h"
#include "input/key_feed.h"

#if defined(VEMIX_X11_PASTE) && defined(SDL_VIDEO_DRIVER_X11)
#include <SDL/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#define VEMIX_PASTE_FROM_X11 1
#endif

namespace {

constexpr int PASTE_NOTIFY_MS = 1250;
constexpr const char *PASTE_FILE = "paste.txt";
constexpr std::size_t PASTE_MAX_BYTES = 1 << 20;

#ifdef VEMIX_PASTE_FROM_X11
// How long the owner of a selection has to hand its text over.
constexpr Uint32 SELECTION_WAIT_MS = 1000;

// The text of one selection in UTF-8, asked of its owner for the window's
// property and read from there; false when it has no owner or gives none.
bool selection_text(Display *display, Window window, Atom selection, std::string *text) {
  if (XGetSelectionOwner(display, selection) == None) return false;
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  const Atom property = XInternAtom(display, "VEMIX_PASTE", False);
  XConvertSelection(display, selection, utf8, property, window, CurrentTime);
  XFlush(display);
  XEvent event;
  const Uint32 start = SDL_GetTicks();
  bool notified = false;
  while (!(notified = XCheckTypedWindowEvent(display, window, SelectionNotify, &event)) &&
         SDL_GetTicks() - start < SELECTION_WAIT_MS)
    SDL_Delay(5);
  if (!notified || event.xselection.property == None) return false;
  Atom type;
  int format;
  unsigned long items, left;
  unsigned char *data = nullptr;
  const long longs = static_cast<long>(PASTE_MAX_BYTES / 4);
  if (XGetWindowProperty(display, window, property, 0, longs, True, AnyPropertyType, &type, &format, &items, &left,
                         &data) != Success)
    return false;
  const bool got = data && format == 8;
  if (got) text->assign(reinterpret_cast<char *>(data), items);
  if (data) XFree(data);
  return got;
}

// The clipboard of the desktop the window is on, where SDL runs on X11.
bool x11_clipboard(std::string *text) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWMInfo(&info) != 1 || info.subsystem != SDL_SYSWM_X11) return false;
  info.info.x11.lock_func();
  Display *display = info.info.x11.display;
  const Window window = info.info.x11.window;
  const bool got = selection_text(display, window, XInternAtom(display, "CLIPBOARD", False), text) ||
                   selection_text(display, window, XA_PRIMARY, text);
  info.info.x11.unlock_func();
  return got;
}
#endif

// paste.txt in the file selector's folder.
bool paste_file(std::string *text) {
  char path[PATH_BUFFER_SIZE];
  const char *dir = load_file_dialog.dir[0] ? load_file_dialog.dir : ".";
  const char *parts[] = {dir, PASTE_FILE};
  if (path_join(path, sizeof path, parts, 2)) return false;
  std::FILE *file = open_regular_file(path);
  if (!file) return false;
  char chunk[4096];
  std::size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0 && text->size() < PASTE_MAX_BYTES) text->append(chunk, got);
  std::fclose(file);
  return true;
}

}  // namespace

bool paste_text(std::string *text) {
  text->clear();
#ifdef VEMIX_PASTE_FROM_X11
  if (x11_clipboard(text)) return true;
#endif
  return paste_file(text);
}

void paste_into_machine(void) {
  std::string text, reason;
  if (!paste_text(&text)) {
    notification_show("Paste", "Nothing to paste", PASTE_NOTIFY_MS);
    return;
  }
  if (key_feed_type_listing(text, &reason)) {
    // The reason names the line; the box holds 32 characters.
    notification_show("Paste", reason.substr(0, 32).c_str(), PASTE_NOTIFY_MS);
    return;
  }
}
