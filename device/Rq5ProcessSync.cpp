#include "device/Rq5Process.h"

void Rq5Process::SendParameter(u32) {}
void Rq5Process::ReadAllFromDevice() {}
void Rq5Process::PushAllToDevice() {}
void Rq5Process::SendConfigBlocks(u32) {}
void Rq5Process::RefreshDeviceMenu() {}
void Rq5Process::OnConnectionChanged() {}
