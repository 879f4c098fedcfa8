#pragma once

#include <string>

// The udev rule that gives the logged-in user the device's node, as the
// running program has it: installed, <prefix>/lib/udev/rules.d beside
// <prefix>/bin; in the build tree, resources/linux beside bin.

// The rule's absolute path for a program in executableFolder; empty when
// neither place holds it.
std::string UdevRulePathFor(const std::string& executableFolder);
// The same for the running program.
std::string DefaultUdevRulePath();
