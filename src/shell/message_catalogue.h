// shell/message_catalogue.h — where the program's translated messages are found.
#pragma once

// Binds the messages to the catalogue beside the program (its build folder's locale/), else to
// the one installed relative to it (share/locale/), so that a copy under any root finds its
// own. Called once, after setlocale.
void OpenMessageCatalogue();
