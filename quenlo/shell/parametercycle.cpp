#include "shell/parametercycle.h"

#include <array>
#include <cstring>
#include <unordered_map>

namespace {

const char* const kFunctionNames[] = {"sin",  "cos",  "tan", "asin",  "acos", "atan",  "sinh", "cosh",
                                      "tanh", "ceil", "abs", "floor", "log",  "log10", "sqrt"};

class NameGraph {
public:
    explicit NameGraph(const std::vector<SubstitutedParameter>& parameters)
    {
        for (unsigned c = 0; c < 256; ++c)
            m_nameChar[c] = c >= 0x80 || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                            (c >= '0' && c <= '9') || c == '_';
        std::unordered_map<std::string, int> index;
        for (const SubstitutedParameter& p : parameters) {
            if (p.name.empty())
                continue;
            for (const char c : p.name)
                m_nameChar[static_cast<unsigned char>(c)] = true;
            // A value is put in between parentheses, which must end the names beside them.
            if (p.name.find_first_of("()") != std::string::npos)
                m_parenthesisInName = true;
            const auto [at, added] = index.emplace(p.name, static_cast<int>(m_names.size()));
            if (added) {
                m_names.push_back(&p.name);
                m_values.push_back(&p.value);
                m_sure.push_back(true);
            } else if (*m_values[static_cast<std::size_t>(at->second)] != p.value) {
                // Which of its values a pass puts in depends on where the others stand.
                m_sure[static_cast<std::size_t>(at->second)] = false;
            }
        }
        for (std::size_t i = 0; i < m_names.size(); ++i)
            if (m_sure[i])
                m_sure[i] = StaysWhole(*m_names[i]);
    }

    std::size_t Size() const { return m_names.size(); }
    bool HasParenthesisInName() const { return m_parenthesisInName; }
    // A name whose whole occurrences only its own replacement takes away.
    bool IsSure(std::size_t i) const { return m_sure[i]; }
    const std::string& ValueOf(std::size_t i) const { return *m_values[i]; }

    // The names that stand whole somewhere in `text`.
    std::vector<std::size_t> WholeIn(const std::string& text) const
    {
        std::vector<std::size_t> found;
        for (std::size_t i = 0; i < m_names.size(); ++i) {
            const std::string& name = *m_names[i];
            for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
                if (IsWholeAt(text, at, name.size())) {
                    found.push_back(i);
                    break;
                }
            }
        }
        return found;
    }

private:
    bool IsWholeAt(const std::string& text, std::size_t at, std::size_t length) const
    {
        const std::size_t end = at + length;
        return (at == 0 || !m_nameChar[static_cast<unsigned char>(text[at - 1])]) &&
               (end == text.size() || !m_nameChar[static_cast<unsigned char>(text[end])]);
    }

    bool StaysWhole(const std::string& name) const
    {
        // Another name inside it takes part of it away when its turn comes first.
        for (const std::string* other : m_names)
            if (*other != name && name.find(*other) != std::string::npos)
                return false;
        // A function's name inside it is removed before the test for a finished text.
        for (const char* function : kFunctionNames)
            if (name.find(function) != std::string::npos)
                return false;
        // It must hold something a finished text cannot.
        for (const char c : name)
            if (!((c >= '0' && c <= '9') || std::strchr(".*/+-()^%", c) != nullptr))
                return true;
        return false;
    }

    std::array<bool, 256> m_nameChar{};
    std::vector<const std::string*> m_names;
    std::vector<const std::string*> m_values;
    std::vector<bool> m_sure;
    bool m_parenthesisInName = false;
};

} // namespace

bool SubstitutionNeverEnds(const std::vector<SubstitutedParameter>& parameters, const std::string& text)
{
    const NameGraph graph(parameters);
    if (graph.HasParenthesisInName())
        return false;
    // Depth first through the names that stand whole, over sure names only, looking for one
    // met again while it is still being followed.
    enum : unsigned char { kNew, kOpen, kDone };
    std::vector<unsigned char> state(graph.Size(), kNew);
    struct Step {
        std::size_t name;
        std::vector<std::size_t> next;
        std::size_t taken = 0;
    };
    for (const std::size_t root : graph.WholeIn(text)) {
        if (state[root] != kNew || !graph.IsSure(root))
            continue;
        std::vector<Step> path;
        state[root] = kOpen;
        path.push_back({root, graph.WholeIn(graph.ValueOf(root))});
        while (!path.empty()) {
            Step& step = path.back();
            if (step.taken == step.next.size()) {
                state[step.name] = kDone;
                path.pop_back();
                continue;
            }
            const std::size_t next = step.next[step.taken++];
            if (!graph.IsSure(next) || state[next] == kDone)
                continue;
            if (state[next] == kOpen)
                return true;
            state[next] = kOpen;
            path.push_back({next, graph.WholeIn(graph.ValueOf(next))});
        }
    }
    return false;
}
