/*
 * Hands a picture to libpng's simplified API, which writes the file, and reports a failure as a
 * translated message.
 */
#include "picture/png_writer.h"

#include <png.h>

#include <cstring>

#include "text/translation.h"

bool WritePng(const RgbImage& image, const std::string& path, std::string& error) {
  png_image png;
  // libpng expects the structure zeroed, apart from its version, before the write.
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = RgbImage::kWidth;
  png.height = RgbImage::kHeight;
  png.format = PNG_FORMAT_RGB;
  const int ok = png_image_write_to_file(&png, path.c_str(), 0, image.bytes.data(),
                                         RgbImage::kWidth * 3, nullptr);
  if (!ok) error = Filled(_("cannot write {1}: {2}"), {path, png.message});
  png_image_free(&png);
  return ok != 0;
}
