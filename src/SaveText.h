// Writes the result file. The old file at the chosen path is replaced only
// once every new byte is on disk: the text goes to a temporary file in the
// same folder, which is renamed over the target at the end, so a full disk or
// a refused folder leaves the old file as it was and no partial file behind.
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
