#pragma once
// Damages to the data section of an IFC exchange file, each leaving what it touches without a
// finite reading: a number replaced by one beyond the range of a double (1.E999), by one at the
// edge of it (1.E308), by a text or by a list; a reference cut (to a number no record has),
// pointed at a record of a type no attribute of a building model takes there, or made into a
// ring (to a record that refers, directly or not, back to the record holding it); a list or a
// number nested deep in parentheses, or parentheses opened and never closed; a record written
// twice under its own number, or a relation copied under a new one.
//
// The choices come from a Chooser: a seeded generator in the tests, the fuzzer's bytes in the
// fuzz target, so both make the same damages.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace ifcdamage {

// The files damaged, the same for the tests and the fuzz target (a fuzz input picks one by its
// place in this list): the IFC fixtures and the smaller shared samples, with the number of
// damages the test opens of each.
struct SampleFile {
    const char* name;
    bool shared; // one of the shared samples, else a fixture
    int damages;
};
inline constexpr SampleFile kSampleFiles[] = {
    {"four_products.ifc", false, 30},
    {"model_building.ifc", false, 25},
    {"geom_bodies.ifc", false, 30},
    {"geom_profiles.ifc", false, 30},
    {"mapped_chairs.ifc", false, 20},
    {"BathroomWindow.ifc", true, 40},
    {"revit2011_wall1.ifc", true, 30},
    {"revit2014_multiple_bounded_halfspaces.ifc", true, 15},
    {"acad2010_walls.ifc", true, 25},
    {"TST.ifc", true, 25},
    {"WallStandardCase-01A.ifc", true, 25},
};

// Where the choices come from.
class Chooser {
public:
    virtual ~Chooser() = default;
    // A number from 0 to n - 1 (n > 0).
    virtual std::size_t Pick(std::size_t n) = 0;
};

class SeededChooser : public Chooser {
public:
    explicit SeededChooser(std::uint64_t seed) : m_random(seed) {}
    std::size_t Pick(std::size_t n) override { return std::uniform_int_distribution<std::size_t>(0, n - 1)(m_random); }

private:
    std::mt19937_64 m_random;
};

// Takes its choices from bytes, two at a time; zeros once they are used up.
class ByteChooser : public Chooser {
public:
    ByteChooser(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    std::size_t Pick(std::size_t n) override
    {
        std::size_t v = 0;
        for (int i = 0; i < 2 && m_at < m_size; ++i)
            v = v * 256 + m_data[m_at++];
        return v % n;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

// One value of a record that a damage may change: [begin, end) in the file's text.
struct Token {
    enum Kind { kNumber, kReference, kList } kind;
    std::size_t begin;
    std::size_t end;
    long target = 0; // a reference's number
};

// One instance record "#12=NAME(...);" of the data section: [begin, end) covers it up to and
// with its ';'.
struct Record {
    long id = 0;
    std::string entity; // in capitals
    std::size_t begin = 0;
    std::size_t end = 0;
    std::vector<Token> tokens;
};

// A damaged copy of the text and what was done to it: the text now at [begin, end) stands where
// [begin, end - grown) stood.
struct Damage {
    std::string text;
    std::string what;
    std::size_t begin = 0;
    std::size_t end = 0;
    std::ptrdiff_t grown = 0;
};

class Damager {
public:
    enum Kind {
        kNumberBeyondRange,
        kNumberAtTheEdge,
        kNumberAsText,
        kNumberAsList,
        kReferenceCut,
        kReferenceOfAnotherType,
        kReferenceRing,
        kNestedDeep,
        kUnclosedParentheses,
        kRecordTwice,
        kRelationCopied,
        kKindCount
    };

    explicit Damager(std::string text) : m_text(std::move(text)) { Parse(); }

    const std::vector<Record>& Records() const { return m_records; }
    const std::string& Text() const { return m_text; }

    // Applies `count` damages, each chosen by `choose`, one after the other (later ones on the
    // text the earlier ones left; each is parsed anew), never one on what an earlier one wrote:
    // a second damage could turn the first back into a sound value, one the file never held (a
    // placement pointed at a local placement, then at another placement). `deepest` bounds the
    // nesting depth of the nesting damages.
    static Damage Apply(const std::string& text, Chooser& choose, int count, std::size_t deepest)
    {
        Damage out{text, ""};
        std::vector<std::pair<std::size_t, std::size_t>> written;
        for (int i = 0; i < count; ++i) {
            const Damager damager(out.text);
            const Damage one = damager.Make(choose, deepest, written);
            if (one.what.empty())
                break;
            const std::size_t oldEnd = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(one.end) - one.grown);
            for (auto& range : written)
                if (range.first >= oldEnd) {
                    range.first = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(range.first) + one.grown);
                    range.second = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(range.second) + one.grown);
                }
            written.emplace_back(one.begin, one.end);
            out.what += (out.what.empty() ? "" : "; ") + one.what;
            out.text = one.text;
        }
        return out;
    }

