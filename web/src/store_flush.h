// store_flush.h — the knowledge file's flushes as stores into the browser's storage.
#pragma once

// From now on a flush of the knowledge file stores its folder into IndexedDB, and fails (EIO)
// when the browser refuses; called once, before the first run.
void FlushKnowledgeIntoStore();
