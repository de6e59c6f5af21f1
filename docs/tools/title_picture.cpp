// Draws the title screen into a console without a device and keeps the screen as a PNG: the
// picture as the title leaves it, before the dialogue begins.
#include <iostream>

#include "console/console.h"
#include "console/text_plane.h"
#include "picture/screenshot.h"
#include "title/title_screen.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: title_picture FILE.png\n";
    return 2;
  }
  Console console;
  SetGraphicsMode(console);
  ClearScreen(console);
  ShowTitleScreen(console);
  return SaveScreenshot(console.model, argv[1]) ? 0 : 1;
}
