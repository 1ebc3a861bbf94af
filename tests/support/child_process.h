#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

// Runs `work` in a child process of its own, after setting the given environment variables there,
// and returns the text it hands back ("the child failed" if it did not end normally). For what
// must start fresh (fontconfig reads its configuration and the user's language once per process)
// or must not harm the test program (a limit on memory). The child runs no test assertions.
inline std::string InChild(const std::vector<std::pair<std::string, std::string>>& environment, const std::function<std::string()>& work)
{
    int out[2];
    if (pipe(out) != 0)
        return "no pipe";
    pid_t child = fork();
    if (child == 0) {
        close(out[0]);
        for (const auto& [name, value] : environment)
            setenv(name.c_str(), value.c_str(), 1);
        std::string result = work();
        ssize_t written = write(out[1], result.data(), result.size());
        _exit(written == static_cast<ssize_t>(result.size()) ? 0 : 1);
    }
    close(out[1]);
    std::string result;
    char buffer[256];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? result : "the child failed";
}
