// Input and fault reports of the checking subcommands.
#include "checker_output.h"

#include "check_report.h"

#include "platform/base/cp437.h"
#include "platform/base/tokenizer.h"
#include "platform/base/message_table.h"
#include "platform/storage/file_services.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <iostream>
#include <sstream>
#include <unistd.h>

namespace orbytool {

std::optional<std::string> read_input(const std::string& path) {
    // An empty path means standard input. Its failure is a plain message without the FILE:1:1
    // form, because there is no file name to report.
    if (path.empty()) {
        std::ostringstream bytes;
        bytes << std::cin.rdbuf();
        if (std::cin.bad()) {
            std::cerr << "orbytool: cannot read standard input\n";
            return std::nullopt;
        }
        return bytes.str();
    }
    // Plain reads, so that a folder or a file the kernel will not hand over is an errno to
    // report (the path is taken as the shell gave it, without ORBY's drive letters).
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    std::string bytes;
    // A failed open skips the loop, so a failed open and a failed read leave through the same
    // report below.
    int error = fd < 0 ? errno : 0;
    std::array<char, 65536> buffer{};
    // The loop ends at end of file (a read of 0) or on an error. A read cut short by a signal
    // (EINTR) is retried.
    while (error == 0) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) error = errno;
        if (got <= 0) break;
        bytes.append(buffer.data(), static_cast<std::size_t>(got));
    }
    // The descriptor is closed only when the open succeeded.
    if (fd >= 0) ::close(fd);
    if (error != 0) {
        // The errno becomes one of ORBY's message numbers, so the line reads like ORBY's own file
        // errors.
        report_database_error(path, orby::files::file_error_number(error, path));
        return std::nullopt;
    }
    return bytes;
}

LineColumn line_column(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    LineColumn at{1, 1};
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++at.line;
            at.column = 1;
        } else {
            ++at.column;
        }
    }
    return at;
}

void print_diagnostic(std::ostream& out, const std::string& file, std::string_view text,
                      std::size_t offset, int code) {
    LineColumn at = line_column(text, offset);
    // An empty file name is shown as <stdin>, matching read_input's use of an empty path.
    out << (file.empty() ? "<stdin>" : file) << ':' << at.line << ':' << at.column << ": error " << code
        << ": " << orby::cp437::to_utf8(orby::message_text(code)) << '\n';
}

std::size_t product_fault_offset(std::string_view text, const orby::TextFault& error) {
    // The origin is added because parser positions count from just after ">". With no origin, the
    // fault goes to the first token, or to offset 0 when the text has no token.
    if (auto origin = orby::product_text_origin(text)) return *origin + error.position;
    auto first = orby::next_token(text);
    return first ? first->offset : 0;
}

nlohmann::ordered_json fault_json(int code, std::size_t position) {
    // ordered_json keeps the keys in the order written here.
    return {{"ok", false},
            {"code", code},
            {"position", position},
            {"message", orby::cp437::to_utf8(orby::message_text(code))}};
}

void print_json(const nlohmann::ordered_json& document) { std::cout << document.dump(2) << '\n'; }

}  // namespace orbytool
