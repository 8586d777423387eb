// Runs one command and reports its wall-clock time and peak memory:
//   measure TIMEOUT_SECONDS STDOUT_FILE COMMAND [ARGS...]
// The command's standard output goes to STDOUT_FILE, its standard error to
// STDOUT_FILE.err, its standard input is /dev/null. Prints one line
//   status seconds max_rss_kb
// where status is the exit status, 128 + signal number, or "timeout".
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

double now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

int open_or_die(const std::string &name, int flags) {
    int fd = open(name.c_str(), flags, 0644);
    if (fd < 0) {
        std::perror(name.c_str());
        _exit(127);
    }
    return fd;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: measure TIMEOUT_SECONDS STDOUT_FILE COMMAND [ARGS...]\n");
        return 2;
    }
    double limit = std::atof(argv[1]);
    std::string out = argv[2];
    double start = now();
    pid_t child = fork();
    if (child < 0) {
        std::perror("fork");
        return 2;
    }
    if (child == 0) {
        setpgid(0, 0);  // its own process group, so a timeout ends all of it
        dup2(open_or_die("/dev/null", O_RDONLY), 0);
        dup2(open_or_die(out, O_WRONLY | O_CREAT | O_TRUNC), 1);
        dup2(open_or_die(out + ".err", O_WRONLY | O_CREAT | O_TRUNC), 2);
        execvp(argv[3], argv + 3);
        std::perror(argv[3]);
        _exit(127);
    }
    setpgid(child, child);
    if (limit > 0) {
        struct sigaction on_alarm {};
        on_alarm.sa_handler = [](int) {};  // only interrupts wait4
        sigaction(SIGALRM, &on_alarm, nullptr);
        itimerval timer{};
        timer.it_value.tv_sec = static_cast<time_t>(limit);
        timer.it_value.tv_usec = static_cast<suseconds_t>((limit - static_cast<double>(timer.it_value.tv_sec)) * 1e6);
        setitimer(ITIMER_REAL, &timer, nullptr);
    }
    int status = 0;
    rusage usage{};
    bool timed_out = false;
    while (wait4(child, &status, 0, &usage) < 0) {
        if (errno != EINTR) {
            std::perror("wait4");
            return 2;
        }
        kill(-child, SIGKILL);
        timed_out = true;
    }
    double seconds = now() - start;
    if (timed_out) std::printf("timeout %.4f %ld\n", seconds, usage.ru_maxrss);
    else if (WIFSIGNALED(status)) std::printf("%d %.4f %ld\n", 128 + WTERMSIG(status), seconds, usage.ru_maxrss);
    else std::printf("%d %.4f %ld\n", WEXITSTATUS(status), seconds, usage.ru_maxrss);
    return 0;
}
