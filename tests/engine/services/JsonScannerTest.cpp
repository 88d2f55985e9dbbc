/*
 * Checks JsonScanner against nlohmann's parser, which serves as the reference for both verdict and
 * value. A text goes through the scanner, whose callbacks grow a tree in TreeBuilder, and through
 * nlohmann's own parse; the verdicts must match, and so must the trees when the text is accepted.
 * One test feeds a fixed table of edge cases, the other feeds generated documents and damaged
 * copies of them. No expected results are written down, so a new case needs only its text.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "engine/services/JsonScanner.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Rebuilds the scanned value as an nlohmann tree, to compare with nlohmann's own parse.
class TreeBuilder {
  public:
    Json root;

    bool null() { return Put(nullptr); }
    bool boolean(bool v) { return Put(v); }
    // Signed, unsigned and floating numbers are stored as separate nlohmann kinds, but nlohmann's
    // equality compares them by value, so a signed 7 equals an unsigned 7.
    bool number_integer(int64_t v) { return Put(v); }
    bool number_unsigned(uint64_t v) { return Put(v); }
    // Only the double enters the tree; the text passed with it is ignored.
    bool number_float(double v, std::string_view) { return Put(v); }
    bool string(std::string& v) { return Put(v); }
    bool key(std::string_view k) {
        key_ = std::string(k);
        return true;
    }
    bool start_object() { return Open(Json::object()); }
    bool start_array() { return Open(Json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

  private:
    // Places a finished value where the scan stands: as the root when nothing is open, at the end
    // of an open array, or under the last key of an open object. Assigning by key lets a repeated
    // key overwrite, so {"a":1,"a":2} ends as {"a":2}, as in nlohmann's parse.
    bool Put(Json value) {
        if (stack_.empty()) {
            root = std::move(value);
        } else if (stack_.back()->is_array()) {
            stack_.back()->push_back(std::move(value));
        } else {
            (*stack_.back())[key_] = std::move(value);
        }
        return true;
    }
    // Attaches the empty container to its parent first and then keeps a pointer to it in place, so
    // later values go straight into the tree. The pointers on the stack stay valid because a
    // parent gains no element while its child is open: in [[1],[2]] the pointer to [1] is popped
    // before the push of the second array can move the first.
    bool Open(Json container) {
        Json* slot;
        if (stack_.empty()) {
            root = std::move(container);
            slot = &root;
        } else if (stack_.back()->is_array()) {
            stack_.back()->push_back(std::move(container));
            slot = &stack_.back()->back();
        } else {
            // The key is used up here, before any member of the new object is read, so nested keys
            // may overwrite key_ freely.
            slot = &((*stack_.back())[key_] = std::move(container));
        }
        stack_.push_back(slot);
        return true;
    }
    bool Close() {
        stack_.pop_back();
        return true;
    }
    std::vector<Json*> stack_;
    std::string key_;
};

// Scans `text` and checks that it is accepted exactly when nlohmann accepts it, with the
// same value.
void ExpectSameAsNlohmann(const std::string& text) {
    TreeBuilder builder;
    JsonScanner<TreeBuilder> scanner(text, builder);
    Status ours = scanner.Scan();
    // With exceptions off, nlohmann returns a discarded value for bad input instead of throwing.
    Json theirs = Json::parse(text, nullptr, false);
    bool theyAccept = !theirs.is_discarded();
    // A fatal failure returns only from this function, not from the test that called it.
    ASSERT_EQ(ours.Ok(), theyAccept) << "input: " << ::testing::PrintToString(text)
                                     << "\nours: " << (ours ? "accepted" : ours.Error());
    // After a rejection the builder may hold half a tree, so the values are compared only for
    // accepted text.
    if (theyAccept) {
        EXPECT_EQ(builder.root, theirs) << ::testing::PrintToString(text);
    }
}

TEST(JsonScanner, AgreesWithNlohmannOnTrickyInputs) {
    // Doubled backslashes reach the parsers as JSON escapes, while single ones such as \xff put
    // the raw byte in the text. Several cases sit on a limit: 18446744073709551615 is the largest
    // uint64_t and the next case is one more, which nlohmann reads as a double. 1e-400 underflows
    // to zero and is accepted, but 1e400 overflows and is rejected.
    const std::string cases[] = {
        "0",
        "-0",
        "1",
        "-1",
        "01",
        "1.",
        ".5",
        "1.5e",
        "1e5",
        "1E+5",
        "1e-5",
        "-",
        "+1",
        "18446744073709551615",
        "18446744073709551616",
        "-9223372036854775808",
        "-9223372036854775809",
        "1e308",
        "1e-400",
        "123456789012345678901234567890",
        "0.1",
        "2.2250738585072014e-308",
        "true",
        "false",
        "null",
        "tru",
        "nul",
        "True",
        "\"\"",
        "\"a\\u0000b\"",
        "\"\\ud83d\\ude00\"",
        "\"\\ud83d\"",
        "\"\\ude00\"",
        "\"\\ud83d\\u0041\"",
        "\"\\u00e9\\u20ac\"",
        "\"\\x\"",
        "\"\\u12g4\"",
        "\"tab\there\"",
        "\"\xc3\xa9\"",
        "\"\xff\"",
        "\"\xc0\x80\"",
        "\"\xed\xa0\x80\"",
        "\"\xf4\x90\x80\x80\"",
        "\"\xe2\x82\"",
        "[]",
        "{}",
        "[1,]",
        "[,1]",
        "{\"a\":1,}",
        "{\"a\"}",
        "{\"a\":}",
        "{1:2}",
        "[1 2]",
        "{\"a\":1 \"b\":2}",
        " \t\r\n[ 1 , 2 ] \n",
        "[1]x",
        "[1]]",
        "",
        "   ",
        "{\"a\":{\"b\":[null,true,{\"c\":\"d\"}]}}",
        "{\"a\":1,\"a\":2}",
        "\"\\/\"",
        "[" + std::string(200, '[') + std::string(200, ']') + "]",
        "/* c */ 1",
        "NaN",
        "Infinity",
        "[1e400]",
        "-1e400",
        "\"unterminated",
        "[\"a\",\"b\"",
        "\x01",
    };
    for (const std::string& text : cases)
        ExpectSameAsNlohmann(text);
}

