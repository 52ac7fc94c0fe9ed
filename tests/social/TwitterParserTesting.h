// A delegate of the Twitter parsers that writes each call as one line, and a compact text of a value
// (strings quoted, dates as "@seconds", dictionaries in insertion order) to compare objects by.
#pragma once

#include <string>
#include <vector>

#include "platform/foundation/Strings.h"
#include "platform/foundation/Value.h"
#include "social/QJTwitterParserDelegate.h"

namespace test {

// Builds a compact, comparable text of a value, e.g. a dictionary {a: 1, b: "x"} prints as
// {a:1,b:"x"}: keys are bare, strings quoted, and arrays and dictionaries are walked recursively.
inline std::string show(const platform::Value& v) {
    using T = platform::Value::Type;
    switch (v.type()) {
    case T::Null:
        return "null";
    case T::Boolean:
        return v.boolValue() ? "true" : "false";
    case T::Integer:
        return std::to_string(v.integerValue());
    case T::String:
        return "\"" + v.asString() + "\"";
    case T::Date:
        // Dates print as "@" and their seconds, rounded to whole numbers by %.0f.
        return platform::format("@%.0f", v.dateValue());
    case T::Array: {
        std::string out = "[";
        for (std::size_t i = 0; i < v.size(); ++i)
            out += (i ? "," : "") + show(v.at(i));
        return out + "]";
    }
    case T::Dictionary: {
        std::string out = "{";
        bool first = true;
        for (const auto& [key, value] : v.asDictionary()) {
            out += (first ? "" : ",") + key + ":" + show(value);
            first = false;
        }
        return out + "}";
    }
    // Any other type prints as "?".
    default:
        return "?";
    }
}

// Appends each parser delegate call as one line: its kind, identifier, response type and the shown
// value.
struct ParserRecorder : platform::Object, QJTwitterParserDelegate {
    void parsedObject(const platform::Value& object, const std::string& identifier,
                      int responseType) override {
        calls.push_back("object " + identifier + " " + std::to_string(responseType) + " " + show(object));
    }
    void parsingSucceededForRequest(const std::string& identifier, int responseType,
                                    const platform::Value& objects) override {
        calls.push_back("succeeded " + identifier + " " + std::to_string(responseType) + " " + show(objects));
        // Keeps the objects of the last successful parse, so a test can examine them beyond their
        // text.
        parsed = objects;
    }
    void parsingFailedForRequest(const std::string& identifier, int responseType,
                                 platform::Error* error) override {
        // Prints the error's domain and code, and only whether userInfo has a non-empty
        // errorMessage, not the message itself.
        calls.push_back("failed " + identifier + " " + std::to_string(responseType) + " " + error->domain() +
                        " " + std::to_string(error->code()) + " " +
                        (error->userInfo()["errorMessage"].asString().empty() ? "no message" : "message"));
    }
    std::vector<std::string> calls;
    platform::Value parsed;
};

} // namespace test
