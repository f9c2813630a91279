/*
 * Turns the text of an EXPRESS schema into tables that answer which attribute a name means for an
 * entity and which entities descend from which. Load keeps parsed schemas by path and calls Parse,
 * which reads tokens into Raw records that still refer to each other by name. Resolve then
 * replaces the names with indexes, flattens inheritance and builds a sorted slot table for each
 * entity. Names are held in capitals, and the Find methods capitalise their argument, so searches
 * ignore case. The numbers they return are what Lookup and IsKindOf take.
 */
#include "ifcengine/expressschema.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <sstream>

namespace {

std::string Upper(std::string_view s)
{
    std::string out(s);
    // The cast to unsigned char matters: toupper is undefined for negative values, which bytes
    // above 127 have where char is signed.
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Tokens of EXPRESS text: identifiers (kept in capitals), strings, numbers and single characters.
// Remarks, both "(* ... *)" (which may nest) and "-- to the end of the line", are skipped.
class CExpressTokens {
public:
    // Only a view is kept, so the text must outlive the tokenizer.
    explicit CExpressTokens(std::string_view text) : m_text(text) {}

    enum Kind { End, Ident, Other };
    struct Token {
        Kind kind = End;
        std::string text; // capitals for identifiers, the character for others
    };

    // Past the end it returns End however often it is called. Digits outside an identifier come
    // one at a time, so 12 is two Other tokens.
    Token Next()
    {
        SkipSpace();
        Token t;
        if (m_pos >= m_text.size())
            return t;
        const char c = m_text[m_pos];
        if (IsIdentStart(c)) {
            const std::size_t start = m_pos;
            while (m_pos < m_text.size() && IsIdentChar(m_text[m_pos]))
                ++m_pos;
            t.kind = Ident;
            t.text = Upper(m_text.substr(start, m_pos - start));
            return t;
        }
        // The contents are dropped and a lone quote stands for the string, so a ';' or bracket
        // inside it cannot upset ReadStatement. 'it''s' is one token; an unclosed string runs to
        // the end of the text.
        if (c == '\'') { // a string: skipped whole, '' inside it
            ++m_pos;
            while (m_pos < m_text.size()) {
                if (m_text[m_pos] == '\'') {
                    if (m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '\'') {
                        m_pos += 2;
                        continue;
                    }
                    ++m_pos;
                    break;
                }
                ++m_pos;
            }
            t.kind = Other;
            t.text = "'";
            return t;
        }
        ++m_pos;
        t.kind = Other;
        t.text = std::string(1, c);
        return t;
    }

private:
    void SkipSpace()
    {
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos];
            if (std::isspace(static_cast<unsigned char>(c))) {
                ++m_pos;
            } else if (c == '(' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '*') {
                // Counts nested remarks: "(* a (* b *) c *)" goes 1, 2, 1, 0. An unclosed remark
                // swallows the rest of the text.
                int depth = 1;
                m_pos += 2;
                while (m_pos < m_text.size() && depth > 0) {
                    if (m_text.compare(m_pos, 2, "(*") == 0) {
                        ++depth;
                        m_pos += 2;
                    } else if (m_text.compare(m_pos, 2, "*)") == 0) {
                        --depth;
                        m_pos += 2;
                    } else {
                        ++m_pos;
                    }
                }
            } else if (c == '-' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '-') {
                // Stops on the newline itself, which the next turn of the loop skips as space.
                while (m_pos < m_text.size() && m_text[m_pos] != '\n')
                    ++m_pos;
            } else {
                return;
            }
        }
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
};

} // namespace

// One ENTITY as written, before its names are resolved; supertypes and inverse sources may name
// entities that come later or are not declared.
struct CExpressSchema::Raw {
    std::string name;
    std::vector<std::string> supertypes;
    std::vector<std::string> attributes;
    struct RawInverse {
        // For "a : SET OF B FOR c" these are A, B and C.
        std::string name, source, sourceAttr;
    };
    std::vector<RawInverse> inverses;
    bool isAbstract = false;
};

namespace {

using Tokens = std::vector<CExpressTokens::Token>;

// Reads the tokens of one statement up to its ';' outside brackets (the ';' is not kept).
Tokens ReadStatement(CExpressTokens& lex, CExpressTokens::Token first)
{
    Tokens out;
    // A ';' ends the statement only at depth 0. A stray closing bracket leaves the depth at 0, so
    // it cannot hide the next ';'.
    int depth = 0;
    CExpressTokens::Token t = std::move(first);
    while (t.kind != CExpressTokens::End) {
        if (t.kind == CExpressTokens::Other) {
            if (t.text == "(" || t.text == "[")
                ++depth;
            else if ((t.text == ")" || t.text == "]") && depth > 0)
                --depth;
            else if (t.text == ";" && depth == 0)
                break;
        }
        out.push_back(std::move(t));
        // Refills t straight after its contents were moved into the list.
        t = lex.Next();
    }
    return out;
}

bool IsSectionWord(const CExpressTokens::Token& t)
{
    return t.kind == CExpressTokens::Ident &&
           (t.text == "DERIVE" || t.text == "INVERSE" || t.text == "UNIQUE" || t.text == "WHERE");
}

} // namespace

