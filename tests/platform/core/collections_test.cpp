/*
 * Pins how the map and array classes order, grow and answer bad positions. Maps walk in the order
 * of insertion, both by POSITION and by range-for. Arrays answer reads out of range with null or
 * an empty text and clip removals that reach too far. The pointer containers hold addresses of the
 * tests' local variables, so they must not delete what they hold.
 */
#include "mfc/cmapstringtoptr.h"
#include "mfc/cptrarray.h"
#include "mfc/cstringarray.h"
#include "platform/core/cstring_print.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Walks the map by POSITION and collects its keys as narrow text, so a test can compare the order
// with a plain list. The walk ends when GetNextAssoc sets pos to null after the last entry; an
// empty map starts with null and gives an empty list.
template <class MapT>
std::vector<std::string> Keys(const MapT& map)
{
    std::vector<std::string> keys;
    POSITION pos = map.GetStartPosition();
    while (pos) {
        // GetNextAssoc writes into key and value, so const and reference are stripped from the
        // entry's member types.
        std::remove_cvref_t<decltype(map.begin()->key)> key;
        std::remove_cvref_t<decltype(map.begin()->value)> value{};
        map.GetNextAssoc(pos, key, value);
        keys.emplace_back(CStringA(key).GetString());
    }
    return keys;
}

} // namespace

TEST(CMapStringToPtr, InsertionOrderAndMembers)
{
    // The 10 adds no entries: the count is 3 after three insertions.
    CMapStringToPtrW map(10);
    int a = 1, b = 2, c = 3;
    map.SetAt(L"Template", &a);
    map.SetAt(L"zeta", &b);
    map[L"alpha"] = &c;
    EXPECT_EQ(map.GetCount(), 3);
    EXPECT_EQ(Keys(map), (std::vector<std::string>{"Template", "zeta", "alpha"}));

    void* found = nullptr;
    EXPECT_TRUE(map.Lookup(L"zeta", found));
    EXPECT_EQ(found, &b);
    EXPECT_FALSE(map.Lookup(L"ZETA", found)); // keys compare with case
    EXPECT_FALSE(map.Lookup(L"missing", found));

    map.SetAt(L"Template", &c); // a new value keeps its place
    EXPECT_EQ(Keys(map), (std::vector<std::string>{"Template", "zeta", "alpha"}));
    EXPECT_TRUE(map.RemoveKey(L"zeta"));
    EXPECT_FALSE(map.RemoveKey(L"zeta"));
    map.SetAt(L"zeta", &a); // removed and inserted again: at the end
    EXPECT_EQ(Keys(map), (std::vector<std::string>{"Template", "alpha", "zeta"}));
    // Looking up a missing key with [] inserts it with a null value, which raises the count from 3
    // to 4. Lookup is the way to ask without inserting.
    EXPECT_EQ(map[L"new"], nullptr);
    EXPECT_EQ(map.GetCount(), 4);
    map.RemoveAll();
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_EQ(map.GetStartPosition(), nullptr);
}

TEST(CMapStringToPtr, StalePositionEndsTheWalk)
{
    CMapStringToPtrA map;
    map.SetAt("a", nullptr);
    map.SetAt("b", nullptr);
    POSITION pos = map.GetStartPosition();
    CStringA key;
    void* value = nullptr;
    map.GetNextAssoc(pos, key, value); // pos now names "b"
    EXPECT_EQ(key, "a");
    // The entry that pos names is taken away in the middle of the walk; the next step must end the
    // walk instead of reading a removed entry.
    map.RemoveKey("b");
    map.GetNextAssoc(pos, key, value);
    EXPECT_EQ(pos, nullptr);
    EXPECT_EQ(key, "a"); // untouched
}

