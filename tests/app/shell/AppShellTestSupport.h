#pragma once

// The application shell under test: one offscreen QApplication with the main run loop on the
// Qt dispatcher, a private home folder per process, and alerts and file panels answered by the
// test instead of a person.

#include "app/inspector/ApplicationAlert.h"
#include "app/inspector/DocumentFileDialogs.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

class MyDocument;
class MNDocument;

namespace apptest {

class AppShellTest : public ::testing::Test {
public:
    // Runs the main loop (and with it Qt) for a while.
    static void pump(double seconds = 0.0);

protected:
    void SetUp() override;
    void TearDown() override;

    // Answers the next alerts in order; alerts beyond the list answer their last button.
    void answerAlertsWith(std::vector<int> answers);
    void chooseFiles(std::vector<std::vector<std::string>> choices);
    const std::vector<AlertRequest>& alerts() const { return ApplicationAlert::shownAlerts(); }

    // A folder of its own for each test.
    std::string folder() const { return m_folder; }
    std::string pathInFolder(const std::string& name) const { return m_folder + "/" + name; }
    static std::vector<std::uint8_t> readBytes(const std::string& path);
    static void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
    // A saved document with the given number of canvases.
    static void writeDocument(const std::string& path, int canvases = 1);
    // Saves the document under the name in this test's folder, closes it and opens the file
    // again as a person would; null (with a failure) when any step fails.
    std::shared_ptr<MyDocument> saveCloseAndReopen(MyDocument& document, const std::string& name);

    std::deque<int> m_answers;
    std::deque<std::vector<std::string>> m_choices;
    std::vector<DocumentFileDialogs::Kind> m_panels;
    int m_quitRequests = 0;

private:
    std::string m_folder;
};

} // namespace apptest
