// talk/likes.h — the likes follow-up at the top of a turn.
#pragma once

struct DialogueState;

void AskAboutLikes(DialogueState& state);
