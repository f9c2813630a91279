#include "app/startupwork.h"

#include <Aspect_DisplayConnection.hxx>
#include <Font_FontMgr.hxx>
#include <OpenGl_GraphicDriver.hxx>
#include <Standard_Failure.hxx>

#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace {

struct StartupWork {
    std::mutex mutex;
    bool fontsStarted = false;
    bool driverStarted = false;
    std::thread fonts;
    std::thread driver;
    Handle(Graphic3d_GraphicDriver) madeDriver;
};

StartupWork& Work()
{
    static StartupWork work;
    return work;
}

void Join(std::thread& thread)
{
    if (thread.joinable())
        thread.join();
}

} // namespace

namespace {

// Starts `body` on `thread` the first time it is asked for. Without a thread to spare nothing
// starts: the work is then done where it is first needed, as without this.
template <typename Body>
void StartOnce(bool StartupWork::*started, std::thread StartupWork::*thread, Body body)
{
    StartupWork& work = Work();
    std::lock_guard<std::mutex> lock(work.mutex);
    if (work.*started)
        return;
    work.*started = true;
    try {
        work.*thread = std::thread(std::move(body));
    } catch (const std::system_error&) {
    }
}

} // namespace

void QerdStartFontScan()
{
    StartOnce(&StartupWork::fontsStarted, &StartupWork::fonts, [] {
        try {
            // The font manager reads the system's fonts when it is first made; nothing else
            // asks for it until QerdAwaitFontScan has returned.
            Font_FontMgr::GetInstance();
        } catch (const Standard_Failure&) {
            // The manager is then made again when text is first drawn.
        }
    });
}

void QerdStartStartupWork()
{
    QerdStartFontScan();
    StartOnce(&StartupWork::driverStarted, &StartupWork::driver, [] {
        StartupWork& work = Work();
        try {
            Handle(Aspect_DisplayConnection) display = new Aspect_DisplayConnection();
            work.madeDriver = new OpenGl_GraphicDriver(display);
        } catch (const Standard_Failure&) {
            work.madeDriver.Nullify();
        }
    });
}

void QerdAwaitFontScan()
{
    StartupWork& work = Work();
    std::lock_guard<std::mutex> lock(work.mutex);
    Join(work.fonts);
}

bool QerdGraphicDriverStarted()
{
    StartupWork& work = Work();
    std::lock_guard<std::mutex> lock(work.mutex);
    return work.driver.joinable();
}

Handle(Graphic3d_GraphicDriver) QerdTakeGraphicDriver()
{
    StartupWork& work = Work();
    std::lock_guard<std::mutex> lock(work.mutex);
    Join(work.driver);
    Handle(Graphic3d_GraphicDriver) driver = work.madeDriver;
    work.madeDriver.Nullify();
    return driver;
}

void QerdAwaitStartupWork()
{
    StartupWork& work = Work();
    std::lock_guard<std::mutex> lock(work.mutex);
    Join(work.fonts);
    Join(work.driver);
    work.madeDriver.Nullify();
}
