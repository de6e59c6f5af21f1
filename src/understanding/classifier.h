// understanding/classifier.h — deciding what kind of utterance a line is.
#pragma once

struct DialogueState;

// Sets the turn flags from InputLine; seeds the chain lists of questions and statements.
void ClassifyUtterance(DialogueState& state);
// Turns question words into "＊" in QueryWords(1..3) (and Words(1..3)); the "する" hint.
void MarkQuestionWords(DialogueState& state);
