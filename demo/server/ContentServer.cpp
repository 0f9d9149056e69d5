#include "demo/server/ContentServer.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <condition_variable>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

namespace demo {

namespace fs = std::filesystem;

namespace {

bool parseInt(const std::string& text, int& out) {
    if (text.empty())
        return false;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return false;
    out = value;
    return true;
}

// A request path may not climb out of the root: no ".." segment and no NUL, whatever encoding
// brought it. Checked on the decoded path and on the raw target alike.
bool climbsOut(const std::string& path) {
    if (path.find('\0') != std::string::npos)
        return true;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = path.size();
        if (path.compare(start, end - start, "..") == 0 && end - start == 2)
            return true;
        start = end + 1;
    }
    return false;
}

bool readFile(const fs::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    out = std::move(buffer).str();
    return !in.bad();
}

void answerText(httplib::Response& res, int status, const std::string& text) {
    res.status = status;
    res.set_content(text + "\n", "text/plain; charset=utf-8");
}

} // namespace

bool applyFaultSwitch(const std::string& text, Fault& fault) {
    int value = 0;
    if (text == "cut") {
        fault.cut = true;
        return true;
    }
    if (text.rfind("delay:", 0) == 0 && parseInt(text.substr(6), value) && value >= 0) {
        fault.delayMs = value;
        return true;
    }
    if (text.rfind("status:", 0) == 0 && parseInt(text.substr(7), value) && value >= 100 && value <= 599) {
        fault.status = value;
        return true;
    }
    return false;
}

std::string contentTypeFor(const std::string& path) {
    static const std::map<std::string, std::string> types = {
        {".xml", "text/xml; charset=utf-8"},
        {".rss", "text/xml; charset=utf-8"},
        // The only .php document is the scores feed, an RSS document.
        {".php", "text/xml; charset=utf-8"},
        {".json", "application/json"},
        {".html", "text/html; charset=utf-8"},
        {".htm", "text/html; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".txt", "text/plain; charset=utf-8"},
        {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},
        {".png", "image/png"},
        {".gif", "image/gif"},
        {".svg", "image/svg+xml"},
    };
    std::string extension = fs::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const auto it = types.find(extension);
    return it == types.end() ? "application/octet-stream" : it->second;
}

struct ContentServer::State {
    static constexpr std::size_t kCountedPaths = 4096;

    struct Bodies {
        std::vector<std::string> bodies;
        std::string contentType;
    };

    fs::path root;
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    bool stopping = false;
    std::map<std::string, Fault> faults;
    std::map<std::string, Bodies> bodies;
    std::map<std::string, int> counts;
    std::set<std::string> held;
    std::map<std::string, std::set<int>> released;

    void handle(const httplib::Request& req, httplib::Response& res);
    bool fileBody(const std::string& path, std::string& body, int& status) const;
};

bool ContentServer::State::fileBody(const std::string& path, std::string& body, int& status) const {
    status = 404;
    const std::size_t first = path.find_first_not_of('/');
    if (first == std::string::npos)
        return false;
    const std::string relative = path.substr(first);
    std::error_code error;
    const fs::path base = fs::canonical(root, error);
    if (error)
        return false;
    const fs::path file = fs::weakly_canonical(base / fs::path(relative), error);
    if (error)
        return false;
    // A link inside the root may still point outside it.
    const auto [rootEnd, fileIt] = std::mismatch(base.begin(), base.end(), file.begin(), file.end());
    if (rootEnd != base.end()) {
        status = 403;
        return false;
    }
    if (!fs::is_regular_file(file, error))
        return false;
    if (!readFile(file, body)) {
        status = 500;
        return false;
    }
    return true;
}

void ContentServer::State::handle(const httplib::Request& req, httplib::Response& res) {
    const std::string& path = req.path;
    int index = 0;
    Fault fault;
    std::optional<std::pair<std::string, std::string>> replaced;  // body, content type
    {
        std::unique_lock lock(mutex);
        // Every distinct path asked for would add a counter: past a bound, only the paths that
        // already have one, or a switch of the test's, are counted.
        if (counts.count(path) || counts.size() < kCountedPaths || faults.count(path)
            || bodies.count(path) || held.count(path))
            index = counts[path]++;
        changed.notify_all();
    }
    const std::string target = req.target.substr(0, req.target.find('?'));
    if (climbsOut(path) || climbsOut(target)) {
        answerText(res, 403, "Forbidden");
        return;
    }
    // Many ranges of one body would make the answer many times the body (twenty "0-" ranges of a
    // file answer with twenty copies of it); one range is served as asked, several are refused.
    if (req.ranges.size() > 1) {
        // The library cuts every answer to the ranges asked, this one too; the request object
        // is the library's own non-const one, handed over as const.
        const_cast<httplib::Request&>(req).ranges.clear();
        answerText(res, 416, "One range at most");
        return;
    }
    {
        std::unique_lock lock(mutex);
        if (const auto it = faults.find(path); it != faults.end())
            fault = it->second;
        if (const auto it = bodies.find(path); it != bodies.end() && !it->second.bodies.empty()) {
            const auto& list = it->second.bodies;
            const std::size_t pick = std::min<std::size_t>(static_cast<std::size_t>(index), list.size() - 1);
            replaced.emplace(list[pick],
                             it->second.contentType.empty() ? contentTypeFor(path) : it->second.contentType);
        }
        changed.wait(lock, [&] {
            if (stopping || !held.count(path))
                return true;
            const auto it = released.find(path);
            return it != released.end() && it->second.count(index) > 0;
        });
        if (fault.delayMs > 0)
            changed.wait_for(lock, std::chrono::milliseconds(fault.delayMs), [&] { return stopping; });
        if (stopping) {
            answerText(res, 503, "Shutting down");
            return;
        }
    }

    if (fault.status != 0) {
        answerText(res, fault.status, "Fault switch: status " + std::to_string(fault.status));
        return;
    }

    std::string body;
    std::string type;
    if (replaced) {
        body = std::move(replaced->first);
        type = std::move(replaced->second);
    } else {
        int status = 404;
        if (!fileBody(path, body, status)) {
            answerText(res, status, status == 403 ? "Forbidden" : status == 404 ? "Not found" : "Cannot read");
            return;
        }
        type = contentTypeFor(path);
    }

    if (fault.cut) {
        // The client is promised the whole length (at least one byte) and gets half of it;
        // returning false from the provider makes the server drop the connection.
        auto shared = std::make_shared<std::string>(std::move(body));
        const std::size_t announced = std::max<std::size_t>(shared->size(), 1);
        res.status = 200;
        res.set_content_provider(announced, type, [shared](std::size_t offset, std::size_t, httplib::DataSink& sink) {
            if (offset == 0 && shared->size() >= 2)
                sink.write(shared->data(), shared->size() / 2);
            return false;
        });
        return;
    }
    // A range asked for is served as a part, and said to be one.
    res.status = req.ranges.empty() ? 200 : 206;
    res.set_content(body, type);
}

ContentServer::ContentServer(fs::path root) : d(std::make_unique<State>()) {
    d->root = std::move(root);
}

ContentServer::~ContentServer() {
    stop();
}

bool ContentServer::start(int port) {
    if (d->server)
        return false;
    auto server = std::make_unique<httplib::Server>();
    // Idle keep-alive connections hold a worker; a short time-out keeps stop() quick.
    server->set_keep_alive_timeout(1);
    // SO_REUSEADDR only: the library's default adds SO_REUSEPORT, which would let a second server
    // share a port that is already taken instead of failing to start.
    server->set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const void*>(&yes), sizeof(yes));
    });
    State* state = d.get();
    server->Get(".*", [state](const httplib::Request& req, httplib::Response& res) { state->handle(req, res); });

    int bound = -1;
    if (port == 0)
        bound = server->bind_to_any_port("127.0.0.1");
    else if (port > 0 && port <= 65535 && server->bind_to_port("127.0.0.1", port))
        bound = port;
    if (bound <= 0)
        return false;

    {
        std::lock_guard lock(d->mutex);
        d->stopping = false;
    }
    d->port = bound;
    d->server = std::move(server);
    auto ended = std::make_shared<std::atomic<bool>>(false);
    d->thread = std::thread([state, ended] {
        state->server->listen_after_bind();
        *ended = true;
    });
    // The library's stop() does nothing until its loop runs, so a stop() right after start()
    // would leave the thread listening for ever: wait for the loop.
    while (!d->server->is_running() && !*ended)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (*ended) {
        d->thread.join();
        d->server.reset();
        d->port = 0;
        return false;
    }
    return true;
}

