#pragma once

#include <string>

#include "toolkit/core/CCTypes.h"

// Names of the MIDI controllers in three tables of 32: table 1 for 0..31 (and
// again for 32..63 and the 14-bit messages), table 2 for 64..95, table 3 for
// 96..127. Null where a controller has no name.
extern const char* const kControllerNames1[32];
extern const char* const kControllerNames2[32];
extern const char* const kControllerNames3[32];

constexpr const char* kUndefinedControllerName = "(undefined)";

// The name of controller 0..127, "(undefined)" where it has none.
const char* ControllerName(u32 controller);

// "7:Volume": the item label of a controller menu.
std::string ControllerMenuLabel(u32 controller);

// "(7b) 7:Volume" or "(14b) 7:Volume": the item label of message 0..159 of
// the controller-message menu; 128..159 are the 14-bit messages.
std::string ControllerMessageLabel(u32 message);

constexpr u32 kCurveCount = 13;
// The curves from the strongest compressor through "Linear" to the strongest expander.
extern const char* const kCurveNames[kCurveCount];
