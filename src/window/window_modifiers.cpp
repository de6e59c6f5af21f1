#include "window/window_modifiers.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)

// `recorded` with the modifier of `either` side held or not as the display says; a side that
// SDL saw pressed stays the one it records.
Uint16 Held(Uint16 recorded, bool held, Uint16 either, Uint16 left) {
  if (!held) return recorded & ~either;
  return (recorded & either) ? recorded : recorded | left;
}

// SDL passes the display's events to this filter before it handles them: the state of a key
// event is what was held just before it.
int TakeModifiersFromKeyEvent(void*, SDL_Event* event) {
  if (event->type != SDL_SYSWMEVENT) return 1;
  const SDL_SysWMmsg& message = *event->syswm.msg;
  if (message.subsystem != SDL_SYSWM_X11) return 0;
  const XEvent& x = message.msg.x11.event;
  if (x.type != KeyPress && x.type != KeyRelease) return 0;
  const unsigned state = x.xkey.state;
  Uint16 mod = static_cast<Uint16>(SDL_GetModState());
  mod = Held(mod, state & ShiftMask, KMOD_SHIFT, KMOD_LSHIFT);
  mod = Held(mod, state & ControlMask, KMOD_CTRL, KMOD_LCTRL);
  mod = Held(mod, state & Mod1Mask, KMOD_ALT, KMOD_LALT);
  mod = Held(mod, state & Mod4Mask, KMOD_GUI, KMOD_LGUI);
  mod = Held(mod, state & LockMask, KMOD_CAPS, KMOD_CAPS);
  SDL_SetModState(static_cast<SDL_Keymod>(mod));
  return 0;  // the display's event itself is of no use to the program
}

#endif

}  // namespace

void FollowDisplayModifiers() {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SetEventFilter(TakeModifiersFromKeyEvent, nullptr);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
#endif
}
