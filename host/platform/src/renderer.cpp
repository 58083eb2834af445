/*
 * Stores renderer options, one per name, and fills a renderer's action slots with the standard
 * routines. Construction installs them all: each action number, known only at run time, is turned
 * into a template argument, which selects an entry routine of the matching signature.
 */
#include "host/renderer.h"

// A known name is overwritten in place, so pointers handed out earlier stay valid and show the new
// values.
HT_Option* HT_Option_Table::add(const HT_Option& option) {
    for (auto& stored : m_options)
        if (stored->name() == option.name()) {
            *stored = option;
            return stored.get();
        }
    std::unique_ptr<HT_Option> copy(new HT_Option(option));
    if (!copy) return nullptr;  // the host is out of memory: nothing is stored
    m_options.push_back(std::move(copy));
    return m_options.back().get();
}

HT_Option* HT_Option_Table::find(std::u16string_view name) const {
    for (auto& stored : m_options)
        if (stored->name() == name) return stored.get();
    return nullptr;
}

HT_Renderer_Data::HT_Renderer_Data() { set_standard_actions(true); }
HT_Renderer_Data::~HT_Renderer_Data() = default;

namespace {

// Entry routines that run the standard routine of their action.
template <int N, class R>
struct Standard_Entry;
// Matching on the routine's type recovers its argument list, so one template fits every signature
// of this shape.
template <int N, class... A>
struct Standard_Entry<N, void (*)(void*, HT_Renderer_Data&, const HT_Rendition&, A...)> {
    static void run(void*, HT_Renderer_Data& renderer, const HT_Rendition& rendition, A... args) {
        HT_Standard_Action<N>::call(renderer, rendition, args...);
    }
};

template <int N>
void install_standard(HT_Renderer_Data& renderer) {
    renderer.install_action<N>(nullptr, &Standard_Entry<N, typename HT_Action_Traits<N>::routine>::run);
}

}  // namespace

void HT_Renderer_Data::install_standard_action(int number) {
    // A number without a CASE has its slot emptied, so a new standard routine needs its line here.
    switch (number) {
#define CASE(N) \
    case N: install_standard<N>(*this); break
        CASE(13); CASE(38); CASE(73); CASE(75); CASE(83); CASE(87); CASE(89);
        CASE(91); CASE(96); CASE(97); CASE(100); CASE(101); CASE(105);
#undef CASE
        default: action(number) = HT_Action_Entry{};  // no standard routine: nothing to call
    }
}

void HT_Renderer_Data::set_standard_actions(bool on) {
    for (int n = 0; n < HT_ACTION_COUNT; ++n) {
        if (on) install_standard_action(n);
        else m_actions[static_cast<std::size_t>(n)] = HT_Action_Entry{};
    }
}
