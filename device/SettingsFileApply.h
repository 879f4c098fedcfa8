#pragma once

#include "device/SettingsFileReader.h"
#include "toolkit/core/CCTypes.h"

class Rq5Process;

// Sets the model from an accepted file, without notification: an all-settings
// file sets every stored setting whatever the target, a one-configuration
// file the six zone rows of configuration target - 1.
void SettingsFileApply(const SettingsFileContent& content, u32 target, Rq5Process& process);
