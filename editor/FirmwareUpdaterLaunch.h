#pragma once

#include <string>
#include <vector>

// The firmware updater is a program of its own beside the editor's executable.

// Its path, "Firmware Updater" in the executable's folder; empty when that
// folder cannot be found or the path would not fit a 1,024-byte buffer.
std::string DefaultFirmwareUpdaterPath();

// The updater's argument vector for a firmware file: its own name, the file's
// path in double quotes after "-path:", and the device's update-mode id.
std::vector<std::string> FirmwareUpdaterArguments(const std::string& firmwarePath);

// Starts the updater and waits until it ends; its exit status is not looked
// at. False when it could not be started or the wait failed.
bool RunFirmwareUpdaterProgram(const std::string& program, const std::string& firmwarePath);
