#include "pages/ServiceMenuRules.h"

TServiceMenuEnabling ServiceMenuEnabling(const TServiceMenuInputs& in) {
    const bool live = !in.fileView;
    const bool fw54 = in.firmwareBuild >= kServiceFirmwareBuild;
    TServiceMenuEnabling out;
    out.forceSwitch = live && fw54;
    out.switchTest = live && fw54 && in.classicSwitchPanel;
    out.refuelRegister = fw54 && (in.fileView || in.notModel41);
    out.afrItems = !in.afrModel;
    // Older firmware leaves the two tests as they were.
    if (fw54) {
        out.tightnessTest = live;
        out.beeperTest = out.switchTest;
    }
    return out;
}

std::vector<TServiceQuestion> FactorySettingsQuestions(int switchType, int switchTypeDefault) {
    std::vector<TServiceQuestion> questions;
    // The defaults replace the switch type too: say so when the installer chose another one.
    if (switchType != switchTypeDefault) questions.push_back({"103", true});
    questions.push_back({"010", false});
    return questions;
}
