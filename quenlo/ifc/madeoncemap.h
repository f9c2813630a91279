#pragma once
// CMadeOnceMap: values shared by the threads that build bodies, each made once, by the first
// thread that asks for it.
//
// A profile that sixty members share is read, turned into a face and swept once: a thread that
// asks for a value another thread is still making waits for it rather than making a copy of
// its own that would be thrown away. Values are only added, and stay where they are until the
// map goes. A maker must not ask its own map for the key it makes (it would wait on itself).
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>

template <typename Key, typename Value, typename Hash = std::hash<Key>>
class CMadeOnceMap {
public:
    // The value of `key`, made by `make(Value&)` (on a value just constructed) at the first
    // call for it. Should `make` throw, that failure is kept and every call for the key throws it
    // again (a value that cannot be made is not tried again by each member that shares it).
    template <typename Make>
    const Value& Get(const Key& key, Make&& make)
    {
        Entry* entry = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            std::unique_ptr<Entry>& slot = m_entries[key];
            if (!slot)
                slot = std::make_unique<Entry>();
            entry = slot.get();
        }
        std::lock_guard<std::mutex> making(entry->making);
        if (entry->failure)
            std::rethrow_exception(entry->failure);
        if (!entry->value) {
            try {
                auto made = std::make_unique<Value>();
                make(*made);
                entry->value = std::move(made);
            } catch (...) {
                entry->failure = std::current_exception();
                throw;
            }
        }
        return *entry->value;
    }

private:
    struct Entry {
        std::mutex making;
        std::unique_ptr<Value> value;
        std::exception_ptr failure;
    };
    std::mutex m_mutex;
    std::unordered_map<Key, std::unique_ptr<Entry>, Hash> m_entries;
};
