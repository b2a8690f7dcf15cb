// Reading and writing record text files.
#include "platform/storage/record_file.h"

#include "platform/storage/file_services.h"

#include <cctype>
#include <charconv>
#include <optional>

namespace orby {
namespace {

// A cursor over one record's text; every read step fails cleanly at the end.
class RecordScanner {
public:
    explicit RecordScanner(std::string_view text) : text_(text) {}

    // Carriage returns count as blanks, so lines ending in CR LF parse like lines ending in LF.
    void skip_blanks() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\r')) ++pos_;
    }
    bool at_end() {
        skip_blanks();
        return pos_ == text_.size();
    }
    bool take(char expected) {
        skip_blanks();
        if (pos_ < text_.size() && text_[pos_] == expected) {
            ++pos_;
            return true;
        }
        return false;
    }
    // A name must start with a letter and may go on with letters, digits and underscores; a
    // leading digit or underscore gives nullopt.
    std::optional<std::string> name() {
        skip_blanks();
        const std::size_t start = pos_;
        while (pos_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_')) ++pos_;
        if (pos_ == start || !std::isalpha(static_cast<unsigned char>(text_[start]))) return std::nullopt;
        return std::string(text_.substr(start, pos_ - start));
    }
    // A field is either a quoted text or a decimal integer; from_chars takes a leading '-' but not
    // '+', and a number outside int64 fails the line.
    std::optional<RecordField> field() {
        skip_blanks();
        if (pos_ < text_.size() && text_[pos_] == '"') return quoted();
        std::int64_t value = 0;
        auto [end, error] = std::from_chars(text_.data() + pos_, text_.data() + text_.size(), value);
        if (error != std::errc()) return std::nullopt;
        pos_ = static_cast<std::size_t>(end - text_.data());
        return RecordField{value};
    }

private:
    // A backslash keeps the next character as it is, whatever it is; a backslash at the very end,
    // or a missing closing quote, fails.
    std::optional<RecordField> quoted() {
        std::string value;
        ++pos_;  // opening quote
        while (pos_ < text_.size()) {
            char c = text_[pos_++];
            if (c == '"') return RecordField{std::move(value)};
            if (c == '\\') {
                if (pos_ == text_.size()) return std::nullopt;
                c = text_[pos_++];
            }
            value += c;
        }
        return std::nullopt;  // unterminated text
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

// Accepts name() with no fields, or name(f, f, ...) with blanks anywhere between tokens; an empty
// field such as name(,) or a trailing comma fails, and so does anything after the closing
// parenthesis.
std::optional<TextRecord> parse_record(std::string_view line) {
    RecordScanner scan(line);
    TextRecord record;
    auto name = scan.name();
    if (!name || !scan.take('(')) return std::nullopt;
    record.name = std::move(*name);
    if (!scan.take(')')) {
        do {
            auto field = scan.field();
            if (!field) return std::nullopt;
            record.fields.push_back(std::move(*field));
        } while (scan.take(','));
        if (!scan.take(')')) return std::nullopt;
    }
    if (!scan.at_end()) return std::nullopt;
    return record;
}

void append_text(std::string& out, const std::string& text) {
    out += '"';
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    out += '"';
}

}  // namespace

// Splits on '\n' and skips lines holding only blanks; the first malformed line ends the loop, so
// well-formed lines after it are dropped too.
std::vector<TextRecord> parse_records(std::string_view text) {
    std::vector<TextRecord> records;
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
        auto record = parse_record(line);
        if (!record) break;
        records.push_back(std::move(*record));
    }
    return records;
}

// Writes each record in the form parse_record reads, one per line, each ending in a newline, with
// no blanks between fields.
std::string format_records(const std::vector<TextRecord>& records) {
    std::string out;
    for (const TextRecord& record : records) {
        out += record.name;
        out += '(';
        for (std::size_t i = 0; i < record.fields.size(); ++i) {
            if (i > 0) out += ',';
            if (const auto* number = std::get_if<std::int64_t>(&record.fields[i])) {
                out += std::to_string(*number);
            } else {
                append_text(out, std::get<std::string>(record.fields[i]));
            }
        }
        out += ")\n";
    }
    return out;
}

std::vector<TextRecord> load_record_file(std::string_view path) { return parse_records(files::read_file(path)); }

void save_record_file(std::string_view path, const std::vector<TextRecord>& records) {
    files::write_file(path, format_records(records));
}

}  // namespace orby
