#pragma once

// What a property editor view tells its host: a value was edited, the view needs another
// height, and (optionally) a continuous change such as a drag in a colour picker begins or ends,
// and a value edited inside one of its groups.

#include <string>

class PropertyEditorView;

class PropertyEditorViewDelegateProtocol {
public:
    virtual ~PropertyEditorViewDelegateProtocol() = default;
    virtual void valueInPropertyEditorViewDidChangeForKey(PropertyEditorView& view, const std::string& key) = 0;
    virtual void frameOfPropertyEditorViewNeedsToChangeAnimated(PropertyEditorView& view, bool animated) = 0;
    virtual void propertyValueEditorWillBeginToContinouslyChangeValueForKey(const std::string& key) {}
    virtual void propertyValueEditorDidEndToContinouslyChangeValueForKey(const std::string& key) {}
    // A value was edited in an editor inside one of the view's groups. Reported apart from the
    // view's own rows, which most hosts alone act on; a host that records every edit (as one
    // undo step each) hears both.
    virtual void valueInGroupOfPropertyEditorViewDidChangeForKey(const std::string& key) {}
};
