/*
 * Gets the login password from a file or the environment, and masks it in text meant for printing.
 * Text from either source must pass passwordProblem before `given` becomes true; a Password with
 * neither `given` nor `error` set means there is none. A file's handle is checked for permissions,
 * read as far as needed for the first line, and closed by passwordFromFile whatever the result.
 */
#include "password.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "regular_file.h"

namespace pakpost::send {
namespace {

constexpr std::size_t longestFile = 4096;

Password failed(std::string error) { return {{}, false, std::move(error)}; }

std::string octal(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", unsigned(mode & 07777));
    return text;
}

// Opened first (a regular file) and checked by its handle, so the file checked is the file read.
Password readOpenFile(int fd, const std::string& path) {
    struct stat st {};
    if (fstat(fd, &st) != 0) return failed(path + ": " + std::strerror(errno));
    // Any bit for group or others refuses the file: 0640 & 077 leaves 040, while 0600 and 0400
    // leave 0.
    if ((st.st_mode & 077) != 0)
        return failed(path + ": permissions " + octal(st.st_mode) +
                      " are too open; no one but its owner may read or write it (chmod 600 " +
                      path + ")");
    std::string bytes;
    char buffer[512];
    for (ssize_t n; bytes.size() < longestFile && (n = read(fd, buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            return failed(path + ": " + std::strerror(errno));
        }
        bytes.append(buffer, std::size_t(n));
    }
    // Without a line end find_first_of gives npos, and substr then takes all that was read.
    const std::string line = bytes.substr(0, bytes.find_first_of("\r\n"));
    if (line.empty()) return failed(path + ": the first line holds no password");
    if (std::string problem = passwordProblem(line); !problem.empty())
        return failed(path + ": " + problem);
    return {line, true, {}};
}

} // namespace

Password passwordFromFile(const std::string& path) {
    int fd = -1;
    if (std::string error = openRegularFile(path, fd); !error.empty()) return failed(error);
    Password result = readOpenFile(fd, path);
    close(fd);
    return result;
}

Password passwordFromEnvironment() {
    const char* value = std::getenv("PAKPOST_BBS_PASSWORD");
    // Unset is no error, but a variable set to an empty text goes on to passwordProblem and fails.
    if (!value) return {};
    if (std::string problem = passwordProblem(value); !problem.empty())
        return failed("PAKPOST_BBS_PASSWORD: " + problem);
    return {value, true, {}};
}

// A CR or any other control byte would end the line early or be read by the BBS as
// something else than the password.
std::string passwordProblem(std::string_view password) {
    if (password.empty()) return "the password is empty";
    // The cast lets bytes from 128 up pass; as signed chars they would be negative and count as
    // below 32.
    for (char c : password)
        if ((unsigned char)c < 32 || c == 127) return "the password holds a control character";
    return {};
}

std::string withoutPassword(std::string text, std::string_view password) {
    if (password.empty()) return text;
    const std::string_view mask = "********";
    for (std::size_t at = 0; (at = text.find(password, at)) != std::string::npos;) {
        text.replace(at, password.size(), mask);
        // Going on behind the mask matters for a password such as "*", which would otherwise be
        // found in the mask again without end.
        at += mask.size();
    }
    return text;
}

} // namespace pakpost::send
