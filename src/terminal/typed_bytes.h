// terminal/typed_bytes.h — keys decoded from blocks of bytes read from the terminal, so that a
// paste costs no system call per key. The key sequences are the ones ncurses knows.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "terminal/terminal_keys.h"

// The key code bound to a sequence of bytes; 0 when none is, −1 when the sequence begins
// longer bound ones.
using KeyLookup = std::function<int(std::string_view)>;

// The bindings of the terminal that ncurses runs on.
int CursesKeyLookup(std::string_view sequence);

class TypedBytes {
 public:
  explicit TypedBytes(KeyLookup lookup);

  bool Empty() const { return at_ == bytes_.size(); }
  void Add(std::string_view bytes);
  void Clear();
  // The key at the front, or nullopt when none is whole yet. With `ended` (no more bytes came
  // in time) a sequence that could still grow into a longer key is taken as it stands.
  std::optional<TerminalInput> Next(bool ended);

 private:
  int SingleByteKey(unsigned char byte);

  KeyLookup lookup_;
  std::array<std::optional<int>, 128> single_byte_keys_{};  // what `lookup_` said, once asked
  std::string bytes_;
  size_t at_ = 0;  // the bytes before it are taken
};
