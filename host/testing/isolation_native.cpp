// Natively every attempt runs in a forked child, which reports back through shared memory.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include "host/testing/isolation.h"

namespace bkhost {
namespace testing {

namespace {

// What a child reports back through memory shared with its parent.
struct SharedResult {
    size_t step;
    int done, failed;
    size_t failedStep;
    char check[32];
    char message[16384];
};

// A child that crashes leaves its copy of the plug-in behind: each child gets a folder of its
// own for TMPDIR, which the parent removes with whatever is left in it.
std::string makeChildFolder() {
    const char* base = getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/bk_stress.XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    return mkdtemp(name.data()) ? std::string(name.data()) : std::string();
}

void removeChildFolder(const std::string& folder) {
    if (folder.empty()) return;
    if (DIR* d = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(d))
            if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0)
                unlink((folder + "/" + entry->d_name).c_str());
        closedir(d);
    }
    rmdir(folder.c_str());
}

[[noreturn]] void runInChild(SharedResult* shared, const std::string& folder, const Attempt& attempt,
                             const Isolation& how) {
    if (!folder.empty()) setenv("TMPDIR", folder.c_str(), 1);
    if (how.quiet) {
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, 2);
    }
    if (how.timeLimit) alarm(how.timeLimit);
    const std::optional<Outcome> outcome = attempt([shared](size_t step) { shared->step = step; });
    if (outcome) {
        shared->failed = 1;
        shared->failedStep = outcome->step;
        snprintf(shared->check, sizeof shared->check, "%s", outcome->check.c_str());
        snprintf(shared->message, sizeof shared->message, "%s", outcome->message.c_str());
    }
    shared->done = 1;
    _exit(0);
}

std::string howItEnded(int status) {
    if (WIFSIGNALED(status))
        return "killed by signal " + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")";
    return "exited with status " + std::to_string(WEXITSTATUS(status)) + " (a sanitizer report, if any, is above)";
}

}  // namespace

struct AttemptPool::Child {
    size_t id = 0;
    pid_t pid = -1;
    SharedResult* shared = nullptr;
    std::string folder;  // the child's TMPDIR
    Attempt attempt;     // run again in-process should the child's end be lost

    ~Child() {
        if (shared) munmap(shared, sizeof(SharedResult));
        removeChildFolder(folder);
    }
    std::optional<Outcome> reported() const {
        if (!shared->failed) return std::nullopt;
        return Outcome{shared->failedStep, shared->check, shared->message};
    }
};

bool AttemptPool::startChild(size_t id, const Attempt& attempt, const Isolation& how) {
    void* memory = mmap(nullptr, sizeof(SharedResult), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) return false;
    Child* c = new Child;
    c->id = id;
    c->shared = static_cast<SharedResult*>(memory);
    memset(c->shared, 0, sizeof *c->shared);
    c->folder = makeChildFolder();
    fflush(stdout);
    fflush(stderr);
    c->pid = fork();
    if (c->pid == 0) runInChild(c->shared, c->folder, attempt, how);
    if (c->pid < 0) {
        delete c;
        return false;
    }
    c->attempt = attempt;
    running_[c->pid] = c;
    return true;
}

std::optional<AttemptPool::Finished> AttemptPool::waitChild() {
    while (!running_.empty()) {
        int status = 0;
        const pid_t done = waitpid(running_.size() == 1 ? running_.begin()->first : -1, &status, 0);
        if (done < 0 && errno == EINTR) continue;
        auto it = done < 0 ? running_.begin() : running_.find(done);
        if (it == running_.end()) continue;  // a child that is not the pool's
        Child* c = it->second;
        running_.erase(it);
        Finished f{c->id, std::nullopt};
        if (c->shared->done)
            f.outcome = c->reported();
        else if (done < 0)  // the child is gone without its status (SIGCHLD ignored, say)
            f.outcome = runInProcess(c->attempt);
        else
            f.outcome =
                Outcome{c->shared->step, "crash", "the run " + howItEnded(status) + " while running this operation"};
        delete c;
        return f;
    }
    return std::nullopt;
}

AttemptPool::~AttemptPool() {
    for (const auto& [pid, child] : running_) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        delete child;
    }
}

void reportCrashes(CrashReport) {}

}  // namespace testing
}  // namespace bkhost
