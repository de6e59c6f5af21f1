#include "console/pixel_plane.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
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

// A run whose device never shows the picture never touches the plane's pages: the record that
// holds the screen costs no memory for it until something is drawn.
TEST(PixelPlaneTest, APlaneNothingIsDrawnOnStaysOutOfMemory) {
  // As in a fresh process, where the record is allocated before anything large was freed, a
  // plane this large is mapped on its own.
  ASSERT_EQ(mallopt(M_MMAP_THRESHOLD, 128 * 1024), 1);
  const auto screen = std::make_unique<Screen>();
  const uint8_t* begin = screen->pixels.begin();
  const uint8_t* end = screen->pixels.end();
  EXPECT_EQ(ResidentPages(begin, end), 0);
  EXPECT_EQ(screen->Pixel(320, 200), 0);  // reading zero pages leaves them shared, not the plane's
  screen->Pixel(320, 200) = 5;
  EXPECT_GE(ResidentPages(begin, end), 1);
  EXPECT_LT(ResidentPages(begin, end), 4);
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
