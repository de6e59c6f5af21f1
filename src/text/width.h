// text/width.h — upper-casing and the conversions between full-width and half-width forms.
#pragma once

#include "text/sjis_string.h"

SjisString UpperCase(const SjisString& s);
SjisString ToHalfWidth(const SjisString& s);
SjisString ToFullWidth(const SjisString& s);
