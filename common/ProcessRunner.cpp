#include "common/ProcessRunner.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace common {

namespace {

constexpr std::size_t kKeptErrorOutput = 64 * 1024;

// The read end of the program's standard error: what is there is taken
// without waiting, kept and passed on to this program's standard error.
class ErrorOutput
{
public:
    ErrorOutput()
    {
        if (::pipe2(fds_, O_CLOEXEC) != 0)
            fds_[0] = fds_[1] = -1;
    }
    ~ErrorOutput()
    {
        for (const int fd : fds_)
            if (fd >= 0)
                ::close(fd);
    }
    ErrorOutput(const ErrorOutput&) = delete;
    ErrorOutput& operator=(const ErrorOutput&) = delete;

    // The program's standard error goes to the pipe.
    void give(posix_spawn_file_actions_t& actions) const
    {
        if (fds_[1] >= 0)
            posix_spawn_file_actions_adddup2(&actions, fds_[1], STDERR_FILENO);
    }
    // Only the program holds the write end now, so that the pipe is its alone.
    void started()
    {
        if (fds_[1] >= 0)
            ::close(fds_[1]);
        fds_[1] = -1;
        if (fds_[0] >= 0)
            ::fcntl(fds_[0], F_SETFL, O_NONBLOCK);
    }
    // What has come so far; never waits (a program the run left behind may
    // hold the pipe open).
    void take(std::string& kept) const
    {
        if (fds_[0] < 0)
            return;
        char block[4096];
        for (;;) {
            const ssize_t n = ::read(fds_[0], block, sizeof block);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return;
            const ssize_t passed = ::write(STDERR_FILENO, block, static_cast<size_t>(n));
            (void)passed;
            kept.append(block, static_cast<size_t>(n));
            if (kept.size() > kKeptErrorOutput)
                kept.erase(0, kept.size() - kKeptErrorOutput);
        }
    }

private:
    int fds_[2] = {-1, -1};
};

} // namespace

ProcessResult runProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& workingFolder, std::chrono::milliseconds limit)
{
    ProcessResult result;
    std::vector<std::string> args;
    args.push_back(program);
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    ErrorOutput errors;
    errors.give(actions);
    if (!workingFolder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
    // A group of its own, so that a launcher script and the program it starts
    // are stopped together when the time is up.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (rc != 0)
        return result;
    result.started = true;
    errors.started();

    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        errors.take(result.errorOutput);
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            errors.take(result.errorOutput);
            result.finished = true;
            result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            return result;
        }
        if (done < 0 && errno != EINTR)
            return result;
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(-pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            errors.take(result.errorOutput);
            return result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

} // namespace common
