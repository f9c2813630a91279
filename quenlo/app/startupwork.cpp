#include "app/startupwork.h"

#include <Aspect_DisplayConnection.hxx>
#include <Font_FontMgr.hxx>
#include <OpenGl_GraphicDriver.hxx>
#include <Standard_Failure.hxx>

#include <mutex>
#include <system_error>
#include <thread>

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

void QerdStartFontScan()
{
    StartupWork& work = Work();
    std::lock_guard<std::mutex> lock(work.mutex);
    if (work.fontsStarted)
        return;
    work.fontsStarted = true;
    try {
        work.fonts = std::thread([] {
            try {
                // The font manager reads the system's fonts when it is first made; nothing else
                // asks for it until QerdAwaitFontScan has returned.
                Font_FontMgr::GetInstance();
            } catch (const Standard_Failure&) {
                // The manager is then made again when text is first drawn.
            }
        });
    } catch (const std::system_error&) {
        // No thread to spare: the fonts are read when text is first drawn, as without this.
    }
}

void QerdStartStartupWork()
{
    QerdStartFontScan();
    StartupWork& work = Work();
    std::lock_guard<std::mutex> lock(work.mutex);
    if (work.driverStarted)
        return;
    work.driverStarted = true;
    try {
        work.driver = std::thread([&work] {
            try {
                Handle(Aspect_DisplayConnection) display = new Aspect_DisplayConnection();
                work.madeDriver = new OpenGl_GraphicDriver(display);
            } catch (const Standard_Failure&) {
                work.madeDriver.Nullify();
            }
        });
    } catch (const std::system_error&) {
        // No thread to spare: the application makes its driver itself, as without this.
    }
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
