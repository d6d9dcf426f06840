#pragma once

#include <memory>

namespace platform {
class UndoManager;
}
class MNBaseGeneratedPattern;

// The host of a generated pattern (its fill): supplies the undo manager the pattern's edits
// register with and is told after every change that alters the picture.
class MNGeneratedPatternDelegate {
public:
    virtual ~MNGeneratedPatternDelegate() = default;
    virtual std::shared_ptr<platform::UndoManager> undoManagerForGeneratedPattern(const MNBaseGeneratedPattern& pattern) const = 0;
    virtual void generatedPatternDidChange(const MNBaseGeneratedPattern& pattern) = 0;
};
