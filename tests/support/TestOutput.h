#pragma once

// Where a test writes what it makes: pictures for a person to look at and scratch files. Two
// test runs at once (or two people on one machine) must not write over each other, and a run
// leaves nothing behind, so every such file goes into a folder of this test process:
//
// - pictures: the folder named by MONDREL_TEST_PICTURES when it is set (made when missing, and
//   kept: the pictures a person wants to look at), otherwise the process's own folder;
// - scratch files: always the process's own folder.
//
// The process's own folder is made under the system's temporary folder ($TMPDIR, else /tmp)
// the first time it is asked for, and removed with everything in it when the process ends.

#include <string>
#include <string_view>

namespace mondrel::test {

// The folder of this process's scratch files, made on first use.
const std::string& scratchFolder();
// The folder pictures go to: $MONDREL_TEST_PICTURES, or the scratch folder.
const std::string& picturesFolder();

// The folder named by MONDREL_TEST_PICTURES, or null when no one asked to keep the pictures (for
// the pictures written only when asked).
const char* keptPicturesFolder();

// A path for a picture (or other file a person may want to look at) named `name`; the folders
// of a name with slashes are made.
std::string picturePath(std::string_view name);
// A path for a scratch file named `name` in the process's own folder; the folders of a name
// with slashes are made.
std::string scratchPath(std::string_view name);

} // namespace mondrel::test
