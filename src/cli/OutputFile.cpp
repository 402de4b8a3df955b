#include "OutputFile.h"

#include "InterruptCleanup.h"

#include <optional>

namespace {

// The temporary file, handed to the interrupt handlers that remove it.
class TInterruptWatch final : public TTemporaryFileWatch {
public:
    void Hold() override { HeldInterrupts.emplace(); }
    void Created(const std::filesystem::path& temporary) override {
        const std::u8string utf8 = temporary.u8string();
        RemoveOnInterrupt(std::string(utf8.begin(), utf8.end()));
    }
    void Release() override { HeldInterrupts.reset(); }
    void Gone() override { ForgetOnInterrupt(); }

private:
    std::optional<TInterruptHold> HeldInterrupts;
};

TInterruptWatch Watch;

std::filesystem::path NativePath(const std::string& path) {
    // The program's own text is UTF-8; on POSIX the bytes are the name.
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

} // namespace

TOutputFile::TOutputFile(std::string path) : ShownPath(std::move(path)) {
    Check(Writer.Open(NativePath(ShownPath), rwWait, &Watch));
}

const std::string& TOutputFile::Path() const {
    return ShownPath;
}

void TOutputFile::Write(std::string_view block) {
    Check(Writer.Write(block));
}

void TOutputFile::Commit() {
    Check(Writer.Commit());
}

void TOutputFile::Check(const TWriteResult& result) const {
    if (result)
        throw TFileError{ShownPath, result->Reason, result->ReaderGone};
}
