// The modifier keys as the display holds them, for SDL's record of them.
#pragma once

// From now on, before SDL hands a key to the input method or to the program, its record of
// the held modifiers (Shift, Ctrl, Alt, the logo keys, Caps Lock) is set to what the display's
// key event says was held. SDL keeps that record by counting the key events it passes on, and
// an input method that swallows a modifier's release while composing (fcitx5 does, for Shift)
// would leave the modifier held for every key after: Ctrl-U would reach it as Ctrl-Shift-U,
// its Unicode input. Does nothing where SDL's display is no X display.
void FollowDisplayModifiers();
