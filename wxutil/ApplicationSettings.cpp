/*
 * Keeps one process-wide pointer to the installed settings and answers the model's questions
 * through it. Each free function that asks the settings reads the pointer once and falls back to a
 * default when it is null, so callers need no check of their own.
 */
#include "wxutil/ApplicationSettings.h"

#include <wx/app.h>
#include <wx/cmndata.h>
#include <wx/paper.h>

#include <atomic>

namespace jek {

namespace {
// Not owned. The atomic covers the pointer alone, not the life of the object, so whoever installs
// settings must remove them before destroying them.
std::atomic<IApplicationSettings*> installedSettings{nullptr};
}

void SetApplicationSettings(IApplicationSettings* settings) {
    installedSettings.store(settings);
}

IApplicationSettings* GetApplicationSettings() {
    return installedSettings.load();
}

// DefaultPaperId repeats this A4 for the case without settings; change both together.
std::int32_t IApplicationSettings::GetDefaultPaper() const {
    return wxPAPER_A4;
}

wxPrintPaperDatabase* IApplicationSettings::GetPaperDatabase() const {
    return nullptr;
}

wxFileName IApplicationSettings::GetDefaultPath(std::int32_t) const {
    return wxFileName();
}

void IApplicationSettings::SetDefaultPath(std::int32_t, const wxFileName&) {}

wxFileName IApplicationSettings::GetThemesFolder() const {
    return wxFileName();
}

wxFileName IApplicationSettings::GetImagesFolder() const {
    return wxFileName();
}

wxFileName ThemesFolder() {
    const IApplicationSettings* settings = GetApplicationSettings();
    return settings ? settings->GetThemesFolder() : wxFileName();
}

wxFileName ImagesFolder() {
    const IApplicationSettings* settings = GetApplicationSettings();
    return settings ? settings->GetImagesFolder() : wxFileName();
}

std::int32_t DefaultPaperId() {
    const IApplicationSettings* settings = GetApplicationSettings();
    return settings ? settings->GetDefaultPaper() : wxPAPER_A4;
}

wxPrintPaperDatabase* PaperDatabase() {
    const IApplicationSettings* settings = GetApplicationSettings();
    // Null has two causes, no settings or settings without papers of their own, and both lead to
    // the toolkit's database.
    wxPrintPaperDatabase* database = settings ? settings->GetPaperDatabase() : nullptr;
    return database ? database : wxThePrintPaperDatabase;
}

wxString GetApplicationName() {
    const wxAppConsole* app = wxAppConsole::GetInstance();
    return app ? app->GetAppName() : wxString();
}

}  // namespace jek
