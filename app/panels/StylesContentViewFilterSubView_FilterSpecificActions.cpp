// What the buttons among a filter row's editors do: enter an object's tools mode, convert the
// filter's result into a path, and open the editors that belong to a filter's kind.

#include "app/panels/StylesContentViewFilterSubView.h"

#include "app/inspector/BaseValueEditor.h"
#include "app/inspector/PropertyEditorViewButton.h"
#include "app/inspector/PropertyEditorViewButtonSender.h"
#include "app/panels/ContainerView.h"
#include "app/panels/StylesContentView.h"
#include "app/panels/StylesContentViewFilterSubViewOpeners.h"
#include "app/inspector/ApplicationAlert.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"
#include "core/compositor/MNCompositor.h"
#include "core/modelbase/MNDocumentCanvasViewSingleObjectToolsModeProtocol.h"
#include "core/model/MNBaseFilter.h"
#include "core/model/MNFilterCollection.h"
#include "core/filters/fills/MNBaseEmbeddedDocumentFilter.h"
#include "core/model/MNDocument.h"
#include "core/model/MNBaseObject.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "platform/foundation/Bundle.h"

#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace {

// Looks the text up in the core bundle, with an empty string as the fallback value.
std::string localizedCore(const char* key)
{
    return platform::Bundle::named("core")->localizedStringForKey(key, "");
}

// The control a button editor sent, or none.
QWidget* senderControl(const platform::Value& sender)
{
    // A sender of another type, or no object at all, gives null here and not an error.
    auto button = std::dynamic_pointer_cast<PropertyEditorViewButtonSender>(sender.asObject());
    return button ? static_cast<QWidget*>(button->button()) : nullptr;
}

} // namespace

// Follows a chain from the click to the object: sender, button, the editor that owns it, that
// editor's description, and the object stored there. A missing link ends the action silently.
void StylesContentViewFilterSubView::enterSingleObjectMode(const platform::Value& sender)
{
    auto button = std::dynamic_pointer_cast<PropertyEditorViewButtonSender>(sender.asObject());
    BaseValueEditor* editor = button ? button->associatedValueEditor() : nullptr;
    if (!editor || !m_stylesContentView)
        return;
    const auto& description = editor->valueDescription();
    const auto found = description.find(MNPropertyDescriptionKeys::kObjectForToolsMode);
    if (found == description.end())
        return;
    // The description holds a general object; only one that implements the tools-mode protocol can
    // be entered.
    auto object = std::dynamic_pointer_cast<MNDocumentCanvasViewSingleObjectToolsModeProtocol>(found->second.asObject());
    auto view = m_stylesContentView->documentCanvasView();
    if (object && view)
        view->enterSingleObjectToolModeForObject(object);
}

// Enters tools mode for the generated pattern itself, not for the object that wears the filter. It
// asks the same kind of protocol as enterSingleObjectMode, but takes the object from the filter
// instead of from the sender.
void StylesContentViewFilterSubView::editGeneratedPatternClipart()
{
    if (!m_stylesContentView || !generatedPatternAcceptsClipartPath())
        return;
    auto pattern = std::dynamic_pointer_cast<MNDocumentCanvasViewSingleObjectToolsModeProtocol>(
        m_filter->valueForKey("generatedPattern").asObject());
    auto view = m_stylesContentView->documentCanvasView();
    if (pattern && view)
        view->enterSingleObjectToolModeForObject(pattern);
}

// Gathers what the shaded-material sheet needs into a request and hands it over. The filter must
// belong to a style, because the preview object is chosen by that style.
void StylesContentViewFilterSubView::editShadedMaterial()
{
    if (!m_filter || !m_stylesContentView)
        return;
    const auto style = m_filter->filterCollection();
    if (!style)
        return;
    StylesContentViewFilterSubViewOpenRequest request;
    request.filter = m_filter;
    // The key is checked before it is read, since not each filter kind has a shaded material.
    // Without one the subject stays empty and the request still goes out.
    if (m_filter->respondsToKey("shadedMaterial"))
        request.subject = m_filter->valueForKey("shadedMaterial").asObject();
    // The preview shows the selected object when it wears this style, else the style's first user.
    auto object = m_stylesContentView->representativeSelectedObject();
    if (!object || object->filterCollection() != style) {
        const auto users = style->usedInObjects();
        object = users.empty() ? nullptr : users.front();
    }
    request.object = object;
    // The index is looked up by pointer identity in the object's own style: the third filter gives
    // 2. When there is no object or the filter is not found, it is -1, so an opener must check it
    // before indexing.
    if (object && object->filterCollection()) {
        const auto& filters = object->filterCollection()->filters();
        const auto at = std::find(filters.begin(), filters.end(), m_filter);
        request.filterIndexInObject = at == filters.end() ? -1 : std::int64_t(at - filters.begin());
    }
    request.document = m_stylesContentView->document();
    request.documentCanvasView = m_stylesContentView->documentCanvasView();
    // The container may name a window for sheets; a panel without a container falls back to the
    // row's own window.
    request.windowForSheets =
        m_stylesContentView->containerView() ? m_stylesContentView->containerView()->windowToDisplaySheets() : window();
    // The result is ignored, so with no opener registered the click has no effect, unlike
    // editEmbeddedDocument, which beeps.
    StylesContentViewFilterSubViewOpeners::open(StylesContentViewFilterSubViewOpeners::kEditShadedMaterialSheet, request);
}

