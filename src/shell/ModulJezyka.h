#pragma once
// The language module: every text the program shows, by section and key
// ([11]072 is section "11", key "072"), loaded from one of the nine language
// files carried in the program, with English behind it key by key.
//
// Main thread only (it measures texts with the GUI's fonts and translates
// widgets).
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QObject;
class QWidget;

// Language ids: the resource ids of the files and the values of option "0".
enum TLanguageId : int {
    ljPolish = 1,
    ljEnglish = 2,
    ljRussian = 3,
    ljSpanish = 4,
    ljTurkish = 6,
    ljSerbian = 7,
    ljGreek = 9,
    ljHungarian = 10,
    ljCzech = 11,
};

// One entry of a list-type setting's value list.
struct TValueListItem {
    std::string Text;
    int Value = 0;
};

class TModulJezyka {
public:
    // Section -> key -> text; keys compare exactly ("010a" is not "010A").
    using TextTable = std::map<std::string, std::map<std::string, std::string>>;
    // The lines of a language's file, nothing when the program carries none.
    using LanguageSource = std::function<std::optional<std::vector<std::string>>(int languageId)>;
    using TranslatedEvent = std::function<void(QWidget* form)>;
    using ItemOrder = std::function<int(int position)>;
    using ItemValue = std::function<int(int index)>;

    TModulJezyka();                                  // the files carried in the program
    explicit TModulJezyka(LanguageSource source);    // other files (tests)
    TModulJezyka(const TModulJezyka&) = delete;
    TModulJezyka& operator=(const TModulJezyka&) = delete;

    // The text, or MissingText when it is empty or missing (unless allowEmpty).
    std::string GetText(const std::string& section, const std::string& key, bool allowEmpty = false);
    static std::string MissingText(const std::string& section, const std::string& key);
    // The text or ""; leaves an empty entry behind for a text it does not find.
    std::string FindText(const std::string& section, const std::string& key);
    // True and the text when section and key exist; creates nothing.
    bool TryGetText(const std::string& section, const std::string& key, std::string& text) const;
    std::string TextByTag(std::int32_t tag);

    std::string WorkModeText(int mode);
    std::string IgnitionText(int state);
    std::string ConnectionStateText(int state);
    std::string MenuText(int number);
    // A menu item's caption by its Tag: [5]Tag for a positive Tag, the encoded text for a negative one.
    std::string MenuItemText(std::int32_t tag);
    std::string FormText(unsigned number);
    std::string FormHintText(unsigned number);
    std::string UnitText(int unitCode);
    std::string ParameterName(unsigned parameterId);
    std::string ParameterShortName(unsigned parameterId);
    std::string SettingText(unsigned settingId, unsigned item);
    // The key of a setting control's caption in section 9, by the control's text id.
    static std::string SettingCaptionKey(unsigned textId);
    std::string GeneralText(unsigned number);
    std::string MessageText(unsigned number);
    std::string ChangeKindText(int kind);
    std::string ErrorGroupText(int group);
    std::string ErrorText(int error);
    std::string WaitStateText(int state);
    std::string ObdPidText(const std::string& modeAndPid);
    std::string FaultText(int fault);
    std::string ChartAxisText(int number);
    std::string EventText(int event);

    // Fills list with the lines of that language's file; false for a null
    // list or a language the program does not carry.
    bool LoadLanguageResource(int languageId, std::vector<std::string>* list) const;
    // Loads the language with English behind it; true when a text was stored.
    // A load that stores nothing leaves the previous texts in place.
    bool LoadLanguage(int languageId);

    // The value list of a list-type setting: texts [9] "%03d%02d_%d" of
    // (setting id, index + 10, variant) for values lowest..highest, in list
    // order; the first empty text ends the list.
    void FillValueList(int settingId, int lowest, int highest, std::vector<TValueListItem>& list, int variant,
                       bool measure, const ItemOrder& itemOrder = {}, const ItemValue& valueOf = {}, bool yesNo = false);

    std::string GetLongestLabelText() const { return LongestLabelText; }
    std::string GetLongestListText() const { return LongestListText; }

    // Sets the texts of the form and of every component it owns from their
    // Tags; then OnTranslated.
    void TranslateForm(QWidget* form);

    TranslatedEvent OnTranslated;
    // The application's main form: translating it resets the widest texts
    // and leaves its caption alone.
    void SetMainForm(QWidget* form);

    const TextTable& Texts() const { return Texts_; }
    // Every [section]key looked up since the last load that the language
    // files do not hold (the sweep of a test run: each one shows a placeholder
    // or nothing).
    std::vector<std::pair<std::string, std::string>> KeysAskedButMissing() const;

private:
    std::string numbered(const char* section, const char* format, unsigned number);
    // Replaces LongestLabelText / LongestListText when text is wider.
    void measureLabel(const std::string& text, const QWidget* on);
    void measureListText(const std::string& text);
    void translateComponent(QObject* component);
    // The program's own controls (settings editors, reading items, spinners);
    // true when the control was one of them.
    bool translateControl(QWidget* control, std::int32_t tag);

    LanguageSource source_;
    TextTable Texts_;
    TextTable asked_;  // lookups that found nothing and left an empty entry
    std::string LongestLabelText;
    std::string LongestListText;
    QWidget* mainForm_ = nullptr;
};

// The lines of a language file the program carries (resource id = language id).
std::optional<std::vector<std::string>> CarriedLanguageFile(int languageId);
