#pragma once
// The screen locking, heard on D-Bus: the desktop's screen saver ("ActiveChanged" true on the session
// bus, org.freedesktop.ScreenSaver or org.gnome.ScreenSaver) and logind's "Lock" of this session on
// the system bus. Where neither bus answers nothing arrives. UI thread only.
#include <functional>
#include <memory>

class CScreenLockWatch {
public:
    CScreenLockWatch();
    ~CScreenLockWatch();
    CScreenLockWatch(const CScreenLockWatch&) = delete;
    CScreenLockWatch& operator=(const CScreenLockWatch&) = delete;

    // Calls onLock (UI thread) whenever the screen locks, until Stop.
    void Start(std::function<void()> onLock);
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
