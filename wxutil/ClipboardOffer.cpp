#include "wxutil/ClipboardOffer.h"

#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace jek {

namespace {

class CKeptOffer {
public:
    static CKeptOffer& Get() {
        // Kept until the process ends: the toolkit's callbacks hold on to it.
        static CKeptOffer* const offer = new CKeptOffer;
        return *offer;
    }

    bool Offers(GdkAtom format) {
        if (!Watch()) return false;
        if (const wxDataObject* own = OwnData()) {
            // What another program offered before this one took the clipboard is over, and
            // so is every answer still under way.
            m_formats.clear();
            m_answered = m_asked;
            return own->IsSupported(wxDataFormat(format), wxDataObject::Get);
        }
        return std::find(m_formats.begin(), m_formats.end(), format) != m_formats.end();
    }

private:
    struct SAsk {
        CKeptOffer* offer;
        std::uint64_t serial;
    };

    // The data this program has put on the clipboard while it still owns it: the toolkit keeps
    // it until it clears the clipboard or another program takes it. Knowing that asks nothing
    // of the display, which a busy display answers late, and the idle time asks often.
    static const wxDataObject* OwnData() {
        return wxTheClipboard ? wxTheClipboard->GTKGetDataObject(GDK_SELECTION_CLIPBOARD) : nullptr;
    }

    // Starts watching the clipboard of the display the toolkit opened; false without one.
    bool Watch() {
        if (m_clipboard) return true;
        GdkDisplay* display = gdk_display_get_default();
        if (!display) return false;
        m_clipboard = gtk_clipboard_get_for_display(display, GDK_SELECTION_CLIPBOARD);
        g_signal_connect(m_clipboard, "owner-change", G_CALLBACK(&CKeptOffer::OnOwnerChange), this);
        Ask();
        return true;
    }

    // Asks the owner for its formats; the answer comes from the main loop. The toolkit's ask for
    // the formats would answer from a list it keeps until its own notice of a new owner: the
    // list itself is asked for.
    void Ask() {
        gtk_clipboard_request_contents(m_clipboard, gdk_atom_intern_static_string("TARGETS"),
                                       &CKeptOffer::OnTargets, new SAsk{this, ++m_asked});
    }

    static void OnOwnerChange(GtkClipboard*, GdkEvent*, gpointer data) {
        auto* offer = static_cast<CKeptOffer*>(data);
        // What the previous owner offered is over: a new owner that never answers would
        // otherwise have Paste offered from it, and a paste wait for that owner.
        if (!offer->m_formats.empty()) {
            offer->m_formats.clear();
            if (wxTheApp) wxWakeUpIdle();
        }
        offer->Ask();
    }

    static void OnTargets(GtkClipboard*, GtkSelectionData* selection, gpointer data) {
        const std::unique_ptr<SAsk> ask(static_cast<SAsk*>(data));
        GdkAtom* atoms = nullptr;
        gint count = 0;
        if (!selection || !gtk_selection_data_get_targets(selection, &atoms, &count)) count = 0;
        ask->offer->Take(ask->serial, atoms, count);
        g_free(atoms);
    }

    void Take(std::uint64_t serial, const GdkAtom* atoms, gint count) {
        // An ask answered later than a newer one tells of an older owner; this program's own
        // offer is known from its data.
        if (serial <= m_answered) return;
        m_answered = serial;
        std::vector<GdkAtom> formats;
        if (atoms && count > 0 && !OwnData()) formats.assign(atoms, atoms + count);
        if (formats == m_formats) return;
        m_formats = std::move(formats);
        // The commands' states are asked again in the next idle time, which a changed offer
        // brings even where nothing else happens.
        if (wxTheApp) wxWakeUpIdle();
    }

    GtkClipboard* m_clipboard = nullptr;
    // What another program offers, as it last told.
    std::vector<GdkAtom> m_formats;
    std::uint64_t m_asked = 0;
    std::uint64_t m_answered = 0;
};

}  // namespace

bool ClipboardOffers(const wxDataFormat& format) {
    return CKeptOffer::Get().Offers(format.GetFormatId());
}

bool OwnsClipboard() {
    return wxTheClipboard && wxTheClipboard->GTKGetDataObject(GDK_SELECTION_CLIPBOARD);
}

std::optional<std::size_t> OwnClipboardTextLength() {
    const wxDataObject* own =
        wxTheClipboard ? wxTheClipboard->GTKGetDataObject(GDK_SELECTION_CLIPBOARD) : nullptr;
    if (!own) return std::nullopt;
    auto* text = dynamic_cast<const wxTextDataObject*>(own);
    if (auto* composite = dynamic_cast<const wxDataObjectComposite*>(own)) {
        text = dynamic_cast<const wxTextDataObject*>(
            composite->GetObject(wxDataFormat(wxDF_UNICODETEXT)));
    }
    return text ? text->GetTextLength() : 0;
}

}  // namespace jek
