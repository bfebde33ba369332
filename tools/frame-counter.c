/* Preloaded into a program to count the frames it presents: each SDL_RenderPresent and each
   glXSwapBuffers called by the program itself adds one to the number written at the start of the
   file named by FRAME_COUNT_FILE. SDL reaches glXSwapBuffers through its own handle on libGL, so a
   frame of an SDL program is counted once. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

static long frames;
static int out = -1;

static void count(void) {
  if (out < 0) {
    const char* name = getenv("FRAME_COUNT_FILE");
    if (name == NULL) return;
    out = open(name, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0) return;
  }
  char line[32];
  int length = snprintf(line, sizeof line, "%20ld\n", ++frames);
  if (pwrite(out, line, (size_t)length, 0) < 0) return;
}

void SDL_RenderPresent(void* renderer) {
  static void (*next)(void*);
  if (next == NULL) next = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
  next(renderer);
  count();
}

void glXSwapBuffers(void* display, unsigned long drawable) {
  static void (*next)(void*, unsigned long);
  if (next == NULL) next = (void (*)(void*, unsigned long))dlsym(RTLD_NEXT, "glXSwapBuffers");
  next(display, drawable);
  count();
}