    // One damage, touching nothing within `avoid`; an empty `what` when the text gives nothing
    // to damage.
    Damage Make(Chooser& choose, std::size_t deepest,
                const std::vector<std::pair<std::size_t, std::size_t>>& avoid = {}) const
    {
        const Kind kind = static_cast<Kind>(choose.Pick(kKindCount));
        switch (kind) {
        case kRecordTwice:
        case kRelationCopied:
            return Copy(kind, choose);
        default:
            break;
        }
        // Numbers and references for their own damages; lists or numbers for the nesting ones.
        const Token::Kind wanted = kind <= kNumberAsList    ? Token::kNumber
                                   : kind <= kReferenceRing ? Token::kReference
                                   : choose.Pick(2) == 0    ? Token::kNumber
                                                            : Token::kList;
        const auto untouched = [&](const Token& token) {
            for (const auto& [begin, end] : avoid)
                if (token.begin < end && begin < token.end)
                    return false;
            return true;
        };
        std::vector<std::pair<std::size_t, std::size_t>> candidates; // (record, token)
        for (std::size_t r = 0; r < m_records.size(); ++r)
            for (std::size_t t = 0; t < m_records[r].tokens.size(); ++t)
                if (m_records[r].tokens[t].kind == wanted)
                    candidates.emplace_back(r, t);
        if (candidates.empty())
            return Damage{m_text, ""};
        // A token an earlier damage wrote is chosen again, a few times at most.
        auto [r, t] = candidates[choose.Pick(candidates.size())];
        for (int tries = 0; !untouched(m_records[r].tokens[t]); ++tries) {
            if (tries == 8)
                return Damage{m_text, ""};
            std::tie(r, t) = candidates[choose.Pick(candidates.size())];
        }
        const Record& record = m_records[r];
        const Token& token = record.tokens[t];
        const std::string old = m_text.substr(token.begin, token.end - token.begin);
        std::string replacement;
        switch (kind) {
        case kNumberBeyondRange: replacement = choose.Pick(2) ? "1.E999" : "-1.E999"; break;
        case kNumberAtTheEdge: replacement = choose.Pick(2) ? "1.E308" : "-1.E308"; break;
        case kNumberAsText: replacement = "'" + old + "'"; break;
        case kNumberAsList: replacement = choose.Pick(2) ? "(" + old + ")" : "()"; break;
        case kReferenceCut: replacement = "#" + std::to_string(m_maxId + 1000); break;
        case kReferenceOfAnotherType: {
            const long other = OtherType(token.target, choose);
            if (other == 0)
                return Damage{m_text, ""};
            replacement = "#" + std::to_string(other);
            break;
        }
        case kReferenceRing: replacement = "#" + std::to_string(Ring(record.id, token.target, choose)); break;
        case kNestedDeep: {
            const std::size_t depth = Depth(choose, deepest);
            replacement = std::string(depth, '(') + old + std::string(depth, ')');
            break;
        }
        case kUnclosedParentheses: replacement = std::string(Depth(choose, deepest), '(') + old; break;
        default: return Damage{m_text, ""};
        }
        std::string text = m_text;
        text.replace(token.begin, token.end - token.begin, replacement);
        const std::string shown = replacement.size() > 40 ? replacement.substr(0, 12) + "…(" +
                                                                std::to_string(replacement.size()) + " bytes)"
                                                          : replacement;
        return Damage{text,
                      "#" + std::to_string(record.id) + " " + record.entity + ": " +
                          (old.size() > 40 ? old.substr(0, 40) + "…" : old) + " -> " + shown,
                      token.begin, token.begin + replacement.size(),
                      static_cast<std::ptrdiff_t>(replacement.size()) - static_cast<std::ptrdiff_t>(old.size())};
    }

private:
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    static bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

    // A nesting depth from 2 to `deepest`, spread evenly over the powers of ten.
    static std::size_t Depth(Chooser& choose, std::size_t deepest)
    {
        std::size_t depth = 2;
        const std::size_t steps = choose.Pick(7);
        for (std::size_t i = 0; i < steps && depth * 10 <= deepest; ++i)
            depth *= 10;
        return std::max<std::size_t>(2, std::min(deepest, depth + choose.Pick(depth)));
    }

