#pragma once
// The settings controls of every table entry in containers of their own, against the simulated controller in
// process on virtual time: refreshed as the window refreshes them, with the warnings, questions and writes they
// hand to the window recorded.
#include <gtest/gtest.h>

#include <QWidget>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/ControllerEvent.h"
#include "pages/SettingsControls.h"
#include "session/InProcessFixture.h"
#include "shell/ModulJezyka.h"

namespace settings_page_test {

using Control = TSettingsControls::Control;
using Vcl::Ixenctrls::scEndScroll;
using Vcl::Ixenctrls::TScrollCode;

struct SettingsPage : InProcessSession {
    TModulJezyka language;
    std::unique_ptr<QWidget> page{new QWidget};
    std::map<std::string, QWidget*> containers;
    TSettingsControls controls{model, language};
    std::vector<std::string> warnings;
    std::vector<QWidget*> owners;    // each warning's owner (null: the window)
    std::vector<std::string> order;  // saves, writes and warnings as they happen
    TSettingQuestionAnswer answer = TSettingQuestionAnswer::Cancel;
    int refreshes = 0;  // refresh passes

    SettingsPage() {
        language.LoadLanguage(ljEnglish);
        model.SetEventHandler(TControllerEventHandler(this, &SettingsPage::OnModelEvent));
        controls.Hooks.Warn = [this](QWidget* owner, const std::string& text) {
            warnings.push_back(text);
            owners.push_back(owner);
            order.push_back("warn");
        };
        controls.Hooks.Ask = [this](const std::string&) { return answer; };
        controls.Hooks.SaveSettingsFile = [this] { order.push_back("save"); };
        controls.Hooks.AfterWrite = [this](int id, int, int) { order.push_back("write " + std::to_string(id)); };
        controls.Hooks.AfterRefresh = [this] { ++refreshes; };
        controls.CreateAll([this](const TSettingControlEntry& e) -> QWidget* {
            const std::string name = std::string(e.form ? e.form : "TFrmGui") + "." + e.container;
            auto& w = containers[name];
            if (!w) {
                w = new QWidget(page.get());
                w->setObjectName(QString::fromLatin1(e.container));
            }
            return w;
        });
    }
    void OnModelEvent(std::int32_t code, void* data, std::int32_t length) {
        OnEvent(code, data, length);
        // As the window refreshes them: a setting changed, a device's settings read, what the link carries changed.
        if (code == ceSettingChanged || code == ceSettingsRead || code == ceObdSettingsRead ||
            code == ceWriteReachChanged)
            controls.Refresh(false);
    }
    Control* At(int setting, const char* container) {
        Control* c = controls.Find(setting, QString::fromLatin1(container));
        EXPECT_NE(c, nullptr) << setting << " " << container;
        return c;
    }
    // The spinner's end of scroll at a position, as a drag or key release ends.
    void EndScroll(Control* c, int position, TScrollCode code = scEndScroll) {
        c->Spinner()->SetPosition(position);
        c->Spinner()->OnScroll(c->Spinner(), code, position);
    }
    void Choose(Control* c, int value) {
        const int index = c->ComboBox()->IndexOfValue(value);
        ASSERT_GE(index, 0) << value;
        c->ComboBox()->setCurrentIndex(index);
        c->ComboBox()->OnChange(c->ComboBox());
    }
    std::uint8_t Stored(int id) { return bus.master().memory().area(8)[id]; }
    bool Arrives(int id, int value) {
        return RunUntil([&] { return Stored(id) == value; }, 5000);
    }
    // The switch-over panel's rows (spinners and lists) one under the other, as a picture's subject.
    QWidget* LaidOutSwitchOverPanel() {
        QWidget* panel = containers.at("TFrmGui.grdpnlPrzelaczenieGaz");
        int top = 0;
        for (Control* c : controls.Controls()) {
            if (c->parentWidget() != panel) continue;
            c->SetFontAndMargin(9, 150);
            c->setGeometry(0, top, 320, 25);
            top += 25;
        }
        panel->resize(320, top);
        return panel;
    }
    std::vector<std::string> Texts(Control* c) {
        std::vector<std::string> texts;
        for (int i = 0; i < c->ComboBox()->count(); ++i)
            texts.push_back(c->ComboBox()->itemText(i).toStdString());
        return texts;
    }
};

}  // namespace settings_page_test
