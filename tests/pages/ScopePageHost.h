#pragma once
// An oscilloscope page built on a sheet of its own, its options kept in a
// folder of the test's that goes with it. The caller keeps the model and the
// language, which outlive the page.
#include <unistd.h>

#include <QWidget>
#include <filesystem>
#include <memory>
#include <string>

#include "controls/Afr.h"
#include "model/Sterownik.h"
#include "pages/ScopePage.h"
#include "shell/ModulJezyka.h"
#include "shell/OpcjeProgramuRejestr.h"

namespace pages_test {

struct ScopePageHost {
    ScopePageHost(TSterownik& model, TModulJezyka& language, const std::string& name)
        : folder(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(folder);
        options.SetRootKey(folder.string());
        options.OpenKey(TOpcjeProgramuRejestr::kProgramKey);
        page = std::make_unique<TScopePage>(window, model, language, options, afr);
        page->Build(sheet);
    }
    ~ScopePageHost() {
        page.reset();
        std::filesystem::remove_all(folder);
    }
    ScopePageHost(const ScopePageHost&) = delete;
    ScopePageHost& operator=(const ScopePageHost&) = delete;

    std::filesystem::path folder;
    TOpcjeProgramuRejestr options;
    TAfr afr;
    QWidget window, sheet;
    std::unique_ptr<TScopePage> page;
};

}  // namespace pages_test
