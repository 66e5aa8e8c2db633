#pragma once

// Running part of a test in a child process: to kill it at a chosen step, or
// to act as another user.
#include <functional>
#include <grp.h>
#include <iostream>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace vrk::testing_model {

// Users made up for the permission cases; no account is needed for them.
constexpr uid_t kOwner = 54321;
constexpr uid_t kOther = 54322;
constexpr gid_t kShared = 54320;

// Runs body in a child process, as another user when uid is given (the test
// runs as root). Returns the child's exit code, or minus the signal that ended it.
inline int InChild(const std::function<int()>& body, uid_t uid = 0, gid_t gid = 0,
                   std::vector<gid_t> groups = {})
{
    std::cout.flush();
    const pid_t pid = ::fork();
    if (pid == 0) {
        int code = 90;
        if (uid != 0 &&
            (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0))
            ::_exit(91);
        try {
            code = body();
        } catch (...) {
            code = 92;
        }
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

} // namespace vrk::testing_model
