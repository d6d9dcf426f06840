/*
 * Builds a path that traces the same outline in the opposite direction. The elements are first
 * copied into a vector, because the path hands them out through a callback while the reversal has
 * to walk from last to first. Each element then supplies only its end point; the kind of segment
 * drawn to it comes from the element handled just before.
 */
#include "core/helpers/HVPathsHelper.h"

using platform::PathElement;
using platform::PathElementType;

void copyPathElemToArray(void* info, const PathElement& element)
{
    static_cast<std::vector<PathElement>*>(info)->push_back(element);
}

platform::Path HVPathsHelper::reversePath(const platform::Path& path)
{
    std::vector<PathElement> elements;
    elements.reserve(path.elementCount());
    path.apply(&elements, copyPathElemToArray);

    platform::MutablePath reversed;
    reversed.reserve(elements.size());
    // The element handled just before is the one that follows in the given path: its kind
    // (and control points) decide how the segment ending here is drawn backwards.
    const PathElement* following = nullptr;
    bool pendingClose = false;
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        const PathElement& element = *it;
        // A close comes first when walking backwards, so it is remembered until the subpath's Move
        // is reached and emitted there.
        if (element.type == PathElementType::Close) {
            pendingClose = true;
            following = nullptr;
            continue;
        }
        const platform::Point end = element.endPoint();
        if (!following || following->type == PathElementType::Move) {
            reversed.moveTo(end);
        } else {
            switch (following->type) {
            case PathElementType::Line:
                reversed.lineTo(end);
                break;
            case PathElementType::Quad:
                reversed.quadTo(following->points[0], end);
                break;
            case PathElementType::Cubic:
                // A cubic run backwards meets its control points in swapped order; a quad's single
                // one is reused as it is.
                reversed.cubicTo(following->points[1], following->points[0], end);
                break;
            default:
                break;
            }
        }
        if (element.type == PathElementType::Move && pendingClose) {
            reversed.close();
            pendingClose = false;
        }
        following = &element;
    }
    return reversed.path();
}
