// Feeds arbitrary bytes to the theme reader as a theme package, thumbnail-only and in full, with
// and without a filter. A failed load leaves the theme as it was; a theme that loads saves (or
// stops, naming the package, when a picture of it could not be read), reloads and saves again to
// the same "theme.xml", and its designs applied to items of their kinds give finite geometry.
// Nothing crashes, hangs or reads past an entry.

#include <stdlib.h>
#include <unistd.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "formats/SheetItemFormat.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/MemoryFile.h"
#include "model/GraphicElement.h"
#include "project/Content.h"
#include "project/Item.h"
#include "project/Theme.h"
#include "project/ThemeApplication.h"
#include "wxutil/WXError.h"

namespace {

using namespace jek;

constexpr std::size_t maximumInput = 1 << 20;

constexpr fuzzcheck::Checker check("theme package");

const wxString& ScratchFolder() {
    static const wxString folder = [] {
        char pattern[] = "/tmp/fuzz-theme-XXXXXX";
        if (!mkdtemp(pattern)) std::abort();
        return wxString::FromUTF8(pattern);
    }();
    return folder;
}

std::string ThemeXmlOf(const wxString& path) {
    wxFileInputStream file(path);
    wxZipInputStream zip(file, wxConvUTF8);
    for (std::unique_ptr<wxZipEntry> entry(zip.GetNextEntry()); entry;
         entry.reset(zip.GetNextEntry())) {
        if (entry->GetName() != wxS("theme.xml")) continue;
        std::string bytes;
        char buffer[4096];
        while (zip.Read(buffer, sizeof buffer).LastRead() > 0) bytes.append(buffer, zip.LastRead());
        return bytes;
    }
    return std::string();
}

std::size_t DesignCount(const CTheme& theme) {
    std::size_t count = 0;
    for (int i = 0; i < theme.GetItemCount(); ++i) {
        count += static_cast<std::size_t>(theme.GetItem(i)->GetGraphicDocument()->GetCount());
    }
    return count;
}

void CheckLoaded(CTheme& theme) {
    const wxFileName first(ScratchFolder(), wxS("first"), wxS("jektheme"));
    const wxFileName second(ScratchFolder(), wxS("second"), wxS("jektheme"));
    // A save that fails throws, which ends the run as a finding, except where a picture of a
    // design could not be read from the package: that save stops, naming the package, rather than
    // lose the picture.
    try {
        CTheme::Save(theme, first);
    } catch (const wxutil::CWXError& error) {
        check(error.GetWxMessage().Contains(theme.GetFileName().GetFullPath()),
              "only a picture the package could not give stops a save");
        return;
    }
    const tolv::P<CTheme> reread = CTheme::NewInstance();
    check(CTheme::Load(first, *reread), "a saved theme loads");
    CTheme::Save(*reread, second);
    check(ThemeXmlOf(first.GetFullPath()) == ThemeXmlOf(second.GetFullPath()),
          "saving what was read gives the same theme.xml");

    const tolv::P<CContent> content = CContent::NewInstance();
    content->SetTitle(wxS("title"));
    for (int i = 0; i < theme.GetItemCount(); ++i) {
        const tolv::P<CThemeItem> themeItem = theme.GetItem(i);
        if (themeItem->GetGraphicDocument()->GetCount() == 0) continue;
        const tolv::P<CItem> item = CItem::NewInstance();
        item->SetFormat(CSheetItemFormat::NewInstance(themeItem->GetFormat()->GetType()));
        ApplyThemeToItem(*content, *themeItem, *item, tolv::P<CTheme>(&theme));
        const tolv::P<CGraphicDocument> design = item->GetGraphicDocument();
        for (std::int32_t e = 0; e < design->GetCount(); ++e) {
            const CDoubleRect r = design->GetElement(e)->GetBoundingRect();
            const bool finite = std::isfinite(r.x) && std::isfinite(r.y) &&
                                std::isfinite(r.width) && std::isfinite(r.height);
            // Only a theme whose own numbers are infinite may give infinite ones.
            const CDoubleRect source = themeItem->GetGraphicDocument()->GetBoundingBox();
            check(finite || !std::isfinite(source.x + source.y + source.width + source.height),
                  "a theme applied to its kind gives finite geometry");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static wxInitializer toolkit;
    static const bool handlers = [] {
        wxInitAllImageHandlers();
        return true;
    }();
    (void)handlers;
    if (size > maximumInput) return 0;
    wxLogNull quiet;
    const int handle = makeMemoryFile("theme-package", data, size);
    const wxFileName path(wxString::Format(wxS("/proc/self/fd/%d"), handle));
    const tolv::P<CSheetItemFormat> filter = CSheetItemFormat::NewInstance(ItemBooklet);
    filter->m_folded = size % 2 == 1;

    bool loadedThumbnail = false;
    for (const int mode : {0, 1, 2}) {
        const tolv::P<CTheme> theme = CTheme::NewInstance(wxS("open"));
        const bool loaded =
            CTheme::Load(path, *theme, mode == 2 ? filter.get() : nullptr, mode == 0);
        if (!loaded) {
            check(theme->GetName() == wxS("open"), "a failed load keeps the name");
            check(DesignCount(*theme) == 0 && !theme->GetThumbnail(),
                  "a failed load keeps the theme");
            continue;
        }
        check(theme->IsThumbnailOnly() == (mode == 0), "the thumbnail-only flag is kept");
        if (mode == 0) loadedThumbnail = true;
        check(loadedThumbnail, "a package that loads in full loads thumbnail-only too");
        if (mode == 0) check(DesignCount(*theme) == 0, "thumbnails only read no design");
        if (mode != 0) CheckLoaded(*theme);
    }
    close(handle);
    return 0;
}
