#include <png.h>

#include <cstring>

#include "picture/png_writer.h"
#include "text/translation.h"

std::optional<std::string> EncodePng(const RgbImage& image, std::string& error) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = RgbImage::kWidth;
  png.height = RgbImage::kHeight;
  png.format = PNG_FORMAT_RGB;
  // Asked first with no memory, libpng says how much it needs.
  png_alloc_size_t size = 0;
  std::string bytes;
  bool ok = png_image_write_to_memory(&png, nullptr, &size, 0, image.bytes.data(),
                                      RgbImage::kWidth * 3, nullptr) != 0;
  if (ok) {
    bytes.resize(size);
    ok = png_image_write_to_memory(&png, bytes.data(), &size, 0, image.bytes.data(),
                                   RgbImage::kWidth * 3, nullptr) != 0;
    bytes.resize(size);
  }
  if (!ok) error = Filled(_("cannot make the picture: {1}"), {png.message});
  png_image_free(&png);
  if (!ok) return std::nullopt;
  return bytes;
}
