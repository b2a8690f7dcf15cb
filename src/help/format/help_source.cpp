// Reading the help sources: topics, text, examples, and every fault with its line.
#include "help/format/help_source.h"

#include "platform/base/cp437.h"

#include <charconv>

namespace orby {
namespace {

// One trailing CR is dropped from each line. A final LF does not add an empty line, and empty text
// gives no lines: "a\r\n\nb\n" gives "a", "", "b".
std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// The text without its leading and trailing blank lines, ending in one line feed.
std::string trim_blank_lines(const std::string& text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n'; };
    std::size_t begin = 0;
    std::size_t last_break = std::string::npos;
    // The scan remembers the last line feed inside the leading blank run, so the first text line
    // keeps its indentation. "\n\n  x  \n\n" restarts at index 2 and gives "  x\n"; all-blank text
    // gives "".
    while (begin < text.size() && blank(text[begin])) {
        if (text[begin] == '\n') last_break = begin;
        ++begin;
    }
    if (begin == text.size()) return "";
    begin = last_break == std::string::npos ? 0 : last_break + 1;
    std::size_t end = text.size();
    while (end > begin && blank(text[end - 1])) --end;
    return text.substr(begin, end - begin) + "\n";
}

std::string_view directive_word(std::string_view line) {
    // With no space the whole line is the word, since substr with npos takes the rest.
    const std::size_t end = line.find(' ');
    return line.substr(0, end);
}

// Only spaces are trimmed here. A line without a space has no argument.
std::string_view argument_of(std::string_view line) {
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos) return {};
    std::string_view rest = line.substr(space + 1);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    while (!rest.empty() && rest.back() == ' ') rest.remove_suffix(1);
    return rest;
}

// Errors are collected with file and line rather than thrown, so one pass reports every fault.
// topics selects a topic source (with @topic and @file) or a plain text source.
class Reader {
public:
    Reader(std::string file, bool topics) : file_(std::move(file)), topics_(topics) {}

    HelpSource read(std::string_view utf8) {
        const auto lines = split_lines(utf8);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // Line numbers are 1-based and are used by every fail call made while this line is
            // handled.
            line_number_ = static_cast<int>(i) + 1;
            line(lines[i]);
        }
        // An example still open at the end is reported at its @example line and dropped.
        if (example_) fail(example_->line, "@example without @end");
        finish_topic();
        // A text source has no topics; all of its text, trimmed, becomes the source text.
        if (!topics_) source_.text = trim_blank_lines(text_);
        return std::move(source_);
    }

private:
    void fail(int line, std::string message) { source_.errors.push_back({file_, line, std::move(message)}); }

    void line(std::string_view raw) {
        // "@@" escapes a text line that starts with "@": only the first @ is dropped.
        if (raw.starts_with("@@")) return text_line(raw.substr(1));
        if (!raw.starts_with("@")) return text_line(raw);
        const std::string_view word = directive_word(raw);
        const std::string_view argument = argument_of(raw);
        if (word == "@#") return;
        // In a text source @topic and @file are not handled here and fall through to the
        // unknown-directive error.
        if (word == "@topic" && topics_) return topic(argument);
        if (word == "@file" && topics_) return file(argument);
        if (word == "@example") return example(argument);
        if (word == "@end") {
            if (!example_) return fail(line_number_, "@end without @example");
            source_.examples.push_back(std::move(*example_));
            example_.reset();
            return;
        }
        fail(line_number_, "unknown directive " + std::string(word) + " (write @@ for a line that starts with @)");
    }

    void text_line(std::string_view utf8) {
        // A line that cannot be converted to code page 437 is reported and contributes no text.
        const auto text = cp437::from_utf8(utf8);
        if (!text) return fail(line_number_, "a character that code page 437 cannot hold, or bad UTF-8");
        // Blank lines before the first topic are allowed; any other text there is an error and is
        // discarded.
        if (topics_ && !topic_) {
            if (text->find_first_not_of(" \t") != std::string::npos) fail(line_number_, "text before the first @topic");
            return;
        }
        if (file_named_) {
            if (text->find_first_not_of(" \t") != std::string::npos)
                fail(line_number_, "a topic given by @file holds no text of its own");
            return;
        }
        // Lines inside an example go both into the example and into the topic's own text.
        text_ += *text + "\n";
        if (example_) example_->text += *text + "\n";
    }