TEST(CMapStringToString, AliasesAndRangeFor)
{
    CMapStringToStringA aliases;
    aliases.SetAt("sel1", "sketch\xED\x95\x9C");
    aliases["sel0"] = "s0";
    CStringA v;
    EXPECT_TRUE(aliases.Lookup("sel1", v));
    EXPECT_EQ(v, "sketch\xED\x95\x9C");
    std::vector<std::string> keys;
    // "sel1" comes before "sel0", so the order is that of insertion, not of sorting.
    for (const auto& e : aliases) keys.emplace_back(e.key.GetString());
    EXPECT_EQ(keys, (std::vector<std::string>{"sel1", "sel0"}));
}

TEST(CPtrArray, MembersAndOutOfRange)
{
    CPtrArray arr;
    int x = 0, y = 0, z = 0;
    EXPECT_EQ(arr.Add(&x), 0);
    EXPECT_EQ(arr.Add(&y), 1);
    // z goes between x and y, and y moves from index 1 to 2.
    arr.InsertAt(1, &z);
    EXPECT_EQ(arr.GetSize(), 3);
    EXPECT_EQ(arr[1], &z);
    EXPECT_EQ(arr.GetAt(2), &y);
    EXPECT_EQ(arr.GetAt(3), nullptr);
    EXPECT_EQ(arr.GetAt(-1), nullptr);
    arr[7] = &x; // out of range: written to scratch, lost
    EXPECT_EQ(arr.GetSize(), 3);
    EXPECT_EQ(arr[7], nullptr);
    // Writing at index 5 grows the array from 3 to 6; the skipped slots 3 and 4 are null.
    arr.SetAtGrow(5, &x);
    EXPECT_EQ(arr.GetSize(), 6);
    EXPECT_EQ(arr.GetAt(4), nullptr);
    // 100 is clipped to the 5 elements from index 1 on, leaving the first.
    arr.RemoveAt(1, 100);
    EXPECT_EQ(arr.GetSize(), 1);
    EXPECT_EQ(arr.GetUpperBound(), 0);
    // Index 5 is past the end of the one-element array, and nothing is removed.
    arr.RemoveAt(5);
    EXPECT_EQ(arr.GetSize(), 1);
    arr.SetSize(0);
    EXPECT_TRUE(arr.IsEmpty());
}

TEST(CObArray, HoldsObjectsWithoutOwning)
{
    struct Solid : CObject {
        int id;
        explicit Solid(int i) : id(i) {}
    };
    // Objects on the stack: an array that deleted its elements would crash here.
    Solid s1(1), s2(2);
    CObArray arr;
    arr.Add(&s1);
    arr.Add(&s2);
    int sum = 0;
    for (CObject* o : arr) sum += static_cast<Solid*>(o)->id;
    EXPECT_EQ(sum, 3);
    CObArray copy;
    copy.Copy(arr);
    copy.Append(arr);
    EXPECT_EQ(copy.GetSize(), 4);
    // Append returns the index of the first added element, here the old size 4. Appending an array
    // to itself must stop at that old size, or it would chase its own growing end.
    EXPECT_EQ(copy.Append(copy), 4);
    EXPECT_EQ(copy.GetSize(), 8);
}

TEST(CStringArray, TextsBothKinds)
{
    CStringArrayW names;
    names.Add(L"");
    names.Add(CStringW(L"prompt 1"));
    // Two elements are there, so index 3 leaves an empty text at 2 and a size of 4. The insertion
    // at 0 then shifts all by one, which puts "three" at 4.
    names.SetAtGrow(3, L"three");
    names.InsertAt(0, L"first");
    ASSERT_EQ(names.GetSize(), 5);
    EXPECT_EQ(names[0], L"first");
    EXPECT_TRUE(names[1].IsEmpty());
    EXPECT_EQ(names.GetAt(4), L"three");
    EXPECT_TRUE(names.GetAt(9).IsEmpty());
    // The argument may refer to storage that the insertion moves, so its text has to survive the
    // growth.
    names.InsertAt(names.GetSize(), names[0]); // an element of the array itself
    EXPECT_EQ(names[5], L"first");

    CStringArrayA sections;
    sections.Add("s1");
    EXPECT_EQ(sections[0], "s1");
}
