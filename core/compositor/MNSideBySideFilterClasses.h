#pragma once

// The filter classes whose render of a representation reads only the filter's immutable
// parameter snapshots and writes only into that representation's planes. Two representations
// of one shape (copies of one design under many embeddings, one root under instances) or of
// one shared style may then render on two workers at once. A class not listed may keep
// something between renders (a cache, a private compositor per pass), and the render pass
// keeps the representations that share it in one lane.
//
// Threads: classes list themselves while the program loads; every pass reads the list.

namespace platform {
class ClassInfo;
}

namespace MNSideBySideFilterClasses {

void add(const platform::ClassInfo& filterClass);
// The class itself only: a subclass may keep state of its own.
bool contains(const platform::ClassInfo& filterClass);

} // namespace MNSideBySideFilterClasses
