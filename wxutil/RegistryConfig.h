// The application's configuration as the toolkit sees it, kept in the same typed key store as the
// foundation's value stores, so both views read and write one set of values. A config path
// "/a/b" is the key "<base>\a\b"; entries are values. Reads look in the user's store first and
// then, when one is given, in the machine-wide store behind it; writes go to the user's store.
#pragma once

#include <wx/confbase.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/platform/SettingsStore.h"

namespace jek {

class CRegistryConfig : public wxConfigBase {
public:
    // `baseKey` is a key path with levels separated by "\", as "Software\Vendor\Program".
    CRegistryConfig(std::shared_ptr<tolv::settings::KeyStore> local,
                    std::shared_ptr<tolv::settings::KeyStore> global, const wxString& baseKey);

    void SetPath(const wxString& path) override;
    const wxString& GetPath() const override { return m_path; }

    bool GetFirstGroup(wxString& name, long& index) const override;
    bool GetNextGroup(wxString& name, long& index) const override;
    bool GetFirstEntry(wxString& name, long& index) const override;
    bool GetNextEntry(wxString& name, long& index) const override;
    size_t GetNumberOfEntries(bool recursive = false) const override;
    size_t GetNumberOfGroups(bool recursive = false) const override;

    bool HasGroup(const wxString& name) const override;
    bool HasEntry(const wxString& name) const override;

    // Every write reaches the file at once, unless another program's lock keeps it: those are
    // tried once more here; false while any is still kept.
    bool Flush(bool currentOnly = false) override;

    bool RenameEntry(const wxString& oldName, const wxString& newName) override;
    bool RenameGroup(const wxString& oldName, const wxString& newName) override;
    bool DeleteEntry(const wxString& key, bool deleteGroupIfEmpty = true) override;
    bool DeleteGroup(const wxString& key) override;
    // Deletes the base key with everything below it in the user's store.
    bool DeleteAll() override;

protected:
    bool DoReadString(const wxString& key, wxString* value) const override;
    bool DoReadLong(const wxString& key, long* value) const override;
    bool DoReadLongLong(const wxString& key, wxLongLong_t* value) const override;
    bool DoReadDouble(const wxString& key, double* value) const override;
    bool DoReadBinary(const wxString& key, wxMemoryBuffer* value) const override;

    bool DoWriteString(const wxString& key, const wxString& value) override;
    bool DoWriteLong(const wxString& key, long value) override;
    bool DoWriteLongLong(const wxString& key, wxLongLong_t value) override;
    bool DoWriteDouble(const wxString& key, double value) override;
    bool DoWriteBinary(const wxString& key, const wxMemoryBuffer& value) override;

private:
    // The key path of a config path relative to the current one (or absolute), ".." resolved.
    std::string keyPathOf(const wxString& configPath) const;
    // An entry name split into the key path of its group and the value name.
    void splitEntry(const wxString& key, std::string& keyPath, std::string& valueName) const;
    bool readValue(const wxString& key, tolv::settings::KeyValue& value) const;
    bool writeValue(const wxString& key, std::uint32_t kind, std::vector<std::uint8_t> data);
    // Applies the change to the user's store, named for the user by its config path. A change
    // another program's lock keeps from the file is in effect at once and counts as made: it is
    // written once the lock is let go, or the user is told that it was not kept (SettingsWait).
    bool change(const std::string& name, tolv::settings::KeyStore::Change work);
    // The config path ("/a/b/value") of the value in the key (none: of the key itself).
    std::string nameOf(const std::string& keyPath, const std::string& valueName) const;
    bool nextName(bool groups, wxString& name, long& index) const;
    std::size_t countNames(bool groups, bool recursive) const;
    std::vector<std::string> namesAt(const std::string& keyPath, bool groups) const;

    std::shared_ptr<tolv::settings::KeyStore> m_local;
    std::shared_ptr<tolv::settings::KeyStore> m_global;
    std::string m_baseKey;
    wxString m_path;
};

}  // namespace jek
