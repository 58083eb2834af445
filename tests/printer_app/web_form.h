#pragma once
// What a browser sends for an HTML form as PAPPL's pages write them: hidden fields, checked
// boxes and radio buttons, the selected option of each list, the values of text and number
// fields; and the form as application/x-www-form-urlencoded text.

#include <string>
#include <utility>
#include <vector>

namespace printer_app_test {

using Form_Fields = std::vector<std::pair<std::string, std::string>>;

Form_Fields form_fields(const std::string& html);
// Sets a field (adding it when the form has none of that name); an empty value removes it,
// as an unchecked box is left out.
void set_field(Form_Fields& fields, const std::string& name, const std::string& value);
std::string url_encoded(const Form_Fields& fields);

}  // namespace printer_app_test
