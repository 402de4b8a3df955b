// Writes the result file. The old file at the chosen path is replaced only
// once every new byte is on disk: the text goes to a temporary file in the
// same folder, which is renamed over the target at the end, so a full disk
// leaves the old file as it was and no partial file behind. The temporary
// file's name is never longer than the target's own (beyond a short length
// every file system takes), so any name the system accepts can be saved.
//
// A symbolic link is kept and the file it points to is written (created when
// it does not exist). Where no temporary file can be made beside the target
// (a folder the user may not write) but the target itself is writable, the
// target is truncated and written in place, as a plain save would; a failed
// write then leaves what was written. Something that is not a regular file
// (a device, a FIFO) is written directly as well.
#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

// The error box's text for each failure, or nothing when the file was saved.
//   "Cannot create file "<full path>". <the system's reason>"
//   "Stream write error"  (the disk took fewer bytes than were written)
// The bytes are a view, so a caller can write a buffer of hundreds of
// megabytes as it lies, without a copy.
std::optional<QString> SaveTextFile(const QString& path, QByteArrayView bytes);
