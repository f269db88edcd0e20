// The OBD protocol dialog's address and PID fields greyed (a settings file
// shown, no link to the OBD source, or its own settings awaited): reading the
// values is then what the installer opens it for, so they read as the greyed
// settings lists and spinners do, while the fields still look off.
#include "dialogs/FrmProtokolOBD.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QRgb>
#include <QString>
#include <QWidget>
#include <map>
#include <string>

#include "gui_common/Contrast.h"

namespace {

TEST(ObdProtocolDialog, GreyedAddressAndPidFieldsReadTheirValues) {
    QWidget owner;
    TFrmProtokolOBD dialog(&owner);
    dialog.ShowValues("18DAF110", {"0C", "0D", "05", "0F"}, true);
    dialog.SetSourceReachable(true);
    dialog.show();
    const auto fields = dialog.findChildren<QLineEdit*>();
    ASSERT_EQ(fields.size(), 1 + TFrmProtokolOBD::kUserPidCount);
    std::map<QLineEdit*, QRgb> editable;  // each field's background while it can be typed in
    for (QLineEdit* field : fields) {
        ASSERT_TRUE(field->isEnabled()) << field->objectName().toStdString();
        editable[field] = gui_test::DrawnBackground(field, 0);
    }
    struct Case {
        const char* what;
        bool fileView, reachable, awaited;
    };
    const Case cases[] = {
        {"a settings file shown", true, false, false},
        {"before a connection", false, false, false},
        {"the source's own settings awaited", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialog.SetFileView(c.fileView);
        dialog.SetSourceReachable(c.reachable);
        dialog.SetSettingsAwaited(c.awaited);
        for (QLineEdit* field : fields) {
            const std::string name = field->objectName().toStdString();
            ASSERT_FALSE(field->isEnabled()) << name;
            EXPECT_GE(gui_test::ValueContrast(field, 0), gui_test::kReadableContrast) << name;
            EXPECT_NE(gui_test::DrawnBackground(field, 0), editable[field]) << name << " looks as if it took input";
        }
    }
}

}  // namespace
