// The polyline offset to the last bit: the shared offset shapes both ways, the cases of the
// offset fixtures and 4,400 generated polylines (bench/offsetcases.h, the cases of the
// offset dump), each offset's results hashed vertex by vertex and bulge by bulge and compared
// with the committed reference (tests/fixtures/offset/reference-hashes.txt). A change of the
// offset leaves every hash as it is, unless it mends a fault, and then the cases it changes are
// named with the mend.
//
// ZORV_OFFSET_REFERENCE_WRITE=<file> writes this build's hashes to the file (the test then only
// reports what differs).
#include "offsetcases.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The generated polylines offset (those of the offset dump), and a tenth as many extreme ones.
// Fewer miss changes that only a few of them show: comparing the wrong ends in the near places'
// rule for places at a segment's end changes generated-2546 and generated-3998 alone.
constexpr int kOffsetReferenceGenerated = 4000;

// FNV-1a over the bytes of the values.
class OffsetReferenceHash {
public:
    template <typename T>
    void add(T value)
    {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char b : bytes)
            m_h = (m_h ^ b) * 0x100000001b3ull;
    }
    std::uint64_t value() const { return m_h; }

private:
    std::uint64_t m_h = 0xcbf29ce484222325ull;
};

// The offset's count, then each result: its vertex count, closed flag, and every vertex and bulge.
std::string offsetReferenceHashOf(ZorvBenchOffsetCase const& c)
{
    std::vector<void*> results;
    CZorvGePoint2d side = c.side;
    OffsetReferenceHash h;
    h.add(c.src.offset(side, c.dist, results, c.both));
    for (void* p : results) {
        auto* pl = static_cast<CZorvGePolyline2d*>(p);
        h.add(pl->numVerts());
        h.add(static_cast<unsigned char>(pl->isClosed()));
        for (unsigned int i = 0; i < pl->numVerts(); ++i) {
            CZorvGePoint2d q;
            pl->getPointAt(i, q);
            h.add(q.x);
            h.add(q.y);
            h.add(pl->getBulgeAt(i));
        }
        delete pl;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h.value()));
    return text;
}

std::string const kOffsetReferenceFile = std::string(ZORV_FIXTURES) + "/offset/reference-hashes.txt";

} // namespace

TEST(PolylineOffsetReference, EveryResultAsTheReferenceHasIt)
{
    std::vector<std::pair<std::string, std::string>> now;
    std::vector<std::string> missing;
    std::map<std::string, int> seen;
    zorvBenchOffsetCases(
        ZORV_SHARED_DATA, std::string(ZORV_FIXTURES) + "/offset", kOffsetReferenceGenerated,
        [&](ZorvBenchOffsetCase const& c) {
            // A shape offset both ways is named twice: the second is "<name>/2".
            int const earlier = seen[c.name]++;
            now.emplace_back(earlier == 0 ? c.name : c.name + "/" + std::to_string(earlier + 1),
                             offsetReferenceHashOf(c));
        },
        [&](std::string const& name) { missing.push_back(name); });
    if (char const* out = std::getenv("ZORV_OFFSET_REFERENCE_WRITE")) {
        std::ofstream file(out);
        file << "# case hash (FNV-1a of each offset's count, vertices and bulges)\n";
        for (auto const& [name, hash] : now)
            file << name << ' ' << hash << '\n';
    }
    EXPECT_TRUE(missing.empty()) << "cases not read: " << missing.front();

    std::ifstream in(kOffsetReferenceFile);
    ASSERT_TRUE(in) << kOffsetReferenceFile;
    std::map<std::string, std::string> reference;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string name, hash;
        fields >> name >> hash;
        reference[name] = hash;
    }
    int differ = 0;
    for (auto const& [name, hash] : now) {
        auto const it = reference.find(name);
        if (it == reference.end() || it->second != hash) {
            if (++differ <= 20)
                ADD_FAILURE() << name << ": " << hash << ", the reference "
                              << (it == reference.end() ? std::string("has none") : it->second);
        }
    }
    EXPECT_EQ(differ, 0) << "of " << now.size() << " offsets";
    EXPECT_EQ(reference.size(), now.size());
}
