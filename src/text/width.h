// text/width.h — upper-casing and the conversions between full-width and half-width forms.
#pragma once

#include "text/sjis_string.h"

[[nodiscard]] SjisString UpperCase(const SjisString& s);
[[nodiscard]] SjisString ToHalfWidth(const SjisString& s);
[[nodiscard]] SjisString ToFullWidth(const SjisString& s);
