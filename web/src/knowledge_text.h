// web/src/knowledge_text.h — the page's buttons that carry the knowledge out as text and teach a
// text back, through the code of the command line's --export and --import.
#pragma once

// Gives the page the knowledge file at `knowledge_path` as UTF-8 text to download, or tells it
// that there is none.
void SaveKnowledgeText(const char* knowledge_path);

// Teaches the text in kTeachPath into the knowledge file at `knowledge_path` and gives the page
// the report in Japanese. Whether the file changed: a run that holds its knowledge must read it
// again.
bool TeachKnowledgeText(const char* knowledge_path);
