#pragma once

// What the inactivity lock needs of the settings store: whether it has loaded, whether setup
// was completed, the idle minutes (pos_auto_lock_minutes, 0 = never) and the device roles
// that make a dedicated terminal. The settings store implements it.
class InactivitySettings {
public:
    virtual ~InactivitySettings() = default;
    virtual bool isLoaded() const = 0;
    virtual bool isSetupCompleted() const = 0;
    virtual int autoLockMinutes() const = 0;
    virtual bool isKdsMode() const = 0;
    virtual bool isKioskMode() const = 0;
    virtual bool isOrderCallingMode() const = 0;
};
