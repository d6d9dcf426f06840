#pragma once

// A root a document file may hold besides a document or a canvas (a style preset): the reader
// finishes it after reading without knowing its class, which stands above the model.

class MNDocumentFileRoot {
public:
    virtual ~MNDocumentFileRoot() = default;
    virtual void postProcessAfterLoadingFromFile() = 0;
};
