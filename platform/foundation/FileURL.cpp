#include "platform/foundation/FileURL.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/KeyedArchiveFormat.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/TextEncoding.h"

namespace platform {

namespace {

constexpr std::string_view kScheme = "file://";

// The slash is included so that separators stay readable in the text. Taking an unsigned char
// keeps UTF-8 bytes above 127 out of the ranges, so they get encoded.
bool isUnreserved(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~' || c == '/';
}

} // namespace

const ClassInfo& FileURL::classInfo()
{
    // The static reference makes registration happen once, on the first call.
    static const ClassInfo& info = ClassBuilder<FileURL>("NSURL", Object::classInfo()).supportsSecureCoding().registerClass();
    return info;
}

bool FileURL::isAcceptablePath(std::string_view path)
{
    if (path.empty() || path.front() != '/')
        return false;
    for (unsigned char c : path)
        if (c < 0x20 || c == 0x7f)
            return false;
    // No ".." component anywhere: the path means what it says.
    std::size_t start = 0;
    // The bound includes path.size() so that the empty piece after a trailing slash ends the loop
    // normally. Whole components are compared: "/a/.." is refused, "/a..b" is not.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        if (path.substr(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    return true;
}

std::shared_ptr<FileURL> FileURL::fileURLWithPath(std::string_view path)
{
    if (!isAcceptablePath(path))
        return nullptr;
    auto url = std::make_shared<FileURL>();
    url->m_path = std::string(path);
    return url;
}

std::string FileURL::absoluteString() const
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out(kScheme);
    for (unsigned char c : m_path) {
        if (isUnreserved(c)) {
            out.push_back(char(c));
        } else {
            out.push_back('%');
            // A space, 0x20, gives the digits 2 and 0, so "%20". The unsigned type matters, since
            // a negative char would index outside kHex.
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

std::optional<std::string> FileURL::pathFromFileURLString(std::string_view text)
{
    if (text.substr(0, kScheme.size()) != kScheme)
        return std::nullopt;
    text.remove_prefix(kScheme.size());
    // "file://localhost/..." names this machine; any other host is refused.
    if (text.substr(0, 9) == "localhost")
        text.remove_prefix(9);
    if (text.empty() || text.front() != '/')
        return std::nullopt;
    std::string path;
    path.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A bare "?" or "#" would begin a query or fragment, which a path has no place for. In a
        // file name they arrive as %3F and %23.
        if (c == '?' || c == '#')
            return std::nullopt;
        if (c != '%') {
            path.push_back(c);
            continue;
        }
        // Both digits must exist: in "/%4" the sign is at 1, and 1 + 2 reaches the length 3, so
        // the text is refused.
        if (i + 2 >= text.size())
            return std::nullopt;
        const int high = hexDigitValue(text[i + 1]);
        const int low = hexDigitValue(text[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        path.push_back(char(high * 16 + low));
        i += 2;
    }
    // Checked only after decoding, because "%2E%2E" becomes ".." and "%00" a control character
    // that the raw text would not show.
    if (!isAcceptablePath(path))
        return std::nullopt;
    return path;
}

void FileURL::encodeWithCoder(KeyedArchiver& coder) const
{
    coder.encodeObject(Value(), "NS.base");
    coder.encodeString(absoluteString(), "NS.relative");
}

void FileURL::initWithCoder(KeyedUnarchiver& coder)
{
    // A relative text with a base is never written by us; without an acceptable absolute text
    // the location stays empty and its owner drops it.
    if (!coder.decodeObjectOfClasses({ArchiveClass::Null}, "NS.base").isNull())
        return;
    if (auto text = coder.decodeString("NS.relative"))
        if (auto path = pathFromFileURLString(*text))
            m_path = *path;
}

std::shared_ptr<Object> FileURL::copy() const
{
    auto url = std::make_shared<FileURL>();
    url->m_path = m_path;
    return url;
}

bool FileURL::isEqual(const Object& other) const
{
    const auto* url = dynamic_cast<const FileURL*>(&other);
    // Compares the bytes of the paths without asking the disk, so "/a" and "/a/" differ, as do two
    // links to one file.
    return url && url->m_path == m_path;
}

} // namespace platform
