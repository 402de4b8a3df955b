#include "platform/TextBoxFeed.h"

#include "platform/TextBox.h"

TTextBoxFeed::TTextBoxFeed(TTextBox& box)
    // Not zeroed: pages of the piece that a short run never writes are never
    // touched, so they cost no memory.
    : box_(box), piece_(std::make_unique_for_overwrite<char[]>(PieceBytes)) {}

void TTextBoxFeed::handOver() {
    box_.appendBytes(std::string_view(piece_.get(), used_));
    used_ = 0;
}

void TTextBoxFeed::appendLongLine(std::string_view line) {
    box_.appendBytes(line);
    box_.appendBytes("\r\n");
}

void TTextBoxFeed::finish() {
    if (piece_) {
        handOver();
        piece_.reset();
    }
}
