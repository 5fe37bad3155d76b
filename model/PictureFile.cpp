#include "model/PictureFile.h"

#include <wx/file.h>
#include <wx/log.h>
#include <wx/module.h>
#include <wx/mstream.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <deque>
#include <map>
#include <optional>
#include <thread>

#include "model/EncodedImage.h"
#include "model/Geometry.h"
#include "model/GifTiffHeader.h"
#include "model/JpegDecoder.h"
#include "wxutil/Placeholders.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

wxBitmapType TypeOf(EncodedImageKind kind) {
    switch (kind) {
        case EncodedImageKind::Png:
            return wxBITMAP_TYPE_PNG;
        case EncodedImageKind::Jpeg:
            return wxBITMAP_TYPE_JPEG;
        case EncodedImageKind::Bmp:
            return wxBITMAP_TYPE_BMP;
        case EncodedImageKind::Unknown:
            break;
    }
    return wxBITMAP_TYPE_INVALID;
}

}  // namespace

namespace {

std::atomic<std::uint64_t> decodedPictures{0};

// Whether a decoded picture stays within what a package may hold: a decoder may give a size other
// than the header claimed.
bool WithinLimits(const wxImage& image) {
    const std::int64_t width = image.GetWidth();
    const std::int64_t height = image.GetHeight();
    return width > 0 && height > 0 && width <= MaxImageSide && height <= MaxImageSide &&
           width * height <= MaxImagePixels;
}

// The picture of the bytes, checked before and after decoding: at its own size, or for a JPEG
// reduced by its decoder as far as still covers `covering` (when given).
wxImage DecodeChecked(const std::uint8_t* data, std::size_t size,
                      const std::optional<wxSize>& covering) {
    if (!data || size == 0 || size > MaxPictureFileBytes) return wxImage();
    const EncodedImageKind kind = DetectImageKind(data, size);
    const wxBitmapType type = TypeOf(kind);
    if (type == wxBITMAP_TYPE_INVALID || ClaimsTooMuch(data, size)) return wxImage();
    decodedPictures.fetch_add(1, std::memory_order_relaxed);
    wxImage image;
    if (kind == EncodedImageKind::Jpeg) {
        const std::optional<wxSize> claimed = ClaimedSize(data, size);
        const int reduction = covering && claimed ? JpegReduction(*claimed, *covering) : 1;
        image = DecodeJpeg(data, size, reduction);
    } else {
        EnsureImageHandler(type);
        wxLogNull quiet;
        wxMemoryInputStream in(data, size);
        if (!image.LoadFile(in, type)) image = wxImage();
        if (kind == EncodedImageKind::Bmp) TakeBmpAlpha(data, size, image);
        MaskToAlpha(image);
    }
    return image.IsOk() && WithinLimits(image) ? image : wxImage();
}

// The target size, each side rounded and at least one pixel.
wxSize ScaledSize(const wxSize& whole, double scale) {
    return {std::max(1, int(std::lround(whole.GetWidth() * scale))),
            std::max(1, int(std::lround(whole.GetHeight() * scale)))};
}

// Scales the picture down with its proportions to fit maxSide x maxSide pixels when it is larger
// (maxSide 0 keeps its size).
void FitWithin(wxImage& image, int maxSide) {
    if (!image.IsOk()) return;
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    if (maxSide > 0 && (width > maxSide || height > maxSide)) {
        const CDoubleSize fitted =
            ScaleToFit({double(width), double(height)}, {double(maxSide), double(maxSide)});
        const int newWidth = std::max(1, int(fitted.width));
        const int newHeight = std::max(1, int(fitted.height));
        image.Rescale(newWidth, newHeight, wxIMAGE_QUALITY_HIGH);
    }
}

// The first picture of a GIF or TIFF through the toolkit's handler, once its header's claims are
// checked; the null image for other bytes. A GIF goes as a GIF87a, which the decoder reads no
// further than its first frame: an animation's later frames, which nothing checked, are never
// decoded.
wxImage DecodeGifOrTiff(std::vector<std::uint8_t> bytes) {
    const wxBitmapType type = DetectGifOrTiff(bytes.data(), bytes.size());
    if (type == wxBITMAP_TYPE_INVALID || GifOrTiffRefused(bytes.data(), bytes.size()))
        return wxImage();
    if (type == wxBITMAP_TYPE_GIF) bytes[4] = '7';
    EnsureImageHandler(type);
    decodedPictures.fetch_add(1, std::memory_order_relaxed);
    wxLogNull quiet;
    wxMemoryInputStream in(bytes.data(), bytes.size());
    wxImage image;
    if (!image.LoadFile(in, type)) image = wxImage();
    MaskToAlpha(image);
    return image.IsOk() && WithinLimits(image) ? image : wxImage();
}

}  // namespace

