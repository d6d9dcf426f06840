#pragma once

// What the image-generation sheet hands on when no canvas is attached: the result as a new
// document.

#include <memory>

class MLContentGenerationSheet;
class MNDocument;

class MLContentGenerationSheetDelegate {
public:
    virtual ~MLContentGenerationSheetDelegate() = default;
    virtual void mlContentGenerationSheetWantsToCreateDocumentForMondrelDocument(MLContentGenerationSheet&,
                                                                                 const std::shared_ptr<MNDocument>&) {}
};
