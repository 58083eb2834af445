#include "web_form.h"

#include <algorithm>
#include <regex>

namespace printer_app_test {

namespace {

std::string attribute(const std::string& tag, const std::string& name) {
    std::smatch match;
    if (std::regex_search(tag, match, std::regex("\\b" + name + "=\"([^\"]*)\""))) return match[1];
    return {};
}

bool has_flag(const std::string& tag, const std::string& flag) {
    return std::regex_search(tag, std::regex("\\s" + flag + "[\\s>]"));
}

std::string html_unescaped(std::string text) {
    const std::pair<const char*, const char*> entities[] = {{"&quot;", "\""}, {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}};
    for (const auto& [entity, plain] : entities)
        for (std::size_t at; (at = text.find(entity)) != std::string::npos;) text.replace(at, std::string(entity).size(), plain);
    return text;
}

}  // namespace

Form_Fields form_fields(const std::string& html) {
    Form_Fields fields;
    const std::regex input("<input[^>]*>");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), input); it != std::sregex_iterator(); ++it) {
        const std::string tag = it->str(), name = attribute(tag, "name"), type = attribute(tag, "type");
        if (name.empty() || type == "submit") continue;
        if ((type == "checkbox" || type == "radio") && !has_flag(tag, "checked")) continue;
        std::string value = html_unescaped(attribute(tag, "value"));
        if (type == "checkbox" && value.empty()) value = "on";
        fields.emplace_back(name, value);
    }
    const std::regex select("<select name=\"([^\"]*)\">([\\s\\S]*?)</select>");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), select); it != std::sregex_iterator(); ++it) {
        const std::string options = (*it)[2];
        std::smatch chosen;
        if (std::regex_search(options, chosen, std::regex("<option value=\"([^\"]*)\" selected>")) ||
            std::regex_search(options, chosen, std::regex("<option value=\"([^\"]*)\"")))
            fields.emplace_back((*it)[1], html_unescaped(chosen[1]));
    }
    return fields;
}

void set_field(Form_Fields& fields, const std::string& name, const std::string& value) {
    std::erase_if(fields, [&](const auto& field) { return field.first == name; });
    if (!value.empty()) fields.emplace_back(name, value);
}

std::string url_encoded(const Form_Fields& fields) {
    std::string text;
    for (const auto& [name, value] : fields) {
        if (!text.empty()) text += '&';
        for (const std::string* part : {&name, &value}) {
            for (unsigned char c : *part) {
                if (std::isalnum(c) || c == '-' || c == '_' || c == '.') text += static_cast<char>(c);
                else {
                    char hex[4];
                    std::snprintf(hex, sizeof hex, "%%%02X", c);
                    text += hex;
                }
            }
            if (part == &name) text += '=';
        }
    }
    return text;
}

}  // namespace printer_app_test
