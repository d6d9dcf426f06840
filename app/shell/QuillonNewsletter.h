#pragma once

// Stand-in with the calls the application shell makes; it only records them until the real
// class is built.

#include <string>
#include <vector>

class QuillonNewsletter {
public:
    static QuillonNewsletter& shared();
    void setTintColor(const std::string& namedColor) { calls.push_back("setTintColor:" + namedColor); }
    void setAppLogo(const std::string& imageName) { calls.push_back("setAppLogo:" + imageName); }
    void setFacebookURL(const std::string& url) { calls.push_back("setFacebookURL:" + url); }
    std::vector<std::string> calls;
};
