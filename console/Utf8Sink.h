#pragma once

#include "ConvertingStreamBuf.h"

#include <streambuf>
#include <string_view>

// Hands Windows-1252 text on to another stream buffer as UTF-8, for a terminal or a page that shows
// UTF-8: each piece in one call, and the target flushed at a flush.
class Utf8Sink {
public:
    // The target must outlive the sink.
    explicit Utf8Sink(std::streambuf* target) : target(target) {}

    // In one call to the target for each kConvertingCapacity characters.
    bool write(std::string_view text);
    bool flush();

private:
    // piece: at most kConvertingCapacity characters.
    bool writePiece(std::string_view piece);

    std::streambuf* target;
};

using Utf8StreamBuf = ConvertingStreamBuf<Utf8Sink>;