    Damage Copy(Kind kind, Chooser& choose) const
    {
        std::vector<std::size_t> candidates;
        for (std::size_t r = 0; r < m_records.size(); ++r)
            if (kind == kRecordTwice || m_records[r].entity.rfind("IFCREL", 0) == 0)
                candidates.push_back(r);
        if (candidates.empty())
            return Damage{m_text, ""};
        const Record& record = m_records[candidates[choose.Pick(candidates.size())]];
        std::string copy = m_text.substr(record.begin, record.end - record.begin);
        std::string what = "#" + std::to_string(record.id) + " " + record.entity + " written twice";
        if (kind == kRelationCopied) {
            const std::size_t equals = copy.find('=');
            const long id = m_maxId + 1 + static_cast<long>(choose.Pick(1000));
            copy = "#" + std::to_string(id) + copy.substr(equals);
            what = "#" + std::to_string(record.id) + " " + record.entity + " copied as #" + std::to_string(id);
        }
        std::string text = m_text;
        text.insert(record.end, "\n" + copy);
        return Damage{text, what, record.end, record.end + copy.size() + 1,
                      static_cast<std::ptrdiff_t>(copy.size() + 1)};
    }

    // A record whose entity no attribute takes where a reference to `target` stands: records
    // of the file's administration (owners, people, units, properties), or a point for a
    // direction, a placement for a local placement and the other way round. 0 when the file has
    // none.
    long OtherType(long target, Chooser& choose) const
    {
        static const std::set<std::string> kUnrelated = {
            "IFCOWNERHISTORY", "IFCPERSON",   "IFCORGANIZATION", "IFCAPPLICATION", "IFCPERSONANDORGANIZATION",
            "IFCSIUNIT",       "IFCUNITASSIGNMENT", "IFCDIMENSIONALEXPONENTS", "IFCPOSTALADDRESS"};
        static const std::map<std::string, std::string> kSwapped = {
            {"IFCCARTESIANPOINT", "IFCDIRECTION"},
            {"IFCDIRECTION", "IFCCARTESIANPOINT"},
            {"IFCLOCALPLACEMENT", "IFCAXIS2PLACEMENT3D"},
            {"IFCAXIS2PLACEMENT3D", "IFCLOCALPLACEMENT"},
            {"IFCAXIS2PLACEMENT2D", "IFCLOCALPLACEMENT"}};
        const auto found = m_byId.find(target);
        const std::string entity = found != m_byId.end() ? m_records[found->second].entity : std::string();
        const auto swap = kSwapped.find(entity);
        std::vector<long> candidates;
        for (const Record& r : m_records) {
            if (r.entity == entity)
                continue;
            if (swap != kSwapped.end() ? r.entity == swap->second : kUnrelated.count(r.entity) != 0)
                candidates.push_back(r.id);
        }
        if (candidates.empty())
            return 0;
        return candidates[choose.Pick(candidates.size())];
    }

    // A record that refers, directly or not, to `holder`, preferring one of the entity of
    // `target`; `holder` itself when none does.
    long Ring(long holder, long target, Chooser& choose) const
    {
        std::unordered_map<long, std::vector<long>> referredBy;
        for (const Record& r : m_records)
            for (const Token& t : r.tokens)
                if (t.kind == Token::kReference)
                    referredBy[t.target].push_back(r.id);
        std::set<long> reached;
        std::vector<long> pending = {holder};
        while (!pending.empty()) {
            const long next = pending.back();
            pending.pop_back();
            for (const long from : referredBy[next])
                if (reached.insert(from).second)
                    pending.push_back(from);
        }
        reached.erase(holder);
        const auto found = m_byId.find(target);
        const std::string entity = found != m_byId.end() ? m_records[found->second].entity : std::string();
        std::vector<long> same;
        std::vector<long> any;
        for (const long id : reached) {
            any.push_back(id);
            const auto r = m_byId.find(id);
            if (r != m_byId.end() && m_records[r->second].entity == entity)
                same.push_back(id);
        }
        const std::vector<long>& from = !same.empty() ? same : any;
        if (from.empty())
            return holder;
        return from[choose.Pick(from.size())];
    }

