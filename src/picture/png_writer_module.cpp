// The PNG writer from the module that links libpng: loaded with the first picture a run writes,
// so that no other run maps libpng and zlib at its start.
#include "picture/png_writer.h"
#include "text/module_loader.h"
#include "text/translation.h"

std::optional<std::string> EncodePng(const RgbImage& image, std::string& error) {
  using Encode = bool (*)(const RgbImage*, std::string*, std::string*);
  const auto encode = reinterpret_cast<Encode>(ModuleEntryFunction(
      {"libponirun_png.so", "PonirunEncodePng", "libpng16.so.16", "libpng16-16"},
      _("the picture needs libpng: install the package {1}"), _("cannot make the picture: {1}"),
      error));
  std::string png;
  if (encode == nullptr || !encode(&image, &png, &error)) return std::nullopt;
  return png;
}
