// A Blu-ray keep-case sleeve: the DVD case's shape, smaller, with a 10 mm spine.
#pragma once

#include "formats/SheetItemFormatDVDCase.h"

namespace jek {

class CSheetItemFormatBluRayCase : public CSheetItemFormatDVDCase {
public:
    // 270 x 150 mm with a 10 mm spine.
    static tolv::P<CSheetItemFormatBluRayCase> Create();

    ItemType GetType() const override;

    CSheetItemFormatBluRayCase();

protected:
    ~CSheetItemFormatBluRayCase() override = default;
    const char* LabelKeyClass() const override;
};

}  // namespace jek