std::shared_ptr<const CExpressSchema> CExpressSchema::Parse(std::string_view text, std::string* error)
{
    CExpressTokens lex(text);
    std::vector<Raw> raw;
    std::string schemaName;
    using T = CExpressTokens;
    T::Token t = lex.Next();
    while (t.kind != T::End) {
        // Only the first schema name is kept. The token after SCHEMA goes back through the loop,
        // so it is still examined if it is not a name.
        if (t.kind == T::Ident && t.text == "SCHEMA" && schemaName.empty()) {
            t = lex.Next();
            if (t.kind == T::Ident)
                schemaName = t.text;
            continue;
        }
        // Everything outside an entity is passed over token by token. END_ENTITY is a single
        // identifier and does not match here.
        if (!(t.kind == T::Ident && t.text == "ENTITY")) {
            t = lex.Next();
            continue;
        }
        t = lex.Next();
        if (t.kind != T::Ident)
            continue;
        Raw e;
        e.name = t.text;
        // Header: ABSTRACT, SUPERTYPE OF (...), SUBTYPE OF (a, b) up to its ';'.
        const Tokens header = ReadStatement(lex, lex.Next());
        for (std::size_t i = 0; i < header.size(); ++i) {
            if (header[i].kind != T::Ident)
                continue;
            if (header[i].text == "ABSTRACT")
                e.isAbstract = true;
            if (header[i].text == "SUBTYPE" && i + 2 < header.size() && header[i + 1].text == "OF" &&
                header[i + 2].text == "(") {
                // Starts on the opening bracket, which brings the depth to 1, and takes only names
                // directly inside it: "SUBTYPE OF (A, B)" gives A and B. The SUPERTYPE lists are
                // ignored, since links are taken from the subtype's side.
                int depth = 0;
                for (std::size_t j = i + 2; j < header.size(); ++j) {
                    if (header[j].text == "(")
                        ++depth;
                    else if (header[j].text == ")" && --depth == 0)
                        break;
                    else if (header[j].kind == T::Ident && depth == 1)
                        e.supertypes.push_back(header[j].text);
                }
            }
        }
        // Body: explicit attributes, then the DERIVE, INVERSE, UNIQUE and WHERE sections.
        std::string section = "EXPLICIT";
        t = lex.Next();
        while (t.kind != T::End) {
            // The ';' after END_ENTITY is left for the outer loop to skip.
            if (t.kind == T::Ident && t.text == "END_ENTITY") {
                t = lex.Next();
                break;
            }
            // Section words count only at the start of a statement. Statements under DERIVE,
            // UNIQUE and WHERE are still read whole, to keep in step with the text, but are not
            // stored.
            if (IsSectionWord(t)) {
                section = t.text;
                t = lex.Next();
                continue;
            }
            const Tokens st = ReadStatement(lex, std::move(t));
            t = lex.Next();
            if (st.empty())
                continue;
            if (section == "EXPLICIT") {
                if (st[0].kind == T::Ident && st[0].text == "SELF")
                    continue; // a redeclared inherited attribute: no new position
                // Names before the ':' are the attributes, so "a, b : REAL" adds A and then B.
                // Their order matters, because it sets their position in the slots.
                for (const auto& tok : st) {
                    if (tok.kind == T::Other && tok.text == ":")
                        break;
                    if (tok.kind == T::Ident)
                        e.attributes.push_back(tok.text);
                }
            } else if (section == "INVERSE") {
                if (st.size() < 3 || st[0].kind != T::Ident || st[1].text != ":")
                    continue;
                // The source entity is the name just before FOR. In "x : SET [0:?] OF Y FOR z" the
                // search passes over the bounds and stores X, Y and Z.
                for (std::size_t i = 2; i + 1 < st.size(); ++i) {
                    if (st[i].kind == T::Ident && st[i].text == "FOR" && st[i + 1].kind == T::Ident &&
                        st[i - 1].kind == T::Ident) {
                        e.inverses.push_back({st[0].text, st[i - 1].text, st[i + 1].text});
                        break;
                    }
                }
            }
        }
        // An entity cut short by the end of the text is kept with what was read.
        raw.push_back(std::move(e));
    }
    if (raw.empty()) {
        if (error)
            *error = "no ENTITY declaration found";
        return nullptr;
    }
    auto schema = std::shared_ptr<CExpressSchema>(new CExpressSchema());
    schema->m_schemaName = schemaName;
    if (!schema->Resolve(raw, error))
        return nullptr;
    return schema;
}

