// The PNG writer with libpng, built into the module libponirun_png.so that a run loads with its
// first picture (png_writer_module.cpp).
#include <png.h>

#include <cstring>
#include <string>

#include "picture/renderer.h"
#include "text/translation.h"

// The entry the program looks up when it loads this module: the PNG file's bytes of `image` in
// `png`, or false with a message in `error`.
extern "C" __attribute__((visibility("default"))) bool PonirunEncodePng(const RgbImage* image,
                                                                        std::string* png,
                                                                        std::string* error) {
  png_image writer;
  std::memset(&writer, 0, sizeof writer);
  writer.version = PNG_IMAGE_VERSION;
  writer.width = RgbImage::kWidth;
  writer.height = RgbImage::kHeight;
  writer.format = PNG_FORMAT_RGB;
  // Asked first with no memory, libpng says how much it needs.
  png_alloc_size_t size = 0;
  std::string& bytes = *png;
  bool ok = png_image_write_to_memory(&writer, nullptr, &size, 0, image->bytes.data(),
                                      RgbImage::kWidth * 3, nullptr) != 0;
  if (ok) {
    bytes.resize(size);
    ok = png_image_write_to_memory(&writer, bytes.data(), &size, 0, image->bytes.data(),
                                   RgbImage::kWidth * 3, nullptr) != 0;
    bytes.resize(size);
  }
  if (!ok) *error = Filled(_("cannot make the picture: {1}"), {writer.message});
  png_image_free(&writer);
  return ok;
}
