#pragma once

// A file location as archives store it: an object of class "NSURL" whose "NS.relative" key
// holds the absolute "file://" text of the path (percent-encoded, UTF-8) and whose "NS.base"
// is null. Only local absolute paths are accepted: a text of another scheme, with a host, a
// relative path, a ".." component or a control character reads as no location, so a document
// cannot steer a write outside the place its text plainly names.

#include "platform/foundation/Object.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class FileURL : public Object {
public:
    static const ClassInfo& classInfo();
    const ClassInfo& objectClass() const override { return classInfo(); }

    // Null for a path that is not acceptable (see above).
    static std::shared_ptr<FileURL> fileURLWithPath(std::string_view path);

    // The absolute path ("" for an object read from a bad archive entry).
    const std::string& path() const { return m_path; }
    // "file:///a%20b/c.png".
    std::string absoluteString() const;

    // The path of a "file://" text, or none when the text is not acceptable.
    static std::optional<std::string> pathFromFileURLString(std::string_view text);
    static bool isAcceptablePath(std::string_view path);

    void encodeWithCoder(KeyedArchiver& coder) const override;
    void initWithCoder(KeyedUnarchiver& coder) override;
    std::shared_ptr<Object> copy() const override;
    bool isEqual(const Object& other) const override;

private:
    std::string m_path;
};

} // namespace platform