wxImage DecodePicture(const std::uint8_t* data, std::size_t size, int maxSide) {
    wxImage image = DecodeChecked(data, size, std::nullopt);
    FitWithin(image, maxSide);
    return image;
}

wxImage DecodePictureSized(const std::uint8_t* data, std::size_t size, const wxSize& target) {
    wxImage image = DecodeChecked(data, size, target);
    if (image.IsOk() && image.GetSize() != target)
        image.Rescale(target.x, target.y, wxIMAGE_QUALITY_HIGH);
    return image;
}

wxImage DecodePictureScaled(const std::uint8_t* data, std::size_t size, double scale) {
    if (!(scale < 1)) return DecodeChecked(data, size, std::nullopt);
    // The target follows from the size the header claims, which a JPEG's decoder gives (it reads
    // the same frame); a picture that comes at another size is scaled from what it is.
    const std::optional<wxSize> claimed = data && size ? ClaimedSize(data, size) : std::nullopt;
    wxImage image = DecodeChecked(
        data, size, claimed ? std::optional(ScaledSize(*claimed, scale)) : std::nullopt);
    if (!image.IsOk()) return image;
    const int reduction = claimed ? JpegReduction(*claimed, ScaledSize(*claimed, scale)) : 1;
    const bool asClaimed = claimed &&
                           image.GetWidth() == (claimed->GetWidth() + reduction - 1) / reduction &&
                           image.GetHeight() == (claimed->GetHeight() + reduction - 1) / reduction;
    if (!asClaimed && reduction > 1) image = DecodeChecked(data, size, std::nullopt);
    if (!image.IsOk()) return image;
    const wxSize target = ScaledSize(asClaimed ? *claimed : image.GetSize(), scale);
    if (target.GetWidth() < image.GetWidth() || target.GetHeight() < image.GetHeight())
        image.Rescale(target.GetWidth(), target.GetHeight(), wxIMAGE_QUALITY_HIGH);
    return image;
}

std::uint64_t DecodedPictureCount() {
    return decodedPictures.load(std::memory_order_relaxed);
}

wxString PictureTooLargeReason(const std::uint8_t* data, std::size_t size) {
    std::optional<std::pair<std::int64_t, std::int64_t>> sides = ClaimedSides(data, size);
    if (!sides && data && size) sides = GifOrTiffSidesPastLimits(data, size);
    if (!sides || sides->first < 1 || sides->second < 1) return {};
    if (sides->first <= MaxImageSide && sides->second <= MaxImageSide &&
        sides->first * sides->second <= MaxImagePixels)
        return {};
    wxString text = TranslateToWx("jek.PictureFile.TooLarge",
                                  "it has %WIDTH% x %HEIGHT% pixels, more than a picture may have "
                                  "(%MAXSIDE% pixels on a side, %MAXPIXELS% pixels in all)");
    const auto number = [](std::int64_t value) {
        return wxString::Format(wxS("%lld"), static_cast<long long>(value));
    };
    ReplaceKey(text, wxS("WIDTH"), number(sides->first));
    ReplaceKey(text, wxS("HEIGHT"), number(sides->second));
    ReplaceKey(text, wxS("MAXSIDE"), number(MaxImageSide));
    ReplaceKey(text, wxS("MAXPIXELS"), number(MaxImagePixels));
    return text;
}

