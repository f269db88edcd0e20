// How the program's own controls take their texts from their Tags.
#include <QPushButton>

#include "controls/KontrolkaNastaw.h"
#include "controls/KontrolkaPB.h"
#include "controls/Spinner.h"
#include "shell/ComponentTagKey.h"
#include "shell/ModulJezyka.h"
#include "ui/Hint.h"
#include "ui/QtString.h"

namespace {

// Settings editors with a positive Tag read section [9] with five-digit keys.
constexpr int kSettingSection = 9;
constexpr int kSettingKeyWidth = 5;
// The hint of a reading item's caption: [10]079.
constexpr unsigned kReadingHint = 79;

using ui::Q;

}  // namespace

bool TModulJezyka::translateControl(QWidget* control, std::int32_t tag) {
    using namespace Vcl::Ixenctrls;
    if (auto* editor = dynamic_cast<TKontrolkaNastaw*>(control)) {
        TTagKey at = DecodeComponentTag(tag);
        if (tag > 0) at = TTagKey{kSettingKeyWidth, kSettingSection, std::int64_t(tag) * 100};
        const std::string section = at.Section();
        const std::string caption = GetText(section, at.Key());
        // Shown as its page shows: the page need not be on top to be measured.
        if (editor->Group == 0 && !editor->isHidden()) measureLabel(caption, editor);
        if (!editor->OwnCaption) editor->SetCaption(Q(caption));
        ui::SetHint(editor, Q(GetText(section, at.Key(2))));
        ui::SetShowHint(editor, true);
        ui::SetHint(editor->Button(), Q(GetText(section, at.Key(1))));
        ui::SetShowHint(editor->Button(), true);
        return true;
    }
    if (auto* reading = dynamic_cast<TKontrolkaPB*>(control)) {
        reading->SetHint(Q(GeneralText(kReadingHint)));
        return true;
    }
    // A spinner's positive Tag names no text (its value is its text); with a
    // negative one it is translated like any other control.
    return tag > 0 && dynamic_cast<TSpinner*>(control) != nullptr;
}
