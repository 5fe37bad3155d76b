// The application settings that the model reads. The model sits below the application shell, so
// it cannot ask the application object itself: the application object installs itself here when
// it is created and takes itself out when it goes.
#pragma once

#include <wx/filename.h>

#include <cstdint>

class wxPrintPaperDatabase;

namespace jek {

class IApplicationSettings {
public:
    // The unit in which lengths are shown and typed: 1 centimetres, 2 inches, anything else
    // millimetres. Read on every use, so a change shows at once.
    virtual std::int32_t GetUnitSetting() const = 0;
    // The toolkit's paper id (wxPaperSize) of the default printer paper; A4 unless the
    // application knows better.
    virtual std::int32_t GetDefaultPaper() const;
    // The papers offered for a sheet, or null for the toolkit's own database.
    virtual wxPrintPaperDatabase* GetPaperDatabase() const;
    // The folder a file dialog of that kind (LoadMode) starts in, remembered between runs; empty
    // unless the application knows one.
    virtual wxFileName GetDefaultPath(std::int32_t mode) const;
    // Remembers the folder for that kind of file dialog; the base forgets it.
    virtual void SetDefaultPath(std::int32_t mode, const wxFileName& folder);
    // The folder of the installed themes, where theme files are opened and saved first; an
    // empty name (the working folder) in the base.
    virtual wxFileName GetThemesFolder() const;
    // The folder of the shipped pictures, where pictures are chosen first; an empty name in the
    // base.
    virtual wxFileName GetImagesFolder() const;

protected:
    ~IApplicationSettings() = default;
};

// Installs the settings the model reads from now on; null removes them (the model then shows
// millimetres).
void SetApplicationSettings(IApplicationSettings* settings);
IApplicationSettings* GetApplicationSettings();

// The name the application object was given, or empty without one (a tool, a test): what a
// saved file names as its creator.
wxString GetApplicationName();

// The installed settings' default paper, A4 without settings.
std::int32_t DefaultPaperId();
// The installed settings' paper database, else the toolkit's; null only before the toolkit has
// started.
wxPrintPaperDatabase* PaperDatabase();
// The installed settings' folders; empty names without settings.
wxFileName ThemesFolder();
wxFileName ImagesFolder();

}  // namespace jek
