#pragma once
// CTreeListLock: the tree-list control's re-entrant lock. Every message takes it around its work;
// around each notification to the parent the holder gives up all of its levels (ReleaseAll) so
// the parent may call back into the control, and takes them again afterwards (Reacquire).
#include <mutex>

class CTreeListLock {
public:
    void Lock()
    {
        m_mutex.lock();
        ++m_depth;
    }
    void Unlock()
    {
        --m_depth;
        m_mutex.unlock();
    }
    // Gives up every level the holder owns; answers how many to take again.
    int ReleaseAll()
    {
        const int depth = m_depth;
        for (int i = 0; i < depth; ++i)
            Unlock();
        return depth;
    }
    void Reacquire(int depth)
    {
        for (int i = 0; i < depth; ++i)
            Lock();
    }
    int Depth() const { return m_depth; }

private:
    std::recursive_mutex m_mutex;
    int m_depth = 0;
};

// Holds the lock for a scope.
class CTreeListLockScope {
public:
    explicit CTreeListLockScope(CTreeListLock& lock) : m_lock(lock) { m_lock.Lock(); }
    ~CTreeListLockScope() { m_lock.Unlock(); }
    CTreeListLockScope(const CTreeListLockScope&) = delete;
    CTreeListLockScope& operator=(const CTreeListLockScope&) = delete;

private:
    CTreeListLock& m_lock;
};
