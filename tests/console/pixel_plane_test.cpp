#include "console/pixel_plane.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "console/screen.h"

namespace {

// The pages wholly inside [begin, end) that are in memory, by the kernel's account (mincore).
int ResidentPages(const uint8_t* begin, const uint8_t* end) {
  const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const uintptr_t first = (reinterpret_cast<uintptr_t>(begin) + page - 1) / page * page;
  const uintptr_t last = reinterpret_cast<uintptr_t>(end) / page * page;
  if (last <= first) return 0;
  std::vector<unsigned char> resident((last - first) / page);
  EXPECT_EQ(mincore(reinterpret_cast<void*>(first), last - first, resident.data()), 0);
  int count = 0;
  for (const unsigned char r : resident) count += r & 1;
  return count;
}

// Makes a screen and exits with 0 when its plane stays out of memory until a pixel is drawn,
// and then only the page drawn on comes in; else says why and exits with 1.
[[noreturn]] void ExitWhetherThePlaneStaysOut() {
  const auto screen = std::make_unique<Screen>();
  const uint8_t* begin = screen->pixels.begin();
  const uint8_t* end = screen->pixels.end();
  const int made = ResidentPages(begin, end);
  const uint8_t read =
      screen->Pixel(320, 200);  // a read maps the shared zero page, no page of its own
  screen->Pixel(320, 200) = 5;
  const int drawn = ResidentPages(begin, end);
  const bool ok = made == 0 && read == 0 && drawn >= 1 && drawn < 4;
  if (!ok) std::fprintf(stderr, "resident pages: %d once made, %d once drawn on\n", made, drawn);
  std::_Exit(ok ? 0 : 1);
}

// A run whose device never shows the picture never touches the plane's pages: the record that
// holds the screen costs no memory for it until something is drawn. In a process of its own, as
// the program makes its record before anything large was freed (a block freed before could be
// handed out again, and zeroed).
TEST(PixelPlaneTest, APlaneNothingIsDrawnOnStaysOutOfMemory) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(ExitWhetherThePlaneStaysOut(), ::testing::ExitedWithCode(0), "");
}

// A copy of a screen has a plane of its own, equal until one of them is drawn on; a screen
// moved from still has its plane.
TEST(PixelPlaneTest, ACopyIsItsOwnPlane) {
  Screen screen;
  screen.Pixel(0, 0) = 3;
  Screen copy = screen;
  EXPECT_TRUE(copy.pixels == screen.pixels);
  copy.Pixel(639, 399) = 7;
  EXPECT_FALSE(copy.pixels == screen.pixels);
  EXPECT_EQ(screen.Pixel(639, 399), 0);
  screen = copy;
  EXPECT_EQ(screen.Pixel(639, 399), 7);
  Screen moved = std::move(copy);
  EXPECT_EQ(moved.Pixel(0, 0), 3);
  copy.pixels.fill(1);  // the plane of a screen moved from is still there to draw on
  EXPECT_EQ(copy.Pixel(100, 100), 1);
}

}  // namespace