CChosenPicture ReadPictureFile(const wxString& path, int maxSide) {
    wxLogNull quiet;
    wxFile file;
    if (!wxFile::Exists(path) || !file.Open(path, wxFile::read)) return {};
    const wxFileOffset length = file.Length();
    if (length <= 0 || std::uint64_t(length) > MaxPictureFileBytes) return {};
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
    if (file.Read(bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) return {};
    CChosenPicture chosen;
    if (DetectGifOrTiff(bytes.data(), bytes.size()) != wxBITMAP_TYPE_INVALID) {
        const wxString tooLarge = PictureTooLargeReason(bytes.data(), bytes.size());
        chosen.image = DecodeGifOrTiff(std::move(bytes));
        if (!chosen.image.IsOk()) chosen.tooLarge = tooLarge;
        FitWithin(chosen.image, maxSide);
        return chosen;
    }
    chosen.image = DecodeChecked(bytes.data(), bytes.size(), std::nullopt);
    if (!chosen.image.IsOk()) {
        chosen.tooLarge = PictureTooLargeReason(bytes.data(), bytes.size());
        return chosen;
    }
    const wxSize own = chosen.image.GetSize();
    FitWithin(chosen.image, maxSide);
    // Saving a PNG's or a JPEG's own bytes loses nothing; only a picture that had to change, or
    // a kind a package does not keep as it is, is encoded anew.
    const EncodedImageKind kind = DetectImageKind(bytes.data(), bytes.size());
    if (chosen.image.GetSize() == own &&
        (kind == EncodedImageKind::Png || kind == EncodedImageKind::Jpeg)) {
        chosen.encoded = std::move(bytes);
    }
    return chosen;
}

wxImage LoadPictureFile(const wxString& path, int maxSide) {
    return ReadPictureFile(path, maxSide).image;
}

namespace {

// The workers: started as decodings are queued, up to the limit, each ending when it finds the
// queue empty.
class CDecodingPool {
public:
    ~CDecodingPool() { Stop(); }

    void Push(const std::shared_ptr<CPictureDecoding>& decoding) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.push_back(decoding);
        if (m_running == 0) JoinEnded();
        if (m_running < Limit() && std::size_t(m_running) < m_queue.size()) {
            ++m_running;
            m_threads.emplace_back([this] { Work(); });
        }
    }

    void Stop() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_queue.clear();
        m_idle.wait(lock, [this] { return m_running == 0; });
        JoinEnded();
    }

private:
    static int Limit() {
        const unsigned cores = std::thread::hardware_concurrency();
        return std::clamp(int(cores), 1, 4);
    }

    // Every worker has left its loop: the threads only remain to be joined.
    void JoinEnded() {
        for (std::thread& thread : m_threads) thread.join();
        m_threads.clear();
    }

    void Work() {
        for (;;) {
            std::weak_ptr<CPictureDecoding> next;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (m_queue.empty()) {
                    --m_running;
                    m_idle.notify_all();
                    return;
                }
                next = m_queue.front();
                m_queue.pop_front();
            }
            // An element gone before its turn leaves nothing to decode.
            if (const std::shared_ptr<CPictureDecoding> decoding = next.lock()) decoding->Run();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_idle;
    std::deque<std::weak_ptr<CPictureDecoding>> m_queue;
    std::vector<std::thread> m_threads;
    int m_running = 0;
};

CDecodingPool& Pool() {
    static CDecodingPool pool;
    return pool;
}

// The workers end before the toolkit removes the image handlers they decode with.
class CPictureDecodingModule : public wxModule {
public:
    bool OnInit() override { return true; }
    void OnExit() override { CPictureDecoding::StopAll(); }

private:
    wxDECLARE_DYNAMIC_CLASS(CPictureDecodingModule);
};

wxIMPLEMENT_DYNAMIC_CLASS(CPictureDecodingModule, wxModule);

}  // namespace

