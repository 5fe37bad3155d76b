#include "media/mpeg/MpegDecoder.h"

#include <mpg123.h>

#include <mutex>

namespace mpeg {

struct Decoder {
    mpg123_handle* handle = nullptr;
    long rate = 0;
    int channels = 0;
};

namespace {

constexpr std::int32_t Failed = -1;

void initializeOnce() {
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
}

}  // namespace

std::int32_t openDecoder(Decoder** handle, const char* path) {
    if (!handle || !path) return Failed;
    *handle = nullptr;
    initializeOnce();
    int error = MPG123_OK;
    mpg123_handle* decoder = mpg123_new(nullptr, &error);
    if (!decoder) return error != MPG123_OK ? error : Failed;
    // Gapless decoding leaves out the encoder's delay and padding, so that the length is the
    // length of the audio that was encoded.
    mpg123_param(decoder, MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0);
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if ((error = mpg123_open(decoder, path)) != MPG123_OK ||
        (error = mpg123_getformat(decoder, &rate, &channels, &encoding)) != MPG123_OK ||
        rate <= 0) {
        mpg123_close(decoder);
        mpg123_delete(decoder);
        return error != MPG123_OK ? error : Failed;
    }
    *handle = new Decoder{decoder, rate, channels};
    return 0;
}

std::int32_t getDecoderInfo(Decoder* handle, DecoderInfo* info) {
    if (!handle || !info) return Failed;
    *info = DecoderInfo{};
    // Without the scan the length is estimated from the first frames and the file size, which
    // is wrong for a variable bit rate without an index frame.
    if (mpg123_scan(handle->handle) != MPG123_OK) return Failed;
    const off_t samples = mpg123_length(handle->handle);
    if (samples < 0) return Failed;
    info->playLength =
        static_cast<std::int32_t>(static_cast<long long>(samples) * 1000 / handle->rate);
    info->sampleRate = static_cast<std::int32_t>(handle->rate);
    info->channels = handle->channels;
    return 0;
}

void closeDecoder(Decoder* handle) {
    if (!handle) return;
    mpg123_close(handle->handle);
    mpg123_delete(handle->handle);
    delete handle;
}

}  // namespace mpeg
