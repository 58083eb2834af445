#pragma once
// IPP keywords made from the model data's names and labels: ASCII letters in lower case and
// digits kept, every run of anything else one hyphen, none at either end ("Roll_Standard1" is
// "roll-standard1", "長尺折り 140mm" leaves "140mm").

#include <string>
#include <string_view>

namespace trv8::printer_app {

std::string keyword_text(std::u16string_view text);

}  // namespace trv8::printer_app
