#pragma once
// The program options store: what the program kept under its registry key,
// kept in the options file of the user's configuration folder (one section
// per key, values named as in the registry). Every read passes a default and
// writes it when the value is missing, so after a first run the file holds
// every option the program asked for. The store also remembers the main
// window's position and size.
//
// Main thread only.
#include <QPointer>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/OptionsFile.h"

class QWidget;

class TOpcjeProgramuRejestr {
public:
    // The program's key.
    static constexpr const char* kProgramKey = platform::OptionsFile::kSection;

    TOpcjeProgramuRejestr();
    ~TOpcjeProgramuRejestr();  // stores the window placement
    TOpcjeProgramuRejestr(const TOpcjeProgramuRejestr&) = delete;
    TOpcjeProgramuRejestr& operator=(const TOpcjeProgramuRejestr&) = delete;

    // The folder whose options file holds the keys: the user's configuration
    // folder unless set (tests).
    void SetRootKey(const std::string& folder);
    // Opens the key, once; it is made by the first value written.
    void OpenKey(const std::string& keyPath);

    // The value when it exists with this type; the default when it is missing
    // (and then written) or of another type (then left as it is).
    std::int32_t ReadIntegerDef(const std::string& name, std::int32_t def);
    bool ReadBoolDef(const std::string& name, bool def);
    std::string ReadStringDef(const std::string& name, const std::string& def);
    double ReadFloatDef(const std::string& name, double def);

    void WriteInteger(const std::string& name, std::int32_t value);
    void WriteBool(const std::string& name, bool value);
    void WriteString(const std::string& name, const std::string& value);
    void WriteFloat(const std::string& name, double value);
    void DeleteValue(const std::string& name);
    bool ValueExists(const std::string& name) const;

    // Binds the window and the six value names and restores its placement.
    void RestoreWindow(QWidget* form, const std::string& posName, const std::string& sizeName,
                       const std::string& leftName, const std::string& topName, const std::string& widthName,
                       const std::string& heightName);
    bool RememberPosition() const { return rememberPosition_; }
    bool RememberSize() const { return rememberSize_; }
    void SetRememberPosition(bool on);
    void SetRememberSize(bool on);

    // Deletes every value of the key. The COM port names stay: they stand for
    // the PC's devices, not for the program's choices.
    void ResetAll();

    // The key's file: one object from OpenKey to the store's end, an erase
    // included, so the COM port name table and other threads may hold it.
    platform::OptionsFile* File() const { return file_.get(); }

private:
    void storeWindowPlacement();

    std::string root_;
    std::unique_ptr<platform::OptionsFile> file_;
    QPointer<QWidget> form_;
    std::string posName_, sizeName_, leftName_, topName_, widthName_, heightName_;
    bool rememberPosition_ = false;
    bool rememberSize_ = false;
};

// The COM port names' part of the key, kept by ResetAll.
constexpr const char* kComPortNamesPrefix = "SerialPorts/";