std::shared_ptr<CPictureDecoding> CPictureDecoding::Start(CPictureBytes bytes, double scale) {
    // The handler list is only read once the workers run: every handler the program adds on
    // need (chosen files' kinds too) is added before the first of them starts.
    for (const wxBitmapType type :
         {wxBITMAP_TYPE_PNG, wxBITMAP_TYPE_JPEG, wxBITMAP_TYPE_GIF, wxBITMAP_TYPE_TIFF})
        EnsureImageHandler(type);
    auto decoding = std::make_shared<CPictureDecoding>(std::move(bytes), scale);
    Pool().Push(decoding);
    return decoding;
}

bool CPictureDecoding::Run() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_begun) return false;
        m_begun = true;
    }
    const CPictureBytes::Bytes bytes = m_bytes.Get();
    wxImage decoded =
        bytes ? DecodePictureScaled(bytes->data(), bytes->size(), m_scale) : wxImage();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_image = decoded;
    // The pixels' only owner is now this object, whichever thread takes them.
    decoded = wxImage();
    m_finished = true;
    m_done.notify_all();
    return true;
}

wxImage CPictureDecoding::Take() {
    if (!Run()) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_done.wait(lock, [this] { return m_finished; });
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    wxImage image = m_image;
    m_image = wxImage();
    return image;
}

void CPictureDecoding::StopAll() {
    Pool().Stop();
}

namespace {

// The shared decodings alive, by what their bytes are; each leaves as it goes.
std::mutex sharedMutex;
std::multimap<const void*, CSharedDecoding*>& SharedDecodings() {
    static std::multimap<const void*, CSharedDecoding*> decodings;
    return decodings;
}

}  // namespace

CSharedDecoding::CSharedDecoding(CPictureBytes bytes, double scale, const void* identity)
    : m_bytes(std::move(bytes)), m_scale(scale), m_identity(identity) {}

CSharedDecoding::~CSharedDecoding() {
    if (!m_identity) return;
    std::lock_guard<std::mutex> lock(sharedMutex);
    auto [first, last] = SharedDecodings().equal_range(m_identity);
    for (auto at = first; at != last; ++at) {
        if (at->second == this) {
            SharedDecodings().erase(at);
            break;
        }
    }
}

std::shared_ptr<CSharedDecoding> CSharedDecoding::For(const CPictureBytes& bytes, double scale,
                                                      bool ahead) {
    const void* identity = bytes.GetIdentity();
    std::shared_ptr<CSharedDecoding> decoding;
    if (identity) {
        std::lock_guard<std::mutex> lock(sharedMutex);
        auto [first, last] = SharedDecodings().equal_range(identity);
        for (auto at = first; at != last; ++at) {
            CSharedDecoding* known = at->second;
            if (known->m_scale < scale || (decoding && known->m_scale >= decoding->m_scale))
                continue;
            // One that is going already is not found again.
            if (std::shared_ptr<CSharedDecoding> alive = known->weak_from_this().lock())
                decoding = std::move(alive);
        }
    }
    if (decoding) return decoding;
    decoding = std::make_shared<CSharedDecoding>(bytes, scale, identity);
    if (identity) {
        std::lock_guard<std::mutex> lock(sharedMutex);
        SharedDecodings().emplace(identity, decoding.get());
    }
    decoding->m_pending = ahead ? CPictureDecoding::Start(bytes, scale)
                                : std::make_shared<CPictureDecoding>(bytes, scale);
    return decoding;
}

const wxImage& CSharedDecoding::GetImage() {
    if (!m_taken) {
        m_image = m_pending->Take();
        m_pending.reset();
        m_taken = true;
    }
    return m_image;
}

}  // namespace jek
