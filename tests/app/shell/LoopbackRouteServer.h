/*
 * Serves canned replies over plain sockets from one background thread. The constructor takes a
 * free port and starts the thread; serve() then handles one connection at a time: it reads a
 * request, records it, looks up the reply and closes the connection. The routes and the records
 * are shared between the test's thread and the server's, so both sides reach them under m_mutex. A
 * route has to be set before the request that needs it arrives, and the destructor ends the loop
 * and joins the thread.
 */
#pragma once

// An HTTP server on 127.0.0.1 that a test starts: each path answers with the status and body the
// test gave it (404 otherwise), and every request line is kept for the test to read, as is every
// whole request (head and the body its Content-Length announces).

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cctype>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace apptest {

class LoopbackRouteServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        std::string contentType = "application/octet-stream";
        // Without it the reply has no Content-Length and ends when the connection closes.
        bool announceLength = true;
        // The body goes out in ten pieces this far apart (a slow server).
        int pauseMilliseconds = 0;
    };

    // The steps build on each other: the port is known only after bind, and the thread starts
    // last, when the socket listens and m_port is set. A client may therefore connect as soon as
    // the constructor returns.
    LoopbackRouteServer()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        // Zeroed, so sin_port stays 0 and the system picks a free port; servers in parallel tests
        // do not collide. getsockname then reads back which port it was.
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        ::listen(m_socket, 16);
        m_thread = std::thread([this] { serve(); });
    }
    // The flag goes up before the socket is shut down: a slow reply sees it between two pieces,
    // and a waiting accept() fails and ends serve(). The join is needed because destroying a
    // joinable std::thread terminates the program, and because the thread uses the members.
    ~LoopbackRouteServer()
    {
        m_stop = true;
        ::shutdown(m_socket, SHUT_RDWR);
        ::close(m_socket);
        m_thread.join();
    }
    // The running thread holds this object's address and the object owns the socket, so it can't
    // be copied.
    LoopbackRouteServer(const LoopbackRouteServer&) = delete;
    LoopbackRouteServer& operator=(const LoopbackRouteServer&) = delete;

    std::string address(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
    // A second call for the same path replaces the reply. The path must be given without a query,
    // since serve() cuts the target at '?' before it looks here.
    void route(const std::string& path, Reply reply)
    {
        std::lock_guard lock(m_mutex);
        m_routes[path] = std::move(reply);
    }
    // Returns a copy made under the lock, so the test can walk it while the server thread adds
    // more lines.
    std::vector<std::string> requestLines()
    {
        std::lock_guard lock(m_mutex);
        return m_lines;
    }
    struct Request {
        std::string head;
        std::string body;
        // The value of a header (names compared without case), or empty.
        std::string header(const std::string& name) const
        {
            // Starts at the line break that ends the request line, so that line is never taken for
            // a header. Each round, at stands on the break before the next line; on the last line
            // end is npos, substr takes the rest and the loop stops. The first of several equal
            // names wins.
            std::size_t at = head.find("\r\n");
            while (at != std::string::npos && at + 2 < head.size()) {
                const std::size_t end = head.find("\r\n", at + 2);
                const std::string line = head.substr(at + 2, end - at - 2);
                const std::size_t colon = line.find(':');
                // Comparing lengths first keeps name[i] in range below. For "Content-Length: 5"
                // the colon is at 14, the length of the name, and the value starts after the
                // spaces, giving "5".
                if (colon != std::string::npos && colon == name.size()) {
                    bool same = true;
                    for (std::size_t i = 0; i < colon; ++i)
                        same = same && std::tolower(static_cast<unsigned char>(line[i])) ==
                                           std::tolower(static_cast<unsigned char>(name[i]));
                    if (same)
                        return line.substr(line.find_first_not_of(' ', colon + 1));
                }
                at = end;
            }
            return {};
        }
    };
    std::vector<Request> requests()
    {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }

private:
    void serve()
    {
        while (!m_stop) {
            const int client = ::accept(m_socket, nullptr, nullptr);
            // The way out when the destructor has shut the listening socket down.
            if (client < 0)
                return;
            std::string request;
            char buffer[4096];
            // A head can arrive split over several reads, so the blank line is searched for in
            // everything gathered so far. A client that closes early ends the loop with what there
            // is.
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
                if (got <= 0)
                    break;
                request.append(buffer, std::size_t(got));
            }
            const std::size_t headEnd = request.find("\r\n\r\n");
            Request received {request.substr(0, headEnd == std::string::npos ? request.size() : headEnd), {}};
            const std::string announced = received.header("Content-Length");
            const std::size_t length = announced.empty() ? 0 : std::size_t(std::stoul(announced));
            // The last read of the head may already have brought part of the body; those bytes
            // count towards the announced length, and only the remainder is waited for.
            std::string body = headEnd == std::string::npos ? std::string() : request.substr(headEnd + 4);
            while (body.size() < length) {
                const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
                if (got <= 0)
                    break;
                body.append(buffer, std::size_t(got));
            }
            received.body = body;
            const std::string line = request.substr(0, request.find("\r\n"));
            Reply reply {404, "", "text/plain"};
            {
                // Recorded before anything is sent, so a test that has its response already finds
                // the request. The lock ends before sending, so a slow reply does not block
                // route() or requests().
                std::lock_guard lock(m_mutex);
                m_lines.push_back(line);
                m_requests.push_back(received);
                const auto first = line.find(' ');
                const auto second = line.find(' ', first + 1);
                // For "GET /a?x=1 HTTP/1.1" the spaces are at 3 and 10, so six characters from 4
                // give "/a?x=1", and the cut at '?' leaves "/a".
                std::string target = first == std::string::npos ? "" : line.substr(first + 1, second - first - 1);
                target = target.substr(0, target.find('?'));
                if (auto found = m_routes.find(target); found != m_routes.end())
                    reply = found->second;
            }
            std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " Reply\r\nContent-Type: " + reply.contentType +
                               (reply.announceLength ? "\r\nContent-Length: " + std::to_string(reply.body.size()) : std::string()) +
                               "\r\nConnection: close\r\n\r\n";
            // send() may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a client
            // that has gone away into an error return instead of a SIGPIPE that would end the test
            // program.
            const auto sendAll = [&](const std::string& bytes) {
                std::size_t sent = 0;
                while (sent < bytes.size()) {
                    const ssize_t wrote = ::send(client, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
                    if (wrote <= 0)
                        return false;
                    sent += std::size_t(wrote);
                }
                return true;
            };
            if (reply.pauseMilliseconds <= 0) {
                sendAll(head + reply.body);
            } else if (sendAll(head)) {
                // The added 1 keeps the step above zero for short bodies and the count at ten or
                // fewer: 100 bytes go in steps of 11, ten pieces with a last one of 1 byte, while
                // 5 bytes go as five pieces.
                const std::size_t piece = reply.body.size() / 10 + 1;
                for (std::size_t at = 0; at < reply.body.size() && !m_stop; at += piece) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(reply.pauseMilliseconds));
                    if (!sendAll(reply.body.substr(at, piece)))
                        break;
                }
            }
            ::close(client);
        }
    }

    int m_socket = -1;
    // Written only in the constructor before the thread starts, so address() reads it without the
    // lock.
    int m_port = 0;
    std::atomic<bool> m_stop {false};
    std::thread m_thread;
    std::mutex m_mutex;
    std::map<std::string, Reply> m_routes;
    std::vector<std::string> m_lines;
    std::vector<Request> m_requests;
};

} // namespace apptest