    void topic(std::string_view argument) {
        // A new @topic ends an unclosed example by reporting and discarding it.
        if (example_) {
            fail(example_->line, "@example without @end");
            example_.reset();
        }
        finish_topic();
        const auto name = cp437::from_utf8(argument);
        // On a bad name no topic is opened, because finish_topic has already cleared the previous
        // one. Text that follows is then reported as text before the first @topic.
        if (argument.empty() || !name) return fail(line_number_, "@topic needs a name in code page 437");
        // An overlong name is reported, but the topic is still kept.
        if (name->size() > static_cast<std::size_t>(help_topic_key_length))
            fail(line_number_, "a topic name is at most " + std::to_string(help_topic_key_length) + " characters");
        topic_ = HelpTopic{*name, {}, file_, line_number_};
    }

    void file(std::string_view argument) {
        if (!topic_) return fail(line_number_, "@file outside a topic");
        // @file is refused if it has no argument, repeats, or follows text already given. The file
        // name is kept as written, without conversion to code page 437.
        if (argument.empty() || file_named_ || trim_blank_lines(text_) != "")
            return fail(line_number_, "@file names one file and is the topic's only content");
        topic_->entry = HelpEntry{HelpEntry::Kind::help_file, std::string(argument)};
        file_named_ = true;
    }

    void example(std::string_view argument) {
        // Opening an example while one is open reports the old one as unclosed and replaces it.
        if (example_) fail(example_->line, "@example without @end");
        HelpExample example{HelpExampleKind::products, std::nullopt, "", file_, line_number_};
        const std::string_view kind = directive_word(argument);
        if (kind == "products") example.kind = HelpExampleKind::products;
        else if (kind == "tax") example.kind = HelpExampleKind::tax;
        else if (kind == "shipping") example.kind = HelpExampleKind::shipping;
        else fail(line_number_, "@example products, tax or shipping");
        // For "tax fails 1304", rest is "fails 1304" and the digits are "1304", so fails_with is
        // 1304. "fails 1304 x" is refused because from_chars stops at the space before the end.
        const std::string_view rest = argument_of(argument);
        if (!rest.empty()) {
            int number = 0;
            const std::string_view digits = argument_of(rest);
            const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
            if (directive_word(rest) != "fails" || error != std::errc() || end != digits.data() + digits.size())
                fail(line_number_, "@example KIND fails NNNN");
            else example.fails_with = number;
        }
        example_ = std::move(example);
    }

    void finish_topic() {
        if (!topic_) return;
        if (!file_named_) {
            // A topic without @file gets its trimmed text. An empty text is reported but the topic
            // is still stored.
            topic_->entry = HelpEntry{HelpEntry::Kind::help_str, trim_blank_lines(text_)};
            if (topic_->entry.value.empty()) fail(topic_->line, "topic " + topic_->name + " has no text");
        }
        source_.topics.push_back(std::move(*topic_));
        topic_.reset();
        // The per-topic text and the @file flag are reset so nothing carries into the next topic.
        text_.clear();
        file_named_ = false;
    }

    std::string file_;
    bool topics_;
    int line_number_ = 0;
    HelpSource source_;
    std::optional<HelpTopic> topic_;
    std::optional<HelpExample> example_;
    std::string text_;
    bool file_named_ = false;
};

}  // namespace

HelpSource parse_topic_source(std::string_view utf8, const std::string& file) { return Reader(file, true).read(utf8); }

HelpSource parse_text_source(std::string_view utf8, const std::string& file) { return Reader(file, false).read(utf8); }

}  // namespace orby
