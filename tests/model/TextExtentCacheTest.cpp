// The process's cache of text measurements keeps what a paragraph typed into asks for within its
// bounds in bytes: each key measures the whole paragraph again, a longer text each time, and the
// cache holds a few generations' worth of them, not every one since the first. A measurement
// kept is answered again without measuring; one too large for a generation is measured each
// time it is asked for.
#include <gtest/gtest.h>
#include <wx/font.h>

#include <vector>

#include "model/TextExtentCache.h"

namespace jek {
namespace {

TEST(TextExtentCacheTest, AParagraphTypedIntoStaysWithinTheBytesOfTwoGenerations) {
    CTextExtentCache& cache = CTextExtentCache::Get();
    cache.Clear();
    const wxFont font;
    const STextExtentSetting setting;
    int measured = 0;
    const auto widths = [&measured](const wxString& text) {
        ++measured;
        return std::vector<int>(text.length(), 7);
    };
    wxString paragraph;
    for (int key = 0; key < 5000; ++key) {
        paragraph += wxChar('a' + key % 26);
        cache.FindPartial(paragraph, font, setting, [&] { return widths(paragraph); });
        ASSERT_LE(cache.GetBytes(), 2 * CTextExtentCache::GenerationBytes) << key << " keys";
    }
    EXPECT_EQ(measured, 5000);

    // The last text is kept: asked again, it is not measured.
    cache.FindPartial(paragraph, font, setting, [&] { return widths(paragraph); });
    EXPECT_EQ(measured, 5000);

    // Larger than half a generation: measured each time.
    const wxString huge(wxS('x'), CTextExtentCache::GenerationBytes / sizeof(int));
    for (int i = 0; i < 2; ++i)
        cache.FindPartial(huge, font, setting, [&] { return widths(huge); });
    EXPECT_EQ(measured, 5002);
    EXPECT_LE(cache.GetBytes(), 2 * CTextExtentCache::GenerationBytes);
    cache.Clear();
}

}  // namespace
}  // namespace jek