// Random documents, written with random white space and then damaged at random, must get
// the same verdict and value from both parsers.
class RandomJson {
  public:
    explicit RandomJson(uint32_t seed) : rng_(seed) {}

    std::string Document() {
        std::string out;
        Value(out, 0);
        return out;
    }

    // Erases, inserts or replaces one byte of its own copy. The result may still be valid, for
    // instance when a byte is replaced by itself, so callers must not assume a rejection.
    std::string Damage(std::string text) {
        if (text.empty())
            return text;
        size_t at = Pick(text.size());
        static const std::string kBytes = "{}[],:\"\\ -+.eE0123456789tfnulx\xff\xc3\x80\n";
        switch (Pick(3)) {
            case 0:
                text.erase(at, 1);
                break;
            case 1:
                text.insert(at, 1, kBytes[Pick(kBytes.size())]);
                break;
            default:
                text[at] = kBytes[Pick(kBytes.size())];
                break;
        }
        return text;
    }

  private:
    // Returns 0 to n - 1, both included. n must be at least 1, since 0 - 1 wraps to the largest
    // size_t; this is why Damage returns early on empty text.
    size_t Pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }

    void Space(std::string& out) {
        static const char* kSpaces[] = {"", "", "", " ", "\n", "\t", "\r\n  "};
        out += kSpaces[Pick(7)];
    }

    void Text(std::string& out) {
        static const char* kPieces[] = {
            "a",   "Z",    "key",  "é",       "世界",           "😀",
            "\\n", "\\\"", "\\\\", "\\u00e9", "\\ud83d\\ude00", "\\u0000",
            "/",   "\\/",  " ",    "\\t"};
        out += '"';
        for (size_t i = Pick(5); i > 0; --i)
            out += kPieces[Pick(16)];
        out += '"';
    }

    void Number(std::string& out) {
        static const char* kNumbers[] = {"0",
                                         "-0",
                                         "7",
                                         "-42",
                                         "1234567890123",
                                         "3.25",
                                         "-0.001",
                                         "1e10",
                                         "2.5E-3",
                                         "9223372036854775807",
                                         "-9223372036854775808",
                                         "18446744073709551615",
                                         "1e300",
                                         "0.1",
                                         "123456789012345678901"};
        out += kNumbers[Pick(15)];
    }

    void Value(std::string& out, int depth) {
        // Kinds 5 and 6 are the containers. Beyond depth 4 only 0 to 4 can be drawn, all of them
        // scalars, so the recursion ends at depth 5.
        size_t kind = depth > 4 ? Pick(5) : Pick(7);
        Space(out);
        switch (kind) {
            case 0:
                out += "null";
                break;
            case 1:
                out += Pick(2) ? "true" : "false";
                break;
            case 2:
            case 3:
                Number(out);
                break;
            case 4:
                Text(out);
                break;
            case 5: {
                out += '[';
                // n is drawn once, before the loop; a Pick in the condition would draw a new limit
                // on each pass.
                for (size_t i = 0, n = Pick(4); i < n; ++i) {
                    if (i)
                        out += ',';
                    Value(out, depth + 1);
                }
                Space(out);
                out += ']';
                break;
            }
            default: {
                out += '{';
                for (size_t i = 0, n = Pick(4); i < n; ++i) {
                    if (i)
                        out += ',';
                    Space(out);
                    // Keys are drawn independently, so one object can repeat a key, for instance
                    // two empty ones.
                    Text(out);
                    Space(out);
                    out += ':';
                    Value(out, depth + 1);
                }
                Space(out);
                out += '}';
                break;
            }
        }
        Space(out);
    }

    std::mt19937 rng_;
};

TEST(JsonScanner, AgreesWithNlohmannOnRandomAndDamagedDocuments) {
    // The fixed seed repeats the same documents on each run with a given standard library, so a
    // failure can be reproduced.
    RandomJson random(20240704);
    for (int i = 0; i < 3000; ++i) {
        std::string doc = random.Document();
        ExpectSameAsNlohmann(doc);
        for (int k = 0; k < 3; ++k)
            ExpectSameAsNlohmann(random.Damage(doc));
        // Stops after the first document with a verdict mismatch instead of repeating similar
        // failures thousands of times.
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

}  // namespace
}  // namespace engine