    void Parse()
    {
        const std::size_t data = m_text.find("DATA;");
        std::size_t p = data == std::string::npos ? 0 : data + 5;
        const std::size_t n = m_text.size();
        while (p < n) {
            const char c = m_text[p];
            if (c == '/' && p + 1 < n && m_text[p + 1] == '*') {
                const std::size_t close = m_text.find("*/", p + 2);
                p = close == std::string::npos ? n : close + 2;
                continue;
            }
            if (c != '#') {
                if (m_text.compare(p, 7, "ENDSEC;") == 0)
                    break;
                ++p;
                continue;
            }
            Record record;
            if (!ParseRecord(p, record)) {
                ++p;
                continue;
            }
            p = record.end;
            m_maxId = std::max(m_maxId, record.id);
            if (m_byId.count(record.id) == 0)
                m_byId[record.id] = m_records.size();
            m_records.push_back(std::move(record));
        }
    }

    // Reads the record starting at the '#' at p; false when none starts there.
    bool ParseRecord(std::size_t p, Record& record)
    {
        const std::size_t n = m_text.size();
        std::size_t q = p + 1;
        while (q < n && IsDigit(m_text[q]))
            ++q;
        if (q == p + 1)
            return false;
        record.id = std::stol(m_text.substr(p + 1, q - p - 1));
        while (q < n && (m_text[q] == ' ' || m_text[q] == '\t'))
            ++q;
        if (q >= n || m_text[q] != '=')
            return false;
        ++q;
        while (q < n && std::isspace(static_cast<unsigned char>(m_text[q])))
            ++q;
        const std::size_t name = q;
        while (q < n && (IsLetter(m_text[q]) || IsDigit(m_text[q])))
            ++q;
        record.entity = m_text.substr(name, q - name);
        for (char& ch : record.entity)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        while (q < n && std::isspace(static_cast<unsigned char>(m_text[q])))
            ++q;
        if (q >= n || m_text[q] != '(' || record.entity.empty())
            return false;
        record.begin = p;
        // The values inside the record's own parentheses.
        std::vector<std::size_t> open; // the '(' of the lists being read
        std::size_t i = q + 1;
        bool afterName = false; // the last token was a typed value's name
        while (i < n && m_text[i] != ';') {
            const char c = m_text[i];
            if (c == '\'') {
                for (++i; i < n; ++i)
                    if (m_text[i] == '\'') {
                        if (i + 1 < n && m_text[i + 1] == '\'') {
                            ++i;
                            continue;
                        }
                        break;
                    }
                ++i;
                afterName = false;
                continue;
            }
            if (c == '(') {
                open.push_back(afterName ? std::string::npos : i);
                afterName = false;
                ++i;
                continue;
            }
            if (c == ')') {
                if (!open.empty()) {
                    if (open.back() != std::string::npos)
                        record.tokens.push_back(Token{Token::kList, open.back(), i + 1});
                    open.pop_back();
                }
                ++i;
                continue;
            }
            if (c == '#') {
                std::size_t e = i + 1;
                while (e < n && IsDigit(m_text[e]))
                    ++e;
                if (e > i + 1)
                    record.tokens.push_back(
                        Token{Token::kReference, i, e, std::stol(m_text.substr(i + 1, e - i - 1))});
                i = e;
                continue;
            }
            if (c == '.' && i + 1 < n && IsLetter(m_text[i + 1])) { // an enumeration
                const std::size_t close = m_text.find('.', i + 1);
                i = close == std::string::npos ? n : close + 1;
                continue;
            }
            if (IsLetter(c)) { // a typed value's name
                while (i < n && (IsLetter(m_text[i]) || IsDigit(m_text[i])))
                    ++i;
                afterName = true;
                continue;
            }
            if (IsDigit(c) || ((c == '-' || c == '+' || c == '.') && i + 1 < n &&
                               (IsDigit(m_text[i + 1]) || m_text[i + 1] == '.'))) {
                std::size_t e = i + 1;
                while (e < n && (IsDigit(m_text[e]) || m_text[e] == '.' || m_text[e] == 'E' || m_text[e] == 'e' ||
                                 ((m_text[e] == '-' || m_text[e] == '+') &&
                                  (m_text[e - 1] == 'E' || m_text[e - 1] == 'e'))))
                    ++e;
                record.tokens.push_back(Token{Token::kNumber, i, e});
                i = e;
                continue;
            }
            ++i;
        }
        if (i >= n)
            return false;
        record.end = i + 1;
        return true;
    }

    std::string m_text;
    std::vector<Record> m_records;
    std::unordered_map<long, std::size_t> m_byId; // the first record of each number
    long m_maxId = 0;
};

} // namespace ifcdamage
