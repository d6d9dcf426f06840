/*
 * Registers the writer class with its frame rate as a named property, and keeps the path an export
 * is started with.
 */
#include "app/sheets/BaseMovieExporterWriter.h"

#include "platform/foundation/ClassBuilder.h"

const platform::ClassInfo& BaseMovieExporterWriter::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<BaseMovieExporterWriter>("BaseMovieExporterWriter", platform::Object::classInfo())
            .property("framesPerSecond", &BaseMovieExporterWriter::framesPerSecond, &BaseMovieExporterWriter::setFramesPerSecond)
            .registerClass();
    return info;
}

// Remembers the path without checking it or opening a file.
std::optional<platform::Error> BaseMovieExporterWriter::startWithURL(const std::string& path)
{
    m_exportURL = path;
    return std::nullopt;
}
