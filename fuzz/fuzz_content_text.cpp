// Feeds arbitrary texts to the content-id evaluation (over a content with items of every kind,
// for no row, each item's row and rows past the items) and to the translation of "_(" markers.
// Both end for every text; a run that is not translated stays exactly as it was.

#include <wx/init.h>
#include <wx/log.h>
#include <wx/richtext/richtextbuffer.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/FuzzCheck.h"
#include "project/Content.h"
#include "project/ContentFill.h"
#include "project/ContentIdText.h"

namespace {

using namespace jek;

constexpr std::size_t maximumInput = 16 * 1024;

constexpr fuzzcheck::Checker check("content text");

tolv::P<CContent> MakeContent() {
    tolv::P<CContent> content = CContent::NewInstance();
    content->SetTitle(wxS("Title"));
    content->SetSubTitle(wxS("Sub"));
    content->SetContentType(ContentData);
    const tolv::P<CContentItem> full = CContentItem::NewInstance();
    full->SetTitle(wxS("A rather long item title"));
    full->SetSize(std::int64_t{1} << 50);
    full->SetDuration(1e12);
    full->SetDisplayFileName(wxS("a.mp3"));
    content->AddItem(full);
    const tolv::P<CContentItem> negative = CContentItem::NewInstance();
    negative->SetSize(-5000);
    negative->SetDuration(-61.5);
    content->AddItem(negative);
    content->AddItem(CContentItem::NewInstance());
    return content;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static wxInitializer toolkit;
    static const tolv::P<CContent> content = MakeContent();
    if (size < 1 || size > maximumInput) return 0;
    wxLogNull quiet;
    const wxString text = wxString::FromUTF8(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] == 0xFF) {
        wxRichTextPlainText run(text);
        const bool translated = TranslateMarkedText(run);
        if (!translated) check(run.GetText() == text, "an untranslated run stays as it was");
        if (!text.Contains(wxS("_("))) check(run.GetText() == text, "no marker, no change");
        return 0;
    }
    const std::int32_t row = static_cast<std::int32_t>(data[0] % 6) - 1;
    EvaluateContentText(*content, text, row);
    check(IsContentIdApplicable(*content, text) || !text.empty(), "the empty id applies");
    return 0;
}
