#pragma once
// Launching the app binary as a child process for the whole-process benchmarks: its standard
// output is read line by line, and its resource use (peak resident memory) is collected when it
// ends.

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace bench {

// The app binary: DUGBY_APP_BINARY from the environment, else the one this build made.
inline QString appBinary() {
    const QByteArray env = qgetenv("DUGBY_APP_BINARY");
    return env.isEmpty() ? QStringLiteral(DUGBY_APP_BINARY) : QString::fromLocal8Bit(env);
}

class Child {
public:
    // Starts the binary with the arguments, the environment of this process plus `extraEnv`
    // ("NAME=value"), and its standard output on a pipe; its standard error goes to errorFile
    // (dropped when empty).
    Child(const QString& binary, const QStringList& args, const std::vector<std::string>& extraEnv,
          const QString& errorFile = {}) {
        int out[2];
        if (pipe(out) != 0)
            return;
        std::vector<std::string> argStore{binary.toStdString()};
        for (const QString& a : args)
            argStore.push_back(a.toStdString());
        std::vector<char*> argv;
        for (auto& a : argStore)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> envStore;
        for (char** e = environ; *e; ++e)
            envStore.emplace_back(*e);
        for (const auto& e : extraEnv)
            envStore.push_back(e);
        std::vector<char*> envp;
        for (auto& e : envStore)
            envp.push_back(e.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const std::string errors = errorFile.isEmpty() ? std::string("/dev/null") : errorFile.toStdString();
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        started_.start();
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        fd_ = out[0];
    }
    ~Child() {
        if (pid_ > 0 && !status_) {
            kill(pid_, SIGKILL);
            finish();
        }
        if (fd_ >= 0)
            close(fd_);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    // Milliseconds since the launch began.
    double elapsedMs() const { return double(started_.nsecsElapsed()) / 1e6; }

    // The next line of the child's output (without its end); none at its end or after
    // timeoutMs.
    std::optional<std::string> readLine(int timeoutMs) {
        QElapsedTimer t;
        t.start();
        for (;;) {
            if (const auto nl = buffer_.find('\n'); nl != std::string::npos) {
                std::string line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return line;
            }
            const int left = timeoutMs - int(t.elapsed());
            if (fd_ < 0 || left <= 0)
                return std::nullopt;
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, left) <= 0)
                return std::nullopt;
            char chunk[4096];
            const ssize_t n = read(fd_, chunk, sizeof chunk);
            if (n <= 0)
                return std::nullopt;
            buffer_.append(chunk, size_t(n));
        }
    }

    // Ends the child now (it is ours: started above, ended by its own id).
    void stop() {
        if (pid_ > 0 && !status_)
            kill(pid_, SIGKILL);
        finish();
    }

    // Waits for the child's end; its exit status and its resource use.
    int finish() {
        if (pid_ <= 0)
            return -1;
        if (!status_) {
            int status = 0;
            rusage use{};
            if (wait4(pid_, &status, 0, &use) == pid_) {
                status_ = status;
                usage_ = use;
            } else {
                status_ = -1;
            }
        }
        return *status_;
    }
    bool exitedWith(int code) const { return status_ && WIFEXITED(*status_) && WEXITSTATUS(*status_) == code; }
    // Peak resident memory in MB (ru_maxrss is in KB on Linux).
    double peakRssMb() const { return double(usage_.ru_maxrss) / 1024.0; }

private:
    pid_t pid_ = -1;
    int fd_ = -1;
    std::string buffer_;
    QElapsedTimer started_;
    std::optional<int> status_;
    rusage usage_{};
};

} // namespace bench
