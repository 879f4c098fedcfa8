/*
 * Maps MIDI controller numbers to display names through three tables of 32 entries and builds menu
 * labels from them. ControllerName picks a table by the number's range and turns an empty entry
 * into kUndefinedControllerName; both label functions format a number together with that name.
 * Controllers 32..63 reuse the first table, and any number of 128 or more gets the undefined name.
 */
#include "editor/ControllerNames.h"

#include <cstdio>

// An empty string marks a controller with no name; ControllerName shows kUndefinedControllerName
// in its place.
const char* const kControllerNames1[32] = {
    "Bank Sel", "Mod Wheel", "Breath",    "",          "Foot Pedal", "Porta.Time", "Data Entry", "Volume",
    "Balance",  "",          "Pan",       "Expression", "FX Ctrl 1", "FX Ctrl 2",  "",           "",
    "Slider 1", "Slider 2",  "Slider 3",  "Slider 4",  "",           "",           "",           "",
    "",         "",          "",          "",          "",           "",           "",           "",
};

const char* const kControllerNames2[32] = {
    "Sustain Pedal",    "Portamento Pedal", "Sustenuto Pedal", "Soft Pedal",      "Legato Pedal",
    "Hold 2 Pedal",     "Sound Variation",  "Sound Timbre",    "Sound Release Time", "Sound Attack Time",
    "Sound Brightness", "Sound Control 6",  "Sound Control 7", "Sound Control 8", "Sound Control 9",
    "Sound Control 10", "GP Button 1",      "GP Button 2",     "GP Button 3",     "GP Button 4",
    "Portamento Ctrl",  "",                 "",                "",                "",
    "",                 "",                 "Effects Level",   "Tremulo Level",   "Chorus Level",
    "Celeste Level",    "Phaser Level",
};

const char* const kControllerNames3[32] = {
    "Data Inc",    "Data Dec",     "NRPN (fine)",  "NRPN (coarse)", "RPN (fine)", "RPN (coarse)", "", "",
    "",            "",             "",             "",              "",           "",             "", "",
    "",            "",             "",             "",              "",           "",             "", "",
    "All Snd Off", "All Ctrl Off", "Local on/off", "All Notes Off", "Omni Off",   "Omni On",      "Mono Mode",
    "Poly Mode",
};

// Index 6 is "Linear", with six compressors before it and six expanders after it.
const char* const kCurveNames[kCurveCount] = {
    "Compressor 6", "Compressor 5", "Compressor 4", "Compressor 3", "Compressor 2", "Compressor 1", "Linear",
    "Expander 1",   "Expander 2",   "Expander 3",   "Expander 4",   "Expander 5",   "Expander 6",
};

const char* ControllerName(u32 controller)
{
    const char* name = "";
    // The modulo makes 32..63 read the same entries as 0..31: 39 % 32 = 7 gives "Volume", as 7
    // does.
    if (controller < 64)
        name = kControllerNames1[controller % 32];
    else if (controller < 96)
        name = kControllerNames2[controller - 64];
    else if (controller < 128)
        name = kControllerNames3[controller - 96];
    // An empty table entry, or a controller of 128 or more that left name as "", gives the
    // undefined name.
    return name[0] != '\0' ? name : kUndefinedControllerName;
}

std::string ControllerMenuLabel(u32 controller)
{
    char label[64] = {};
    // For example, 7 gives "7:Volume" and 3 gives "3:(undefined)"; snprintf cuts anything longer
    // than 63 characters.
    std::snprintf(label, sizeof label, "%u:%s", controller, ControllerName(controller));
    return label;
}

std::string ControllerMessageLabel(u32 message)
{
    // Messages from 128 up are the 14-bit form of controller message - 128: 135 gives "(14b)
    // 7:Volume", while 7 gives "(7b) 7:Volume".
    const bool wide = message >= 128;
    const u32 number = wide ? message - 128 : message;
    char label[64] = {};
    std::snprintf(label, sizeof label, "(%sb) %u:%s", wide ? "14" : "7", number, ControllerName(number));
    return label;
}
