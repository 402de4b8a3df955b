// The -o destination. A regular file (or a new one) is written to a
// temporary file beside it and renamed into place only once complete, so a
// failed or interrupted run leaves the old file as it was. Something that is
// not a regular file (/dev/null, a FIFO) cannot be replaced that way and is
// written directly.
#pragma once

#include <string>
#include <sys/types.h>

class TOutputFile {
public:
    // Opens or creates what will be written. Throws TFileError naming `path`.
    explicit TOutputFile(std::string path);
    TOutputFile(const TOutputFile&) = delete;
    TOutputFile& operator=(const TOutputFile&) = delete;
    // Removes the temporary file unless Commit succeeded.
    ~TOutputFile();

    int Fd() const { return FileFd; }
    const std::string& Path() const { return ShownPath; }

    // Makes the data durable and puts the file in place. Throws TFileError.
    void Commit();

private:
    void OpenTemporaryBeside(const std::string& destination);

    std::string ShownPath;   // as the user typed it, for messages
    std::string Destination; // the file replaced: the path, or its symlink's target
    std::string TempPath;    // empty when writing directly
    int FileFd = -1;
    mode_t Mode = 0;
    bool KeepOwner = false;
    uid_t Owner = 0;
    gid_t Group = 0;
    bool Committed = false;
};
