/*
 * Declares the message codes, the reserved ids and CCMsg, the single message type carried through
 * the page tree. Constructors and factories set code, id, value, fraction, source and text in
 * different combinations. Most forms set redraw to 1. The text form, the code-only form and the
 * default form leave it at 0, and the factories take it as an argument.
 */
#pragma once

#include "toolkit/core/CCTypes.h"

class CCPageObject;

constexpr u16 CCMSG_MOUSE_DOWN = 257;
constexpr u16 CCMSG_MOUSE_UP = 258;
constexpr u16 CCMSG_MOUSE_DOWN_OTHER = 259;
constexpr u16 CCMSG_MOUSE_UP_OTHER = 260;
constexpr u16 CCMSG_MOUSE_MOVE = 261;
constexpr u16 CCMSG_MOUSE_WHEEL = 262;
constexpr u16 CCMSG_MOUSE_DOUBLE_CLICK = 264;
constexpr u16 CCMSG_MOUSE_DOUBLE_CLICK_OTHER = 265;
constexpr u16 CCMSG_MOUSE_HIT_QUERY = 267;
constexpr u16 CCMSG_SET_VALUE = 513;
constexpr u16 CCMSG_VALUE_CHANGED = 514;
constexpr u16 CCMSG_REDRAW = 515;
constexpr u16 CCMSG_HOVER_TIMEOUT = 517;
constexpr u16 CCMSG_TIMER = 518;
constexpr u16 CCMSG_VALUE_FORWARDED = 519;
constexpr u16 CCMSG_ENABLE = 522;
constexpr u16 CCMSG_EDIT_COMMIT = 525;
constexpr u16 CCMSG_EDIT_CANCEL = 526;
constexpr u16 CCMSG_MODAL_CLOSED = 529;
constexpr u16 CCMSG_SELECT_GROUPS = 530;
constexpr u16 CCMSG_FADE_DONE = 531;
constexpr u16 CCMSG_PREF_CHANGED = 532;
constexpr u16 CCMSG_ENABLE_MASK = 544;

// CCID_NONE is passed over for hover and enable handling. CCID_DISABLED is also skipped by the
// value-push enable rule.
constexpr u32 CCID_NONE = 4096;
constexpr u32 CCID_DISABLED = 4097;

// A stack object of its sender, delivered synchronously; receivers keep neither
// the message nor its text pointer.
class CCMsg
{
public:
    CCMsg() = default;
    explicit CCMsg(u16 code) : code(code) {}
    CCMsg(u16 code, u32 id) : code(code), id(id), redraw(1) {}
    CCMsg(u16 code, u32 id, i32 value, CCPageObject* source, f32 fvalue)
        : source(source), code(code), id(id), value(value), fvalue(fvalue), redraw(1)
    {
    }
    CCMsg(u16 code, u32 id, CCPageObject* source, f32 fvalue)
        : source(source), code(code), id(id), fvalue(fvalue), redraw(1)
    {
    }
    // Used for redraw requests: id stays 0 and objectOnly limits the redraw to the source.
    CCMsg(u16 code, CCPageObject* source, u8 objectOnly)
        : source(source), code(code), redraw(1), objectOnly(objectOnly)
    {
    }
    // This form leaves redraw at 0, unlike the value forms.
    CCMsg(u16 code, u32 id, const char* text) : code(code), id(id), text(text) {}

    // The two value-setting forms cannot both be constructors: (code, id, 1, 0.5f)
    // would be ambiguous between them.
    static CCMsg Normalised(u16 code, u32 id, u8 redraw, f32 fvalue)
    {
        CCMsg m;
        m.code = code;
        m.id = id;
        m.redraw = redraw;
        m.fvalue = fvalue;
        return m;
    }
    // The integer form, which leaves fvalue at 0.
    static CCMsg Integer(u16 code, u32 id, i32 value, u8 redraw)
    {
        CCMsg m;
        m.code = code;
        m.id = id;
        m.value = value;
        m.redraw = redraw;
        return m;
    }

    CCMsg(const CCMsg&) = default;
    CCMsg& operator=(const CCMsg&) = default;
    virtual ~CCMsg() { reserved = 0; }

    // For value messages this names the sender. For hit queries the receiver fills it in.
    CCPageObject* source = nullptr;
    u16 code = 0;
    u32 id = 0;
    i32 value = 0;
    f32 fvalue = 0.0f;
    const char* text = nullptr;
    u8 disabled = 0;
    u8 redraw = 0;
    u8 objectOnly = 0;
    u8 force = 0;
    u8 deliverHidden = 0;
    u32 reserved = 0;
};
