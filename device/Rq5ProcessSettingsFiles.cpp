#include "device/Rq5Process.h"

void Rq5Process::SaveMidiConfigFile(u32) {}
void Rq5Process::SaveAllSettingsFile() {}
void Rq5Process::LoadSettingsFile(u32) {}