// Converts the filter's result for the selected object, then asks whether the filter should go. It
// uses the selected object and not representativeObject(), so without a selection nothing happens.
void StylesContentViewFilterSubView::convertFilterToPath()
{
    if (!m_filter || !m_stylesContentView)
        return;
    const auto object = m_stylesContentView->representativeSelectedObject();
    const auto view = m_stylesContentView->documentCanvasView();
    if (!object || !view)
        return;
    // The conversion needs the compositor of the layer that shows the object's container, so a
    // container without a layer in this view ends the action here.
    const auto layer = view->objectsContainerLayerForObjectsContainer(object->objectsContainer());
    if (!layer || !layer->compositor())
        return;
    // A failed conversion stops before the question; otherwise the user could remove the filter
    // without having a path in its place.
    if (!m_filter->convertToPathObjectUsingCompositorInDocumentCanvasViewOfObject(*layer->compositor(), view.get(), object))
        return;
    AlertRequest request;
    request.messageText =
        localizedCore("_StylesContentViewFilterSubView_RemoveFilterAfterConvertToPath_RemoveFilterAfterConverToPathMessage");
    request.informativeText =
        localizedCore("_StylesContentViewFilterSubView_RemoveFilterAfterConvertToPath_RemoveFilterAfterConverToPathInformative");
    // The order carries meaning: the answer is compared with the first button's code, so the
    // removing choice must stay first.
    request.buttons = {localizedCore("_StylesContentViewFilterSubView_RemoveFilterAfterConvertToPath"),
                       localizedCore("_StylesContentViewFilterSubView_DoNotRemoveFilterAfterConvertToPath")};
    request.window = window();
    // The answer may come after the row or the filter is gone. The callback therefore holds no row
    // pointer and only a weak one to the filter, which also keeps an open alert from extending the
    // filter's life.
    const std::weak_ptr<MNBaseFilter> filter = m_filter;
    ApplicationAlert::runAlert(std::move(request), [filter](int answer) {
        if (answer != ApplicationAlert::kFirstButtonReturn)
            return;
        // The collection is asked for at answer time, not when the alert opened. A filter that has
        // since been deleted or taken out of its style needs no removal.
        auto converted = filter.lock();
        if (auto style = converted ? converted->filterCollection() : nullptr)
            style->removeFilter(converted);
    });
}

// Takes the document from the typed filter class when it fits, else from a key of the same name if
// the filter has one. A missing document skips the opener altogether, and both that case and an
// unregistered editor end in a beep.
void StylesContentViewFilterSubView::editEmbeddedDocument()
{
    if (!m_filter)
        return;
    std::shared_ptr<platform::Object> embedded;
    if (auto filter = std::dynamic_pointer_cast<MNBaseEmbeddedDocumentFilter>(m_filter))
        embedded = std::static_pointer_cast<platform::Object>(filter->embeddedDocument());
    else if (m_filter->respondsToKey("embeddedDocument"))
        embedded = m_filter->valueForKey("embeddedDocument").asObject();
    StylesContentViewFilterSubViewOpenRequest request;
    request.filter = m_filter;
    request.subject = embedded;
    // The panel only adds context. Without it the request still goes out, with an empty document
    // and view.
    if (m_stylesContentView) {
        request.document = m_stylesContentView->document();
        request.documentCanvasView = m_stylesContentView->documentCanvasView();
    }
    request.windowForSheets = window();
    // Without a document, or without the editor to show it in, there is nothing to open.
    if (!embedded || !StylesContentViewFilterSubViewOpeners::open(StylesContentViewFilterSubViewOpeners::kEmbeddedDocumentEditor,
                                                                 request))
        BaseValueEditor::beep();
}

// Passes the clicked control along so the templates widget can attach to it; an unknown sender
// leaves it null and the request is still sent. No subject is set, and an unregistered widget is
// ignored without a beep.
void StylesContentViewFilterSubView::selectEmbeddedDocumentTemplate(const platform::Value& sender)
{
    if (!m_filter)
        return;
    StylesContentViewFilterSubViewOpenRequest request;
    request.filter = m_filter;
    request.sender = senderControl(sender);
    if (m_stylesContentView) {
        request.document = m_stylesContentView->document();
        request.documentCanvasView = m_stylesContentView->documentCanvasView();
    }
    request.windowForSheets = window();
    StylesContentViewFilterSubViewOpeners::open(StylesContentViewFilterSubViewOpeners::kObjectTemplatesWidget, request);
}
