// Writes the result file with the programs' one file writer
// (system/FileWriter.h): the old file at the chosen path is replaced only
// once every new byte is on disk, links are kept, a FIFO without a reader is
// refused at once rather than waited for, and a failure leaves the old file
// as it was and no temporary file behind.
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
