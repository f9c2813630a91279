#pragma once
// CIfcReadProgress: how far the read of an IFC file has got, for a window to tell the user
// while another thread reads. The reading thread sets the stage and the fraction of it done;
// any thread may look at them, and ask the read to stop (it stops at the next element or stage,
// and leaves the model incomplete: the caller drops it).
#include <atomic>
#include <string>

class CIfcReadProgress {
public:
    enum class Stage : int {
        kFile = 0,     // the file is read and indexed
        kElements = 1, // the spatial structure and its elements are read
        kBodies = 2,   // the elements' bodies are built
        kMesh = 3,     // the bodies are triangulated for display
        kDone = 4,
    };

    void Set(Stage stage, double fraction);
    // The same stage, further on (fraction from 0 to 1).
    void SetFraction(double fraction);
    Stage GetStage() const { return static_cast<Stage>(m_stage.load(std::memory_order_relaxed)); }
    // Per cent of the stage done, 0 to 100.
    int GetPercent() const { return m_percent.load(std::memory_order_relaxed); }
    // What the stage does, as the status bar tells it ("reading the file").
    static const char* StageText(Stage stage);
    // The stage and its per cent ("reading the file 40%").
    std::string Text() const;

    void Cancel() { m_cancelled.store(true, std::memory_order_relaxed); }
    bool IsCancelled() const { return m_cancelled.load(std::memory_order_relaxed); }

private:
    std::atomic<int> m_stage{0};
    std::atomic<int> m_percent{0};
    std::atomic<bool> m_cancelled{false};
};
