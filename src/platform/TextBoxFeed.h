// Text for the end of a text box, collected and handed over in large pieces:
// one append per piece costs the box about what one line would, so a run of
// millions of lines is as fast as copying its bytes. Meant for a caller that
// does not return to the event loop meanwhile, so the box is not repainted
// until the caller is done.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

class TTextBox;

class TTextBoxFeed {
public:
    // Pieces of this size keep the per-append cost of the box out of sight
    // while the piece stays small beside a large output; larger pieces
    // measured no faster.
    static constexpr std::size_t PieceBytes = std::size_t{4} << 20;

    explicit TTextBoxFeed(TTextBox& box);
    TTextBoxFeed(const TTextBoxFeed&) = delete;
    TTextBoxFeed& operator=(const TTextBoxFeed&) = delete;

    // Adds `line` and CR LF. Not after finish().
    void appendLine(std::string_view line) {
        const std::size_t size = line.size() + 2;
        if (size > PieceBytes - used_) {
            handOver();
            if (size > PieceBytes)
                return appendLongLine(line);
        }
        char* const out = piece_.get() + used_;
        std::memcpy(out, line.data(), line.size());
        out[line.size()] = '\r';
        out[line.size() + 1] = '\n';
        used_ += size;
    }

    // Hands the rest to the box and frees the piece.
    void finish();

private:
    void handOver();
    void appendLongLine(std::string_view line);

    TTextBox& box_;
    std::size_t used_ = 0;
    std::unique_ptr<char[]> piece_;
};
