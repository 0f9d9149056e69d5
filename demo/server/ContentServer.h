#pragma once
// Serves one folder over HTTP on 127.0.0.1, on a thread of its own. Tests and the demo use it
// in-process or through dugby-demo-server. Per-path switches let a test make a download slow,
// fail, arrive cut short, carry a body of the test's own, or complete in an order the test
// chooses (hold and release), and count the requests each path received.

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace demo {

struct Fault {
    int delayMs = 0;   // wait this long before answering
    int status = 0;    // answer with this HTTP status and a short text body instead of the content
    bool cut = false;  // announce the whole length, send half of the body, then close the connection
};

// Applies one switch as the command line writes it ("delay:MS", "status:CODE" or "cut") to
// `fault`. Returns false, leaving `fault` unchanged, for anything else.
bool applyFaultSwitch(const std::string& text, Fault& fault);

// The Content-Type the server sends for a path, chosen by its extension.
std::string contentTypeFor(const std::string& path);

class ContentServer {
public:
    explicit ContentServer(std::filesystem::path root);
    ~ContentServer();
    ContentServer(const ContentServer&) = delete;
    ContentServer& operator=(const ContentServer&) = delete;

    // Listens on 127.0.0.1:port (0 picks a free port). False when the port cannot be had or the
    // server already runs. Requests are accepted as soon as this returns.
    bool start(int port = 0);
    void stop();
    bool isRunning() const;
    int port() const;
    std::string address() const;  // "http://127.0.0.1:PORT"

    // Paths are URL paths as requested, decoded, without the query: "/assets/sportsData.xml".
    void setFault(const std::string& path, Fault fault);  // replaces the path's earlier switches
    void clearFaults();

    // Serves `body` at `path` in place of any file. With several bodies, the path's request n
    // (counted from 0) gets body n, and every later request the last one.
    void setBody(const std::string& path, std::string body, std::string contentType = {});
    void setBodies(const std::string& path, std::vector<std::string> bodies, std::string contentType = {});
    void clearBodies();

    // While a path is held, each of its requests waits until the test releases it by its number
    // (counted from 0 among the path's requests), so completions come in the test's order.
    void hold(const std::string& path);
    void release(const std::string& path, int request);
    void releaseAll(const std::string& path);  // releases every waiting and later request

    // Requests counted per path; past 4,096 distinct paths, a new path without a switch of the
    // test's is not counted (0).
    int requestCount(const std::string& path) const;
    bool waitForRequests(const std::string& path, int count, std::chrono::milliseconds timeout) const;
    void resetCounts();

private:
    struct State;
    std::unique_ptr<State> d;
};

} // namespace demo
