#include "platform/gui/JuceNativeEditFields.h"

#include "toolkit/text/CCEditText.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <algorithm>
#include <memory>
#include <string>

namespace
{
// Applies the toolkit's rule for what an edit may take to every key and paste.
class TypedTextFilter : public juce::TextEditor::InputFilter
{
public:
    explicit TypedTextFilter(u16 maxLen) : maxLen(maxLen) {}

    juce::String filterNewText(juce::TextEditor& editor, const juce::String& newInput) override
    {
        const int kept = editor.getTotalNumChars() - editor.getHighlightedRegion().getLength();
        return juce::String(
            CCEditText::Accept(newInput.toRawUTF8(), static_cast<std::size_t>(std::max(kept, 0)), maxLen));
    }

private:
    u16 maxLen;
};

// The edit control is forgotten before the field goes, so no late key or
// focus callback reaches an edit control that was closed or deleted.
class EditField : public juce::TextEditor
{
public:
    explicit EditField(CCEditCtrl* ctrl) : ctrl(ctrl)
    {
        onReturnKey = [this] { EndEditing(); };
        onFocusLost = [this] { EndEditing(); };
    }

    void Forget() { ctrl = nullptr; }
    // Tab ends the edit like Return: with no other focusable component the
    // framework's own Tab handling would keep the focus in the field.
    bool keyPressed(const juce::KeyPress& key) override
    {
        if (key.isKeyCode(juce::KeyPress::tabKey))
        {
            EndEditing();
            return true;
        }
        return juce::TextEditor::keyPressed(key);
    }
    const char* Utf8()
    {
        utf8 = getText().toStdString();
        return utf8.c_str();
    }

private:
    void EndEditing()
    {
        if (CCEditCtrl* c = ctrl)
        {
            ctrl = nullptr;
            c->Close();
        }
    }

    CCEditCtrl* ctrl;
    std::string utf8;
};
}

void* JuceNativeEditFields::Create(void* nativeWindow, const CCRect& rect, const char* text, u32 alignment,
                                   CCEditCtrl* ctrl)
{
    auto* host = static_cast<juce::Component*>(nativeWindow);
    if (host == nullptr)
        return nullptr;
    auto field = std::make_unique<EditField>(ctrl);
    field->setMultiLine(false);
    field->setReturnKeyStartsNewLine(false);
    field->setTabKeyUsedAsCharacter(false);
    field->setPopupMenuEnabled(false);
    field->setInputFilter(new TypedTextFilter(ctrl != nullptr ? ctrl->maxLen : CCEditCtrl::kTextSize - 1), true);
    field->setFont(juce::Font().withPointHeight(10.0f));
    field->setColour(juce::TextEditor::backgroundColourId, juce::Colours::white);
    field->setColour(juce::TextEditor::textColourId, juce::Colours::black);
    field->setColour(juce::TextEditor::outlineColourId, juce::Colours::grey);
    field->setColour(juce::TextEditor::focusedOutlineColourId, juce::Colours::darkgrey);
    field->setColour(juce::TextEditor::highlightColourId, juce::Colours::lightblue);
    field->setColour(juce::TextEditor::highlightedTextColourId, juce::Colours::black);
    field->setIndents(2, 1);
    field->setJustification(alignment == 1   ? juce::Justification::centredRight
                            : alignment == 2 ? juce::Justification::centred
                                             : juce::Justification::centredLeft);
    field->setText(juce::String::fromUTF8(text != nullptr ? text : ""), false);
    // Drawn a little larger than the control, as a bezelled field is.
    field->setBounds(juce::Rectangle<int>(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top)
                         .expanded(5, 3));
    host->addAndMakeVisible(field.get());
    field->grabKeyboardFocus();
    field->selectAll();
    return field.release();
}

const char* JuceNativeEditFields::GetText(void* field)
{
    return field != nullptr ? static_cast<EditField*>(field)->Utf8() : nullptr;
}

void JuceNativeEditFields::Destroy(void* field)
{
    if (field == nullptr)
        return;
    auto* editField = static_cast<EditField*>(field);
    editField->Forget();
    editField->setVisible(false);
    if (auto* parent = editField->getParentComponent())
        parent->removeChildComponent(editField);
    // This may run inside the field's own key or focus callback: delete it
    // once that call has returned.
    std::shared_ptr<EditField> owned(editField);
    juce::MessageManager::callAsync([owned] {});
}
