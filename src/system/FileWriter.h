// The one way the programs write a file the user named: the window's
// "保存结果" and vemora-gen -o. What it promises:
//
// - A regular file (or a new one) is written to a temporary file beside it,
//   made exclusively and readable by the owner alone while it fills, and put
//   in place by one rename only once every byte is on disk. Any failure the
//   process survives leaves the old file as it was and no temporary file.
// - A replaced file keeps its owner, group and mode where the process may
//   keep them (root over another user's file included); a set-id bit is
//   kept only with the owner or group it belongs to. On Windows the system
//   keeps the old file's security and attributes itself.
// - A symbolic link stays a link: the file it ends at is written (created
//   when it does not exist). A loop of links is refused with the system's
//   error.
// - Only a folder that refuses a new file for lack of permission, over a
//   file that may be written, has the file written in place (truncated
//   first), as a plain save would. A full disk, a quota or a file system out
//   of inodes never does: then the old file stays and the error is returned.
// - Something that is not a regular file (a device, a FIFO) is written
//   directly. A FIFO without a reader is refused at once or waited for, as
//   the caller asks.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Which call failed: making or opening the file (nothing written yet), or
// writing and finishing it.
enum TWriteStep : std::uint8_t { wsOpen, wsWrite, wsCommit };

struct TWriteFailure {
    TWriteStep Step = wsOpen;
    int Code = 0;       // errno; GetLastError() on Windows
    std::string Reason; // the system's own text for Code, UTF-8, no line end
    // The reader of a pipe went away: the caller may count that as done.
    bool ReaderGone = false;
};

using TWriteResult = std::optional<TWriteFailure>; // nothing when it worked

// What to do with a FIFO that no one reads yet.
enum TReaderWait : std::uint8_t {
    rwRefuse, // fail at once with the system's "no reader" error (ENXIO)
    rwWait,   // wait for a reader, as "> fifo" in a shell does
};

// Told about the temporary file, so that a signal or a closed console that
// ends the process can still remove it. Hold is called before the file is
// made and Release after, Created between them when it was; Gone once it is
// renamed into place or removed.
class TTemporaryFileWatch {
public:
    virtual void Hold() = 0;
    virtual void Created(const std::filesystem::path& temporary) = 0;
    virtual void Release() = 0;
    virtual void Gone() = 0;

protected:
    ~TTemporaryFileWatch() = default;
};

class TFileWriter {
public:
    TFileWriter();
    // Removes the temporary file unless Commit succeeded.
    ~TFileWriter();
    TFileWriter(const TFileWriter&) = delete;
    TFileWriter& operator=(const TFileWriter&) = delete;

    // Gets ready to write `path`; on failure nothing on disk has changed.
    // `watch`, if given, must outlive the writer.
    TWriteResult Open(const std::filesystem::path& path, TReaderWait readerWait,
                      TTemporaryFileWatch* watch = nullptr);

    // Writes all of `bytes`, going on after a short write. A failure removes
    // the temporary file at once.
    TWriteResult Write(std::string_view bytes);

    // Puts every byte on disk and the file in place. A failure removes the
    // temporary file and leaves the old one.
    TWriteResult Commit();

    // How Open chose to write, for tests and figures.
    enum TMode : std::uint8_t { wmNone, wmReplace, wmInPlace, wmDirect };
    TMode Mode() const;

private:
    struct TState; // the system's handles and names
    std::unique_ptr<TState> State;
};

// The system's own text for an error code (errno; GetLastError() on
// Windows), UTF-8, without a line end.
std::string SystemErrorText(int code);
