// understanding/pronoun_swap.h — rewriting the typed line from the persona's point of view.
#pragma once

struct TurnPart;

// Rewrites InputLine from the persona's point of view: the words with which users speak of
// themselves become "あなた", those with which they address her "わたし". Applied to every line
// read at the main prompt, before it is classified; never to the name typed at registration or
// to the answers of her own questions.
void SwapPronouns(TurnPart& turn);
