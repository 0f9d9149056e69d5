// dugby-demo-server: serves the demo content (or any folder) on 127.0.0.1 until it is told to
// stop (SIGINT or SIGTERM).
//   dugby-demo-server [--root DIR] [--port N] [--fault PATH=delay:MS|status:CODE|cut]...
#include "demo/server/ContentServer.h"

#include <csignal>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>

namespace {

// Always returns 2, so main can return the call directly as its exit status. A null message, as
// --help passes, prints the usage text alone.
int usage(const char* message) {
    if (message)
        std::cerr << "dugby-demo-server: " << message << "\n";
    std::cerr << "usage: dugby-demo-server [--root DIR] [--port N] [--fault PATH=delay:MS|status:CODE|cut]...\n"
                 "  --root   folder to serve (default " DUGBY_DEMO_CONTENT ")\n"
                 "  --port   port on 127.0.0.1, 0 for a free one (default "
              << DUGBY_DEMO_PORT << ")\n"
                 "  --fault  a switch for one path; repeat it to combine switches or paths\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::filesystem::path root = DUGBY_DEMO_CONTENT;
    int port = DUGBY_DEMO_PORT;
    std::map<std::string, demo::Fault> faults;

    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help" || option == "-h")
            return usage(nullptr);
        // Each option other than help takes a value, so this check runs before the name is looked
        // at: an unknown option in last place is reported as a missing value.
        if (i + 1 >= argc)
            return usage(("missing value after " + option).c_str());
        const std::string value = argv[++i];
        if (option == "--root") {
            root = value;
        } else if (option == "--port") {
            try {
                std::size_t used = 0;
                port = std::stoi(value, &used);
                // stoi stops at the first character that is not part of the number, so "80x" gives
                // 80 with used at 2 and is refused here. Text without digits, or a number too big
                // for int, throws instead.
                if (used != value.size() || port < 0 || port > 65535)
                    return usage("bad port");
            } catch (const std::exception&) {
                return usage("bad port");
            }
        } else if (option == "--fault") {
            const std::size_t eq = value.find('=');
            if (eq == std::string::npos || eq == 0 || value[0] != '/')
                return usage("a fault is PATH=SWITCH with PATH starting with /");
            // Indexing the map creates the path's entry or finds the earlier one, so repeated
            // options add up: "/a=delay:50" then "/a=cut" leaves delayMs 50 and cut set. The
            // merging has to happen here, because setFault replaces what a path had.
            if (!demo::applyFaultSwitch(value.substr(eq + 1), faults[value.substr(0, eq)]))
                return usage("a switch is delay:MS, status:CODE or cut");
        } else {
            return usage(("unknown option " + option).c_str());
        }
    }

    std::error_code error;
    // The error_code overload does not throw; a path that cannot be examined counts as no folder.
    if (!std::filesystem::is_directory(root, error)) {
        std::cerr << "dugby-demo-server: no folder " << root << "\n";
        return 1;
    }

    // Block the stop signals before the server's threads start, so that only sigwait sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    demo::ContentServer server(root);
    for (const auto& [path, fault] : faults)
        server.setFault(path, fault);
    if (!server.start(port)) {
        std::cerr << "dugby-demo-server: cannot listen on 127.0.0.1:" << port << "\n";
        return 1;
    }
    // Prints the port really bound, which differs from the option when that was 0. endl flushes,
    // so a program reading the output through a pipe gets the line at once.
    std::cout << "listening on 127.0.0.1:" << server.port() << std::endl;

    int received = 0;
    // The main thread sleeps here while the server's own thread answers requests; either signal
    // leads to the same orderly stop.
    sigwait(&stopSignals, &received);
    server.stop();
    return 0;
}
