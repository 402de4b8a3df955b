// The -o destination, written with the programs' one file writer
// (system/FileWriter.h): a regular file is replaced whole only once
// complete, so a failed or interrupted run leaves the old file as it was; a
// link is kept; a device or a FIFO is written directly, a FIFO once a reader
// comes, as "> fifo" would.
#pragma once

#include "FileError.h"

#include "system/FileWriter.h"

#include <string>
#include <string_view>

class TOutputFile {
public:
    // Opens or creates what will be written. Throws TFileError naming `path`.
    explicit TOutputFile(std::string path);
    TOutputFile(const TOutputFile&) = delete;
    TOutputFile& operator=(const TOutputFile&) = delete;

    // As the user typed it, for messages.
    const std::string& Path() const;

    // Writes all of `block`. Throws TFileError.
    void Write(std::string_view block);

    // Makes the data durable and puts the file in place. Throws TFileError.
    void Commit();

private:
    void Check(const TWriteResult& result) const;

    std::string ShownPath;
    TFileWriter Writer; // last: its temporary file goes before the rest
};