void ContentServer::stop() {
    if (!d->server)
        return;
    {
        std::lock_guard lock(d->mutex);
        d->stopping = true;
    }
    d->changed.notify_all();
    d->server->stop();
    if (d->thread.joinable())
        d->thread.join();
    d->server.reset();
    d->port = 0;
}

bool ContentServer::isRunning() const {
    return d->server != nullptr;
}

int ContentServer::port() const {
    return d->port;
}

std::string ContentServer::address() const {
    return "http://127.0.0.1:" + std::to_string(d->port);
}

void ContentServer::setFault(const std::string& path, Fault fault) {
    std::lock_guard lock(d->mutex);
    d->faults[path] = fault;
}

void ContentServer::clearFaults() {
    std::lock_guard lock(d->mutex);
    d->faults.clear();
}

void ContentServer::setBody(const std::string& path, std::string body, std::string contentType) {
    setBodies(path, {std::move(body)}, std::move(contentType));
}

void ContentServer::setBodies(const std::string& path, std::vector<std::string> bodies, std::string contentType) {
    std::lock_guard lock(d->mutex);
    d->bodies[path] = State::Bodies{std::move(bodies), std::move(contentType)};
}

void ContentServer::clearBodies() {
    std::lock_guard lock(d->mutex);
    d->bodies.clear();
}

void ContentServer::hold(const std::string& path) {
    std::lock_guard lock(d->mutex);
    d->held.insert(path);
    d->released.erase(path);
}

void ContentServer::release(const std::string& path, int request) {
    {
        std::lock_guard lock(d->mutex);
        d->released[path].insert(request);
    }
    d->changed.notify_all();
}

void ContentServer::releaseAll(const std::string& path) {
    {
        std::lock_guard lock(d->mutex);
        d->held.erase(path);
        d->released.erase(path);
    }
    d->changed.notify_all();
}

int ContentServer::requestCount(const std::string& path) const {
    std::lock_guard lock(d->mutex);
    const auto it = d->counts.find(path);
    return it == d->counts.end() ? 0 : it->second;
}

bool ContentServer::waitForRequests(const std::string& path, int count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(d->mutex);
    return d->changed.wait_for(lock, timeout, [&] {
        const auto it = d->counts.find(path);
        return it != d->counts.end() && it->second >= count;
    });
}

void ContentServer::resetCounts() {
    std::lock_guard lock(d->mutex);
    d->counts.clear();
}

} // namespace demo
