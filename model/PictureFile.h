// Reads a picture file the user chose (an element's image, a background, a thumbnail): the file
// is read once, its bytes pass the same check as the pictures of a package, and only then are
// they decoded, so a small file that claims a gigantic picture never allocates one. A PNG or JPEG
// taken at its own size keeps the file's bytes, which are saved as they are.
//
// Pictures kept as their bytes are decoded through the same check, on the thread that needs them
// or ahead of need by a few worker threads (CPictureDecoding), once for every element that shows
// the same bytes (CSharedDecoding).
#pragma once

#include <wx/image.h>
#include <wx/string.h>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "model/PackageEntry.h"

namespace jek {

// The largest picture file read.
inline constexpr std::size_t MaxPictureFileBytes = std::size_t{256} << 20;

// The decoded picture of the bytes, a PNG, JPEG or BMP by its signature, scaled down with its
// proportions to fit maxSide x maxSide pixels when it is larger (maxSide 0 keeps its size); the
// null image when the bytes are of another kind, claim more than a package may hold, or do not
// decode.
wxImage DecodePicture(const std::uint8_t* data, std::size_t size, int maxSide);

// The same, scaled by the factor when it is below one (each side rounded, at least one pixel;
// averaged over the pixels each new one covers). A JPEG is reduced by its decoder as far as the
// result still covers that size, and only the rest is scaled: never decoded whole to be thrown
// away.
wxImage DecodePictureScaled(const std::uint8_t* data, std::size_t size, double scale);

// The same at exactly the target size, whatever the picture's proportions.
wxImage DecodePictureSized(const std::uint8_t* data, std::size_t size, const wxSize& target);

// How many pictures DecodePicture and DecodePictureScaled have decoded in this process, on any
// thread: what tells that a picture never needed was never decoded.
std::uint64_t DecodedPictureCount();

// A picture file the user chose, as the program takes it in.
struct CChosenPicture {
    // Decoded, and scaled down to fit when it was larger than asked; the null image when the file
    // cannot be read.
    wxImage image;
    // The file's own bytes when they are a PNG or a JPEG taken at its own size, to be saved as
    // they are; empty when the picture was scaled or is of a kind that is encoded anew.
    std::vector<std::uint8_t> encoded;
    // With the null image, when the file was refused for the picture's size: why, with the size
    // its header claims and the limit ("it has 12000 x 12000 pixels, ..."); empty otherwise.
    wxString tooLarge;
};

// Why a picture of those bytes is refused for its size, as CChosenPicture::tooLarge gives it;
// empty when its header claims a size within the limits, or none.
wxString PictureTooLargeReason(const std::uint8_t* data, std::size_t size);

// The file's picture: a PNG, JPEG or BMP as DecodePicture reads it, a GIF or TIFF through the
// toolkit's handler after the same checks of what its header claims; the null image also when
// the file cannot be read or is larger than MaxPictureFileBytes.
CChosenPicture ReadPictureFile(const wxString& path, int maxSide);

// ReadPictureFile's picture alone.
wxImage LoadPictureFile(const wxString& path, int maxSide);

// One picture's bytes decoded by DecodePictureScaled ahead of need, on one of a few worker threads
// shared by the process (at most four, fewer on a machine with fewer cores). The bytes are shared,
// never changed, or read from their package by the worker; the image is handed over whole, so
// that no pixels are shared between threads.
class CPictureDecoding {
public:
    // Queues the decoding; the workers take the oldest first. Call from the main thread.
    static std::shared_ptr<CPictureDecoding> Start(CPictureBytes bytes, double scale);
    // The picture (the null image when it does not decode): decoded on the calling thread when no
    // worker has begun it, otherwise waited for. Once only.
    wxImage Take();
    double GetScale() const { return m_scale; }
    // Waits for the decodings that workers have begun and drops those still queued; the workers
    // end. Decoding may start again afterwards. Called before the toolkit's image handlers go.
    static void StopAll();

    CPictureDecoding(CPictureBytes bytes, double scale)
        : m_bytes(std::move(bytes)), m_scale(scale) {}
    // Runs the decoding unless someone has begun it; true when this call ran it.
    bool Run();

private:
    const CPictureBytes m_bytes;
    const double m_scale;
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_begun = false;
    bool m_finished = false;
    wxImage m_image;
};

// One picture's bytes decoded at one scale for screens, shared by every element whose picture is
// the same bytes (one package entry, or bytes held once) while any of them keeps it: however many
// elements show a picture at a size, its bytes are read and decoded once, and the elements share
// the pixels. For the main thread, where elements paint.
class CSharedDecoding : public std::enable_shared_from_this<CSharedDecoding> {
public:
    // The decoding kept for the same bytes at this scale or above (the smallest such), or a new
    // one, queued for the workers when ahead is true and otherwise decoded when first asked for.
    static std::shared_ptr<CSharedDecoding> For(const CPictureBytes& bytes, double scale,
                                                bool ahead);
    double GetScale() const { return m_scale; }
    // The picture (the null image when it does not decode), decoded or waited for at the first
    // call and kept from then on.
    const wxImage& GetImage();

    CSharedDecoding(CPictureBytes bytes, double scale, const void* identity);
    ~CSharedDecoding();
    CSharedDecoding(const CSharedDecoding&) = delete;
    CSharedDecoding& operator=(const CSharedDecoding&) = delete;

private:
    const CPictureBytes m_bytes;
    const double m_scale;
    const void* const m_identity;
    std::shared_ptr<CPictureDecoding> m_pending;
    bool m_taken = false;
    wxImage m_image;
};

}  // namespace jek
