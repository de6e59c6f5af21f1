// web/src/knowledge_map_page.h — the page's 「知っていること」: the graph of what she knows, built
// by the code of the command line's --map, handed to the page's script to lay out and draw.
#pragma once

// Gives the page the graph of the knowledge file at `knowledge_path` (none when it is missing):
// all of it, or what lies within two arrows of the word the page asks to see around.
void ShowKnowledgeMap(const char* knowledge_path);
