/*
 * Turns an HTML page into the name and value pairs its forms would submit, and those pairs into a
 * request body. form_fields scans the page text twice, for inputs and then for lists, so the pairs
 * come grouped by kind, not in page order. set_field then edits the pairs and url_encoded joins
 * them. Values are unescaped on reading, since the pairs hold plain text that url_encoded escapes
 * in its own way.
 */
#include "web_form.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace printer_app_test {

namespace {

// The tags named `name` ("<input ...>"), in order. Plain scanning: PAPPL writes its tags on one
// line with double-quoted attributes.
std::vector<std::string> tags(const std::string& html, const std::string& name) {
    std::vector<std::string> found;
    // The trailing space keeps longer tag names from matching; a tag without attributes is not
    // found either.
    const std::string open = "<" + name + " ";
    for (std::size_t at = html.find(open); at != std::string::npos; at = html.find(open, at + 1)) {
        std::size_t end = html.find('>', at);
        if (end == std::string::npos) break;
        found.push_back(html.substr(at, end - at + 1));
    }
    return found;
}

std::string attribute(const std::string& tag, const std::string& name) {
    // The leading space keeps value from matching inside a longer name such as data-value.
    const std::string key = " " + name + "=\"";
    std::size_t at = tag.find(key);
    if (at == std::string::npos) return {};
    at += key.size();
    return tag.substr(at, tag.find('"', at) - at);
}

// A flag counts only as a bare word, with a space before it and a space or the closing bracket
// after it, so value="checked" does not pass for checked.
bool has_flag(const std::string& tag, const std::string& flag) {
    return tag.find(" " + flag + ">") != std::string::npos || tag.find(" " + flag + " ") != std::string::npos;
}

std::string html_unescaped(std::string text) {
    // The ampersand comes last: &amp;lt; must end as the text &lt;, and decoding the ampersand
    // first would turn it into a bracket.
    const std::pair<std::string, std::string> entities[] = {{"&quot;", "\""}, {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}};
    for (const auto& [entity, plain] : entities)
        for (std::size_t at; (at = text.find(entity)) != std::string::npos;) text.replace(at, entity.size(), plain);
    return text;
}

// Each <select>'s name and the value of its selected option, else of its first.
void add_selects(const std::string& html, Form_Fields& fields) {
    for (std::size_t at = html.find("<select "); at != std::string::npos; at = html.find("<select ", at + 1)) {
        const std::size_t end = html.find("</select>", at);
        const std::string block = html.substr(at, end == std::string::npos ? std::string::npos : end - at);
        const std::vector<std::string> options = tags(block, "option");
        if (options.empty()) continue;
        std::string value = attribute(options.front(), "value");
        for (const std::string& option : options)
            if (has_flag(option, "selected")) value = attribute(option, "value");
        // An option was found, so the block has a closing bracket and its own select tag is in the
        // list: front() is valid.
        fields.emplace_back(attribute(tags(block, "select").front(), "name"), html_unescaped(value));
    }
}

}  // namespace

Form_Fields form_fields(const std::string& html) {
    Form_Fields fields;
    for (const std::string& tag : tags(html, "input")) {
        const std::string name = attribute(tag, "name"), type = attribute(tag, "type");
        if (name.empty() || type == "submit") continue;
        if ((type == "checkbox" || type == "radio") && !has_flag(tag, "checked")) continue;
        std::string value = html_unescaped(attribute(tag, "value"));
        // A ticked box without a value is sent as "on", as browsers do.
        if (type == "checkbox" && value.empty()) value = "on";
        fields.emplace_back(name, value);
    }
    add_selects(html, fields);
    return fields;
}

void set_field(Form_Fields& fields, const std::string& name, const std::string& value) {
    // Every field of that name goes and the new one is appended, so its place in the text may
    // change.
    std::erase_if(fields, [&](const auto& field) { return field.first == name; });
    if (!value.empty()) fields.emplace_back(name, value);
}

std::string url_encoded(const Form_Fields& fields) {
    std::string text;
    auto encode = [&](const std::string& part) {
        // unsigned char keeps bytes above 127 positive, as isalnum requires, and two hex digits
        // wide. The name "a b" with the value "1&2" becomes a%20b=1%262.
        for (unsigned char c : part) {
            if (std::isalnum(c) || c == '-' || c == '_' || c == '.') {
                text += static_cast<char>(c);
            } else {
                char hex[4];
                std::snprintf(hex, sizeof hex, "%%%02X", c);
                text += hex;
            }
        }
    };
    for (const auto& [name, value] : fields) {
        if (!text.empty()) text += '&';
        encode(name);
        text += '=';
        encode(value);
    }
    return text;
}

}  // namespace printer_app_test
