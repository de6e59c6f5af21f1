/*
 * Looks messages up through gettext and fills numbered placeholders in them.
 */
#include "text/translation.h"

#include <libintl.h>

const char* Translated(const char* english) { return dgettext(kMessageDomain, english); }

std::string Filled(std::string_view format, std::initializer_list<std::string_view> values) {
  std::string filled;
  for (size_t i = 0; i < format.size(); ++i) {
    // The digit becomes an index from 0, so "{2}" gives 1; "{0}" wraps to a huge number, fails the
    // range test and is copied as it stands.
    const size_t number = i + 2 < format.size() && format[i] == '{' && format[i + 2] == '}'
                              ? static_cast<size_t>(format[i + 1] - '1')
                              : values.size();
    if (number < values.size()) {
      filled += values.begin()[number];
      i += 2;
    } else {
      filled += format[i];
    }
  }
  return filled;
}
