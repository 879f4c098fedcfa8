#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <memory>
#include <string>

#include "editor/CCNoteRangeCtrl.h"
#include "editor/NoteNames.h"
#include "tests/fuzz/support/FuzzRequire.h"
#include "toolkit/controls/CCPanel.h"
#include "toolkit/controls/CCTextCtrl.h"
#include "toolkit/core/CCMsg.h"
#include "toolkit/core/CCToolkit.h"
#include "toolkit/text/CCEditText.h"

// Texts typed one after the other into the two fields of a note range, each in
// names or numbers mode, arrive as the in-place editor commits them. A name
// reads as a note 0..132 exactly when it starts with a letter A to G, whole
// octaves away from the semitone its letter and accidental name; after
// every commit the range is one a write may carry (low at most 126, high at
// most 127, low not above high), a text that is no note leaves it as it was, and
// each field shows its end of the range.
namespace
{
int Semitone(const char* text)
{
    constexpr int kLetters[7] = {9, 11, 0, 2, 4, 5, 7};
    const int letter = std::toupper(static_cast<unsigned char>(text[0]));
    const int accidental = text[1] == '#' ? 1 : text[1] == 'b' ? -1 : 0;
    return kLetters[letter - 'A'] + accidental;
}

void CheckName(const char* text)
{
    const int letter = std::toupper(static_cast<unsigned char>(text[0]));
    const u8 note = ParseNoteName(text);
    if (letter < 'A' || letter > 'G')
    {
        FuzzRequire(note == 255, "a text that does not start with A to G is no note name");
        return;
    }
    FuzzRequire(note <= 132, "a note name reads as a note 0..132");
    const int semitone = Semitone(text);
    // Only Cb below octave 0 is held at note 0 instead of a semitone below it.
    FuzzRequire((note - semitone) % 12 == 0 || (note == 0 && semitone == -1),
                "a note name keeps the semitone of its letter and accidental");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool toolkit = [] {
        CCInitToolkit();
        return true;
    }();
    (void)toolkit;

    FuzzedDataProvider input(data, size);
    const CCRect rect{0, 0, 130, 32};
    auto panel = std::make_unique<CCPanel>(CCRect{0, 0, 200, 60}, 0, 0, nullptr, 0);
    auto* range = new CCNoteRangeCtrl(100, rect);
    panel->AddChild(range);
    range->CreateFields(rect);
    FuzzRequire(range->lowField != nullptr && range->highField != nullptr, "the fields exist");

    while (input.remaining_bytes() > 0)
    {
        const bool names = input.ConsumeBool();
        const bool highField = input.ConsumeBool();
        const std::string typed = input.ConsumeRandomLengthString(48);
        CheckName(typed.c_str());

        range->SetDisplayMode(names ? 0 : 1);
        char committed[CCEDIT_TEXT_SIZE];
        if (!CCEditText::Clean(typed.c_str(), 127, committed))
            continue;
        const u8 lowBefore = range->Low();
        const u8 highBefore = range->High();
        CCTextCtrl* target = highField ? range->highField : range->lowField;
        CCMsg commit(CCMSG_EDIT_COMMIT, range->id, committed);
        target->HandleMessage(&commit);

        const u8 low = range->Low();
        const u8 high = range->High();
        FuzzRequire(low <= 126 && high <= 127 && low <= high,
                    "a typed note leaves a range a write may carry");
        i16 number = 0;
        const bool isNote = names ? ParseNoteName(committed) != 255 : ParseNoteNumber(committed, number);
        if (!isNote)
            FuzzRequire(low == lowBefore && high == highBefore, "a text that is no note leaves the range as it was");
        else if (names)
        {
            const int note = ParseNoteName(committed);
            if (!highField && note <= std::min<int>(highBefore, 126))
                FuzzRequire(low == note, "a low note the high end allows is taken as typed");
            if (highField && note >= std::max<int>(lowBefore, 1) && note <= 127)
                FuzzRequire(high == note, "a high note the low end allows is taken as typed");
        }
        FuzzRequire(NoteText(low, names) == range->lowField->text, "the low field shows the low note");
        FuzzRequire(NoteText(high, names) == range->highField->text, "the high field shows the high note");
    }
    return 0;
}
