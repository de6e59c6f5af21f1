/*
 * Splits a buffer of raw typed bytes into single inputs. Add appends, and each Next decodes one
 * key or character from at_ onwards; nullopt means the buffer is empty or its sequence is
 * unfinished, and the bytes then stay for the next Add.
 */
#include "terminal/typed_bytes.h"

#include <curses.h>

#include <cwchar>

int CursesKeyLookup(std::string_view sequence) {
  return key_defined(std::string(sequence).c_str());
}

TypedBytes::TypedBytes(KeyLookup lookup) : lookup_(std::move(lookup)) {}

void TypedBytes::Add(std::string_view bytes) {
  bytes_.erase(0, at_);
  at_ = 0;
  bytes_ += bytes;
}

void TypedBytes::Clear() {
  bytes_.clear();
  at_ = 0;
}

int TypedBytes::SingleByteKey(unsigned char byte) {
  // The answer is kept for good, so extra keys must be defined before their first byte is looked
  // up.
  std::optional<int>& known = single_byte_keys_[byte];
  if (!known) known = lookup_(std::string_view(reinterpret_cast<const char*>(&byte), 1));
  return *known;
}

std::optional<TerminalInput> TypedBytes::Next(bool ended) {
  if (Empty()) return std::nullopt;
  const std::string_view rest = std::string_view(bytes_).substr(at_);
  const auto byte = static_cast<unsigned char>(rest[0]);
  if (byte >= 0x80) {
    std::mbstate_t state{};
    wchar_t wide = 0;
    const size_t length = std::mbrtowc(&wide, rest.data(), rest.size(), &state);
    if (length == static_cast<size_t>(-2)) return std::nullopt;  // its last bytes still come
    if (length == static_cast<size_t>(-1)) {
      ++at_;
      return TerminalInput{TerminalInput::Action::Refuse, {}};
    }
    at_ += length;
    return DecodeTerminalKey(OK, static_cast<wint_t>(wide));
  }
  // The longest bound sequence from here, as ncurses would match it.
  int code = SingleByteKey(byte);
  size_t length = 1;
  // A negative code marks a prefix of longer bindings: ESC [ 1 ~ grows from one byte to four
  // before its code turns positive.
  while (code < 0) {
    if (length == rest.size()) {
      if (!ended) return std::nullopt;
      break;
    }
    code = lookup_(rest.substr(0, ++length));
  }
  if (code > 0) {
    at_ += length;
    return DecodeTerminalKey(KEY_CODE_YES, static_cast<wint_t>(code));
  }
  // Without a match only the first byte is used up; the rest is decoded afresh.
  ++at_;
  return DecodeTerminalKey(OK, byte);
}
