// The two steps of a safe save that Qt leaves to the system: making what was
// written durable, and putting a finished file in place of another in one
// step, so that a reader sees either the old file or the new one, never
// neither.
#pragma once

class QFile;
class QString;

// Flushes the open `file` and has the system write it to the disk. False
// when the disk refuses what it had accepted.
bool FlushToDisk(QFile& file);

// Renames the closed file `finished` over `target`, replacing it if it
// exists. False when the system refuses.
bool ReplaceFile(const QString& finished, const QString& target);
