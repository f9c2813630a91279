#pragma once
// CIfcBuildLog: why parts of IFC bodies could not be built, counted by reason.
//
// The geometry readers note one short reason text for every item, profile or operand they
// leave out ("profile IFCLSHAPEPROFILEDEF not supported", "Open CASCADE failure: ..."); callers
// read the counts to tell the user (or a test) what a file lost.
#include <map>
#include <string>

class CIfcBuildLog {
public:
    void Note(const std::string& reason) { ++m_counts[reason]; }
    void Clear() { m_counts.clear(); }
    bool IsEmpty() const { return m_counts.empty(); }
    // Every count added up.
    int Total() const
    {
        int total = 0;
        for (const auto& entry : m_counts)
            total += entry.second;
        return total;
    }
    const std::map<std::string, int>& GetCounts() const { return m_counts; }
    // Adds every count of the other log to this one.
    void Merge(const CIfcBuildLog& other)
    {
        for (const auto& [reason, count] : other.m_counts)
            m_counts[reason] += count;
    }

private:
    std::map<std::string, int> m_counts;
};
