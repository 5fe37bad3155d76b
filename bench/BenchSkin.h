// The program's skin for benchmarks that open its editors: its style for every new text and its
// pictures for the editors' tools, installed for as long as the object lives.
#pragma once

#include <wx/filename.h>

#include "app/skin/SkinManager.h"
#include "bench/BenchWindows.h"
#include "wxutil/SkinServices.h"

class CBenchSkin {
public:
    CBenchSkin()
        : m_skin(jek::CSkinManager::NewInstance(wxFileName::DirName(
              wxString::FromUTF8((BenchRunLayout() / "skins" / "vellumor").string())))) {
        jek::SetSkinServices(m_skin.get());
    }
    ~CBenchSkin() { jek::SetSkinServices(nullptr); }
    CBenchSkin(const CBenchSkin&) = delete;
    CBenchSkin& operator=(const CBenchSkin&) = delete;

private:
    tolv::P<jek::CSkinManager> m_skin;
};
