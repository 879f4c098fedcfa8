#pragma once

#include <memory>
#include <mutex>
#include <string>

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/app/HostMouseEvent.h"
#include "toolkit/core/CCRect.h"

class CCDrawContext;
class CCEditor;
class HostMouseInput;
class ToolkitBackends;

// The window's content: owns the editor and its offscreen, shows the offscreen,
// carries the mouse to the editor and the editor's requests (repaint, quit,
// file choosers) to the framework.
class MainComponent : public juce::Component, public juce::AsyncUpdater
{
public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;

    // The services that act on this component are attached before the editor exists.
    explicit MainComponent(ToolkitBackends& backends);
    ~MainComponent() override;

    // Once, when the component is the window's content and before the window shows.
    void OpenEditor();
    CCEditor& Editor() { return *editor; }

    void mouseMove(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint(juce::Graphics& g) override;
    void handleAsyncUpdate() override;

    bool ChooseFileToOpen(char* path, const std::string& patterns);
    bool ChooseFileToSave(char* path, const std::string& patterns);

private:
    // How far, in pixels of the page, the window's smoothing reaches when it scales the page.
    static constexpr int kSmoothingReach = 1;

    void RepaintFlushed(const CCRect& area);
    double WindowScale() const;
    void DrawScaled(juce::Graphics& g, juce::Rectangle<int> shown, float scale);
    void Deliver(const juce::MouseEvent& e, HostMouseEvent::Kind kind, const juce::MouseWheelDetails* wheel = nullptr);
    bool Choose(const juce::String& title, const juce::File& start, const std::string& patterns, int flags,
                char* path);

    // Where both choosers start: the documents folder, or the home folder
    // while there is none; then the folder of the last confirmed choice.
    juce::String lastDirectory;
    std::unique_ptr<CCDrawContext> offscreen;
    std::unique_ptr<CCEditor> editor;
    std::unique_ptr<HostMouseInput> mouse;
    juce::Image image;
    // The union of the areas the fade thread flushed since the last update.
    std::mutex pendingLock;
    CCRect pendingArea{0, 0, 0, 0};
};
