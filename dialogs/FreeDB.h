// The lookup of an audio disc in the CD database, run to its end behind a status window: the
// database's disc title and track titles replace the disc's. It is the lookup's handler too:
// it shows the failures and lets the user choose among several matches.
#pragma once

#include <memory>

#include "controls/WizardHost.h"
#include "media/disc/FerrokDisc.h"
#include "media/freedb/FreeDBHandler.h"

class wxWindow;

namespace jek {

class CFreeDBSelectDiscDialog;
class CStatusDisplay;

class CFreeDB : public freedb::IFreeDBHandler {
public:
    // The client's name and version as the database sees them.
    static constexpr const char* ClientName = "QuoravelVellumor";
    static constexpr const char* ClientVersion = "1.01";

    // The wizard shows the choice's help; the status window and the choice appear over the
    // parent.
    CFreeDB(IWizardHost* wizard, wxWindow* parent);
    ~CFreeDB() override;

    // Looks the disc up; with an answer, its disc title and as many track titles as both have
    // replace the disc's, and the result is true. Errors the lookup does not report itself are
    // thrown.
    bool Lookup(CFerrokDisc& disc);

    void onError(const tolv::CException& error, const tolv::String& context) override;
    tolv::P<freedb::CFreeDBDiscDesc> selectDisc(tolv::P<tolv::IConstEnum> matches,
                                                bool exact) override;
    void abortSelection() override;

private:
    IWizardHost* m_wizard;
    wxWindow* m_parent;
    CStatusDisplay* m_status = nullptr;
    CFreeDBSelectDiscDialog* m_dialog = nullptr;
};

}  // namespace jek
