// knowledge/seed_sentences.h — the sentences a fresh knowledge file starts with.
#pragma once

#include "text/sjis_string.h"

// CR LF lines that let a new user try chains, likes, an interjection and a name pair at once, and
// ask who she is ("あなた　は　だれ　ですか？" reaches her as "わたし　は　だれ　ですか？").
const SjisString& SeedSentences();
