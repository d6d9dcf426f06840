#pragma once

// What a property editor view tells its host: a value was edited, the view needs another
// height, and (optionally) a continuous change such as a drag in a colour picker begins or ends.

#include <string>

class PropertyEditorView;

class PropertyEditorViewDelegateProtocol {
public:
    virtual ~PropertyEditorViewDelegateProtocol() = default;
    virtual void valueInPropertyEditorViewDidChangeForKey(PropertyEditorView& view, const std::string& key) = 0;
    virtual void frameOfPropertyEditorViewNeedsToChangeAnimated(PropertyEditorView& view, bool animated) = 0;
    virtual void propertyValueEditorWillBeginToContinouslyChangeValueForKey(const std::string& key) {}
    virtual void propertyValueEditorDidEndToContinouslyChangeValueForKey(const std::string& key) {}
};