// Gives each distinct name a dense number that is also its index in m_names: the first gets 0, the
// next 1, and a repeated name gets its old number back.
std::uint32_t CExpressSchema::Intern(const std::string& upperName)
{
    auto [it, added] = m_nameIds.emplace(upperName, static_cast<std::uint32_t>(m_nameIds.size()));
    if (added)
        m_names.push_back(upperName);
    return it->second;
}

bool CExpressSchema::Resolve(std::vector<Raw>& raw, std::string* error)
{
    (void)error;
    // An entity's number is its position in the text. A repeated declaration keeps its own entry,
    // though its name leads to the first.
    m_entities.resize(raw.size());
    for (std::uint32_t i = 0; i < raw.size(); ++i) {
        m_entities[i].name = raw[i].name;
        m_entities[i].isAbstract = raw[i].isAbstract;
        m_entityByName.emplace(raw[i].name, i); // the first declaration of a name wins
    }
    for (std::uint32_t i = 0; i < raw.size(); ++i)
        for (const auto& s : raw[i].supertypes) {
            const auto it = m_entityByName.find(s);
            // Supertypes that are not declared, and an entity naming itself, are left out without
            // an error.
            if (it != m_entityByName.end() && it->second != i)
                m_entities[i].supertypes.push_back(it->second);
        }

    // Inherited attributes first, depth first; a supertype cycle is cut where it is found.
    std::vector<int> state(raw.size(), 0); // 0 new, 1 in progress, 2 done
    std::vector<std::uint32_t> stack;
    // Walks the supertypes with its own stack of frames instead of recursion, so a long chain does
    // not use up the call stack. An entity is finished only after its supertypes, whose lists it
    // copies.
    auto build = [&](std::uint32_t root) {
        struct Frame {
            std::uint32_t id;
            std::size_t next;
        };
        std::vector<Frame> frames{{root, 0}};
        state[root] = 1;
        while (!frames.empty()) {
            Frame& f = frames.back();
            Entity& e = m_entities[f.id];
            if (f.next < e.supertypes.size()) {
                const std::uint32_t s = e.supertypes[f.next];
                // For A under B and B under A, starting at A: B finds A in progress and loses its
                // link, while A keeps B. The index is not advanced, because the erase moved the
                // next supertype into this place.
                if (state[s] == 1) { // cycle: drop this link
                    e.supertypes.erase(e.supertypes.begin() + static_cast<std::ptrdiff_t>(f.next));
                    continue;
                }
                // Must come before the push below, which may move the frames and leave f dangling.
                // The loop fetches f afresh on its next turn.
                ++f.next;
                if (state[s] == 0) {
                    state[s] = 1;
                    frames.push_back({s, 0});
                }
                continue;
            }
            // All supertypes are done: inherit, then add our own.
            std::vector<std::uint32_t> attrs;
            std::vector<Inverse> inverses;
            // An attribute reached by two paths keeps its first position. If D is under B and C,
            // and both inherit X from A, X appears once, ahead of what B and C add.
            auto addAttr = [&](std::uint32_t id) {
                if (std::find(attrs.begin(), attrs.end(), id) == attrs.end())
                    attrs.push_back(id);
            };
            // Unlike attributes, a later inverse of the same name replaces the earlier one in its
            // place, so an entity's own declaration overrides the inherited one.
            auto addInverse = [&](const Inverse& inv) {
                for (auto& have : inverses)
                    if (have.nameId == inv.nameId) {
                        have = inv;
                        return;
                    }
                inverses.push_back(inv);
            };
            for (std::uint32_t s : e.supertypes) {
                for (std::uint32_t a : m_entities[s].attributes)
                    addAttr(a);
                for (const auto& inv : m_entities[s].inverses)
                    addInverse(inv);
            }
            for (const auto& a : raw[f.id].attributes)
                addAttr(Intern(a));
            for (const auto& ri : raw[f.id].inverses) {
                // An inverse whose source entity is not declared is dropped before its name is
                // given a number.
                const auto it = m_entityByName.find(ri.source);
                if (it == m_entityByName.end())
                    continue;
                addInverse({Intern(ri.name), it->second, Intern(ri.sourceAttr)});
            }
            e.attributes = std::move(attrs);
            e.inverses = std::move(inverses);
            // Marks the lists as complete, so other subtypes copy them without another walk.
            state[f.id] = 2;
            frames.pop_back();
        }
    };
    for (std::uint32_t i = 0; i < raw.size(); ++i)
        if (state[i] == 0)
            build(i);

    m_slots.resize(m_entities.size());
    for (std::uint32_t i = 0; i < m_entities.size(); ++i) {
        auto& slots = m_slots[i];
        const Entity& e = m_entities[i];
        for (std::uint32_t k = 0; k < e.inverses.size(); ++k)
            slots.push_back({e.inverses[k].nameId, Slot{Slot::InverseAttr, k}});
        for (std::uint32_t k = 0; k < e.attributes.size(); ++k) // explicit wins over inverse
            slots.push_back({e.attributes[k], Slot{Slot::Explicit, k}});
        // Lookup's binary search needs the order by name number, and the sort must be stable to
        // keep each inverse ahead of the explicit attribute with the same name. If name 7 has
        // inverse 0 and explicit 2, the loop below meets them in that order and keeps explicit 2.
        std::stable_sort(slots.begin(), slots.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        // Keep the last entry of each name (the explicit one when both exist).
        std::vector<std::pair<std::uint32_t, Slot>> unique;
        for (const auto& s : slots) {
            if (!unique.empty() && unique.back().first == s.first)
                unique.back() = s;
            else
                unique.push_back(s);
        }
        slots = std::move(unique);
    }
    return true;
}

std::uint32_t CExpressSchema::FindEntity(std::string_view name) const
{
    const auto it = m_entityByName.find(Upper(name));
    return it == m_entityByName.end() ? kNone : it->second;
}

// The number can be found once and then used in Lookup for many entities. A name that is no
// attribute or inverse gives kNone, even if it names an entity.
std::uint32_t CExpressSchema::FindName(std::string_view name) const
{
    char buf[128];
    // Names of up to 127 bytes fit the buffer; from 128 on they go through Upper, so the buffer
    // cannot overrun. Both ways give the same answer.
    if (name.size() >= sizeof buf) {
        const auto it = m_nameIds.find(Upper(name));
        return it == m_nameIds.end() ? kNone : it->second;
    }
    for (std::size_t i = 0; i < name.size(); ++i)
        buf[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
    const auto it = m_nameIds.find(std::string(buf, name.size()));
    return it == m_nameIds.end() ? kNone : it->second;
}

// Accepts kNone straight from FindName. An entity out of range, or a name the entity lacks, gives
// a default Slot. Otherwise the slot's index is a position in the entity's attributes or inverses,
// inherited ones included.
CExpressSchema::Slot CExpressSchema::Lookup(std::uint32_t entity, std::uint32_t nameId) const
{
    if (entity >= m_slots.size() || nameId == kNone)
        return {};
    const auto& slots = m_slots[entity];
    const auto it = std::lower_bound(slots.begin(), slots.end(), nameId,
                                     [](const auto& s, std::uint32_t id) { return s.first < id; });
    if (it == slots.end() || it->first != nameId)
        return {};
    return it->second;
}

// An entity counts as a kind of itself. An ancestor shared by several supertypes may be visited
// more than once, which costs time but does not change the answer.
bool CExpressSchema::IsKindOf(std::uint32_t entity, std::uint32_t ancestor) const
{
    if (entity >= m_entities.size() || ancestor >= m_entities.size())
        return false;
    // Supertype links form no cycle (Resolve cut them), so this walk ends.
    std::vector<std::uint32_t> pending{entity};
    while (!pending.empty()) {
        const std::uint32_t e = pending.back();
        pending.pop_back();
        if (e == ancestor)
            return true;
        for (std::uint32_t s : m_entities[e].supertypes)
            pending.push_back(s);
    }
    return false;
}

std::shared_ptr<const CExpressSchema> CExpressSchema::Load(const std::string& path, std::string* error)
{
    // Parsed schemas are kept for the life of the process (a program uses one or two), and
    // parsed again when the file changes.
    struct Cached {
        std::shared_ptr<const CExpressSchema> schema;
        std::filesystem::file_time_type time;
        std::uintmax_t size = 0;
    };
    static std::mutex mutex;
    static std::map<std::string, Cached> cache;
    // Held through the parse as well, so threads asking for the same file at once parse it once,
    // and requests for other files wait.
    std::lock_guard<std::mutex> lock(mutex);
    std::error_code ec;
    const auto time = std::filesystem::last_write_time(path, ec);
    // The size is asked for only if the time was read, so the one check below covers a failure of
    // either call.
    const auto size = ec ? 0 : std::filesystem::file_size(path, ec);
    if (ec) {
        if (error)
            *error = "cannot open the schema file " + path;
        return nullptr;
    }
    // Both time and size must match. When a changed file replaces the entry, callers holding the
    // old schema keep it alive through their shared pointer.
    if (auto it = cache.find(path); it != cache.end() && it->second.time == time && it->second.size == size)
        return it->second.schema;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error)
            *error = "cannot open the schema file " + path;
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    auto schema = Parse(text.str(), error);
    // A failed parse is not stored, so the error is not remembered and the next call can try the
    // file again.
    if (schema)
        cache[path] = Cached{schema, time, size};
    return schema;
}
