#pragma once

// Adopted by drawing contexts that draw into a graphics context owned by the caller (PDF, EPS,
// printing). Ask for it with dynamic_cast.

class MNDrawingContextExternalCGContextRefSupport
{
public:
    virtual ~MNDrawingContextExternalCGContextRefSupport() = default;

    virtual void beginDrawingToExternalCGContext() = 0;
    virtual void endDrawingToExternalCGContext() = 0;
};
