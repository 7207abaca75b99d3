#pragma once
// The program's modules, created at start in their fixed order and freed at
// the end in the reverse order.

#include <memory>

class TIniCfgDataModule;
class TMyDataModule;
class TMainFrm;

class TProgramModules
{
public:
    TProgramModules();
    ~TProgramModules();
    TProgramModules(const TProgramModules &) = delete;
    TProgramModules &operator=(const TProgramModules &) = delete;

    // Registers the windows of every subsystem built into the program.
    static void RegisterFeatureWindows();

private:
    struct Modules;
    std::unique_ptr<Modules> m;
};
