// Defining a function under one of SDL's own names, so that every call of
// it (from the program and from inside SDL alike) comes to that definition
// first, and reaching SDL's own definition from there.
//
// Linked against a shared SDL, the definition carries SDL's name and SDL's
// own one is the dynamic linker's next definition. Linked statically there
// is no dynamic linker: the build passes --wrap=NAME to the linker and
// defines VEMIX_WRAP_BY_LINKER, and the linker sends every call of NAME to
// __wrap_NAME and names SDL's own definition __real_NAME.
//
//   SDL_OWN_DECLARE(SDL_Flip)
//   extern "C" int SDL_INTERPOSED(SDL_Flip)(SDL_Surface *s) { ... SDL_OWN(SDL_Flip)(s) ... }
#pragma once

#include <SDL/SDL.h>

#ifdef VEMIX_WRAP_BY_LINKER
#define SDL_INTERPOSED(name) __wrap_##name
#define SDL_OWN_DECLARE(name) extern "C" decltype(name) __real_##name;
#define SDL_OWN(name) (&__real_##name)
#else
#include <dlfcn.h>
#define SDL_INTERPOSED(name) name
#define SDL_OWN_DECLARE(name)
#define SDL_OWN(name) ((decltype(&name))dlsym(RTLD_NEXT, #name))
#endif
