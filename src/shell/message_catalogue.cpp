/*
 * Looks for the translations from the running executable's own path, so the working directory
 * plays no part.
 */
#include "shell/message_catalogue.h"

#include <libintl.h>

#include <filesystem>

#include "text/translation.h"

void OpenMessageCatalogue() {
  std::error_code failed;
  const auto program = std::filesystem::read_symlink("/proc/self/exe", failed);
  if (failed) return;  // gettext's own default folder then
  for (const auto& folder :
       {program.parent_path() / "locale", program.parent_path() / PONIRUN_LOCALE_FROM_PROGRAM}) {
    // The first folder that exists wins; with neither, nothing is bound.
    if (std::filesystem::is_directory(folder, failed)) {
      bindtextdomain(kMessageDomain, folder.lexically_normal().c_str());
      return;
    }
  }
}
