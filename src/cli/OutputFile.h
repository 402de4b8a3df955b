// The -o destination. A regular file (or a new one) is written to a
// temporary file beside it and put in its place only once complete, so a
// failed or interrupted run leaves the old file as it was. Something that is
// not a regular file (/dev/null, a FIFO) cannot be replaced that way and is
// written directly; so is a writable file in a folder that takes no new
// file, truncated first. A symbolic link is kept and the file it points to
// is written, created if it does not exist yet.
#pragma once

#include <memory>
#include <string>
#include <string_view>

class TOutputFile {
public:
    // Opens or creates what will be written. Throws TFileError naming `path`.
    explicit TOutputFile(std::string path);
    TOutputFile(const TOutputFile&) = delete;
    TOutputFile& operator=(const TOutputFile&) = delete;
    // Removes the temporary file unless Commit succeeded.
    ~TOutputFile();

    // As the user typed it, for messages.
    const std::string& Path() const;

    // Writes all of `block`. Throws TFileError.
    void Write(std::string_view block);

    // Makes the data durable and puts the file in place. Throws TFileError.
    void Commit();

private:
    // The system's handle and names, which differ from system to system.
    struct TState;
    std::unique_ptr<TState> State;
};
