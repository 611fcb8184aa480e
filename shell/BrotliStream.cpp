/*
 * Decodes a whole Brotli stream held in memory into a byte vector. Each round refills a small
 * input buffer if it has run dry, lets the decoder fill a small output buffer and appends what
 * came out; the decoder's answer then decides whether to return, go round again or throw.
 */
#include "BrotliStream.h"

#include <algorithm>
#include <array>
#include <brotli/decode.h>
#include <memory>

namespace shell {
namespace {

constexpr std::size_t BufferSize = 4096;

// Frees the decoder on the normal return and on every throw alike.
struct DecoderDeleter {
    void operator()(BrotliDecoderState* state) const { BrotliDecoderDestroyInstance(state); }
};

} // namespace

std::vector<std::uint8_t> DecodeBrotli(std::string_view stream) {
    std::unique_ptr<BrotliDecoderState, DecoderDeleter> decoder(
        BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
    if (!decoder) throw BrotliError("out of memory");
    std::vector<std::uint8_t> output;
    // Only a first guess; the vector grows when the decoded data is larger than the stream.
    output.reserve(stream.size());
    std::array<std::uint8_t, BufferSize> in{};
    std::array<std::uint8_t, BufferSize> out{};
    std::size_t consumed = 0;
    std::size_t availableIn = 0;
    const std::uint8_t* nextIn = in.data();
    for (;;) {
        // Refilled only once the decoder has used everything, since unread input may remain after
        // a round that ran out of output space. A stream of 10000 bytes is loaded as 4096, 4096
        // and 1808.
        if (availableIn == 0 && consumed < stream.size()) {
            const std::size_t n = std::min(BufferSize, stream.size() - consumed);
            std::copy_n(stream.data() + consumed, n, reinterpret_cast<char*>(in.data()));
            consumed += n;
            availableIn = n;
            nextIn = in.data();
        }
        std::size_t availableOut = out.size();
        std::uint8_t* nextOut = out.data();
        const BrotliDecoderResult result = BrotliDecoderDecompressStream(decoder.get(), &availableIn, &nextIn,
                                                                         &availableOut, &nextOut, nullptr);
        // The decoder has moved nextOut past the last byte it wrote. Appending before the switch
        // keeps the bytes that arrive together with the success answer.
        output.insert(output.end(), out.data(), nextOut);
        switch (result) {
        case BROTLI_DECODER_RESULT_SUCCESS:
            return output;
        case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
            break;
        case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:
            // Nothing is left to feed, so the stream is cut short or empty; without this throw the
            // loop would never end.
            if (consumed == stream.size()) throw BrotliError("Unexpected EOF");
            break;
        case BROTLI_DECODER_RESULT_ERROR:
            throw BrotliError(BrotliDecoderErrorString(BrotliDecoderGetErrorCode(decoder.get())));
        }
    }
}

} // namespace shell
