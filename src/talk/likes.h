// talk/likes.h — the likes follow-up at the top of a turn.
#pragma once

struct DialogueState;

// Looks at the previous turn as it left SentenceType, InputLine and InputWords; when the user
// mentioned something she likes (a stored "わたし"/"ぽにるん" sentence whose verb ends in "すき"),
// says so, asks what it is, reads one line and learns "liked　は　first word of the answer",
// appended to the knowledge file and reloaded before the reply.
void AskAboutLikes(DialogueState& state);
