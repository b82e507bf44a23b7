#include "test_support/com_servers.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace test_support {

std::vector<std::string> RegisterComServers(const std::filesystem::path &folder)
{
    std::vector<std::string> registered;
    for (const auto &entry : std::filesystem::directory_iterator(folder)) {
        const auto extension = entry.path().extension();
        if (extension != ".dll" && extension != ".ocx") continue;
        void *module = dlopen(entry.path().c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) continue;  // not a module this process can load: no server either
        using Register = int32_t (*)();
        if (auto registerServer = reinterpret_cast<Register>(dlsym(module, "DllRegisterServer"))) {
            EXPECT_EQ(registerServer(), 0) << "registering " << entry.path();
            registered.push_back(entry.path().filename().string());
        }
        dlclose(module);
    }
    std::sort(registered.begin(), registered.end());
    return registered;
}

}  // namespace test_support
