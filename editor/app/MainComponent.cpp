#include "editor/app/MainComponent.h"

#include <cstring>
#include <mutex>

#include "editor/CCEditor.h"
#include "editor/app/ChosenPath.h"
#include "editor/app/HostMouseInput.h"
#include "editor/app/OffscreenCopy.h"
#include "editor/app/ToolkitBackends.h"
#include "platform/UserFolders.h"
#include "toolkit/core/CCModalScope.h"
#include "toolkit/core/CCPrefault.h"
#include "toolkit/draw/CCDrawContext.h"

namespace
{
// JUCE names ~/Documents whether or not it was ever made.
juce::String DocumentsOrHome()
{
    const juce::File documents = juce::File::getSpecialLocation(juce::File::userDocumentsDirectory);
    return juce::String::fromUTF8(ExistingFolderOrHome(documents.getFullPathName().toStdString()).c_str());
}
}

MainComponent::MainComponent(ToolkitBackends& backends)
    : lastDirectory(DocumentsOrHome()),
      image(juce::Image::ARGB, kWidth, kHeight, false)
{
    backends.AttachHost(*this);
    editor = std::make_unique<CCEditor>();
    editor->pageWidth = kWidth;
    editor->pageHeight = kHeight;
    editor->pageRect = CCRect{0, 0, kWidth, kHeight};
    editor->rect = CCRect{editor->rect.left, editor->rect.top, editor->rect.left + kWidth, editor->rect.top + kHeight};
    {
        CCLock lock(editor->mutex);
        offscreen = std::make_unique<CCDrawContext>(kWidth, kHeight);
        editor->offscreen = offscreen.get();
        editor->drawContext = offscreen.get();
    }
    editor->requestRepaint = [this](const CCRect& area) {
        // Marking the area is all a repaint does here, so the message thread marks
        // it at once; the fade thread hands it over through one update message.
        if (juce::MessageManager::existsAndIsCurrentThread())
        {
            RepaintFlushed(area);
            return;
        }
        {
            std::lock_guard<std::mutex> lock(pendingLock);
            pendingArea = pendingArea.IsEmpty() ? area : pendingArea.Union(area);
        }
        triggerAsyncUpdate();
    };
    editor->requestQuit = [] { juce::JUCEApplication::getInstance()->systemRequestedQuit(); };
    editor->chooseFileToOpen = [this](char* path, const std::string& patterns) {
        return ChooseFileToOpen(path, patterns);
    };
    editor->chooseFileToSave = [this](char* path, const std::string& patterns) {
        return ChooseFileToSave(path, patterns);
    };
    mouse = std::make_unique<HostMouseInput>(*editor);
    {
        // The first paint writes all of it.
        juce::Image::BitmapData data(image, juce::Image::BitmapData::writeOnly);
        CCPrefaultForWriting(data.data, static_cast<std::size_t>(data.lineStride) * static_cast<std::size_t>(kHeight));
    }
    setOpaque(true);
    setSize(kWidth, kHeight);
}

MainComponent::~MainComponent()
{
    // The editor joins the fade thread, the only other caller of requestRepaint,
    // before this component's update machinery goes.
    mouse.reset();
    editor.reset();
    offscreen.reset();
    cancelPendingUpdate();
}

void MainComponent::OpenEditor()
{
    editor->nativeWindow = static_cast<juce::Component*>(this);
    editor->Open();
    {
        CCLock lock(editor->mutex);
        editor->drawingEnabled = 1;
        editor->Redraw(offscreen.get(), nullptr);
    }
    editor->open = 1;
}

void MainComponent::Deliver(const juce::MouseEvent& e, HostMouseEvent::Kind kind, const juce::MouseWheelDetails* wheel)
{
    HostMouseEvent event;
    event.kind = kind;
    event.left = e.mods.isLeftButtonDown();
    event.clicks = e.getNumberOfClicks();
    event.x = e.x;
    event.y = e.y;
    event.positionX = e.position.x;
    event.positionY = e.position.y;
    event.downX = e.mouseDownPosition.x;
    event.downY = e.mouseDownPosition.y;
    event.screenX = e.getScreenX();
    event.screenY = e.getScreenY();
    event.shift = e.mods.isShiftDown();
    event.ctrl = e.mods.isCtrlDown();
    if (wheel != nullptr)
    {
        event.wheelDeltaY = wheel->deltaY;
        event.wheelReversed = wheel->isReversed;
    }
    mouse->Deliver(event);
}

void MainComponent::mouseMove(const juce::MouseEvent& e) { Deliver(e, HostMouseEvent::Kind::move); }
void MainComponent::mouseDown(const juce::MouseEvent& e) { Deliver(e, HostMouseEvent::Kind::down); }
void MainComponent::mouseDrag(const juce::MouseEvent& e) { Deliver(e, HostMouseEvent::Kind::drag); }
void MainComponent::mouseUp(const juce::MouseEvent& e) { Deliver(e, HostMouseEvent::Kind::up); }

// The double click went to the editor with the second press already.
void MainComponent::mouseDoubleClick(const juce::MouseEvent&) {}

void MainComponent::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    Deliver(e, HostMouseEvent::Kind::wheel, &wheel);
}

void MainComponent::handleAsyncUpdate()
{
    CCRect area;
    {
        std::lock_guard<std::mutex> lock(pendingLock);
        area = pendingArea;
        pendingArea = CCRect{0, 0, 0, 0};
    }
    if (!area.IsEmpty())
        RepaintFlushed(area);
}

// Scaled up, the window smooths the image: a device pixel next to the area mixes in the
// area's edge, so it is repainted with it, or it keeps the mix of the old pixels.
void MainComponent::RepaintFlushed(const CCRect& area)
{
    juce::Rectangle<int> shown(area.left, area.top, area.Width(), area.Height());
    if (!juce::approximatelyEqual(WindowScale(), 1.0))
        shown = shown.expanded(kSmoothingReach).getIntersection(getLocalBounds());
    repaint(shown);
}

// Device pixels per pixel of the page: the desktop's scale, which the window's peer
// applies, times the framework's own, which lies between the window and its peer.
double MainComponent::WindowScale() const
{
    const juce::ComponentPeer* peer = getPeer();
    if (peer == nullptr)
        return 1.0;
    return peer->getPlatformScaleFactor() * juce::Component::getApproximateScaleFactorForComponent(this) *
           juce::Desktop::getInstance().getGlobalScaleFactor();
}

void MainComponent::paint(juce::Graphics& g)
{
    if (offscreen == nullptr)
        return;
    // Only what this paint shows is copied: a lamp's pulse step repaints the lamp alone.
    const juce::Rectangle<int> shown = g.getClipBounds().getIntersection(image.getBounds());
    {
        // The fade thread draws into the offscreen under this lock.
        CCLock lock(editor->mutex);
        const CCBitmap& pixels = *offscreen->GetTarget();
        const CCRect& bounds = offscreen->GetBounds();
        const auto width = static_cast<i32>(static_cast<u16>(bounds.right - bounds.left));
        const auto height = static_cast<i32>(static_cast<u16>(bounds.bottom - bounds.top));
        juce::Image::BitmapData data(image, juce::Image::BitmapData::writeOnly);
        CopyOffscreenArea(pixels, data.data, data.lineStride, shown.getX(), shown.getY(),
                          std::min(shown.getRight(), width), std::min(shown.getBottom(), height));
    }
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    if (juce::approximatelyEqual(scale, 1.0f))
        g.drawImageAt(image, 0, 0);
    else
        DrawScaled(g, shown, scale);
}

// Scaling an image, the framework covers the last column of the area it draws only to
// 255/256: a flush would leave a faint line at its right edge where a full repaint has
// none. So the page is scaled into device pixels of its own, one column wider than the
// area, and those are copied one to one, the wider column outside the clip.
void MainComponent::DrawScaled(juce::Graphics& g, juce::Rectangle<int> shown, float scale)
{
    const juce::Rectangle<int> device = (shown.toFloat() * scale).getSmallestIntegerContainer();
    juce::Image scaled(juce::Image::ARGB, device.getWidth() + 1, device.getHeight(), true);
    {
        juce::Graphics into(scaled);
        into.addTransform(juce::AffineTransform::scale(scale).translated(static_cast<float>(-device.getX()),
                                                                         static_cast<float>(-device.getY())));
        into.drawImageAt(image, 0, 0);
    }
    g.addTransform(juce::AffineTransform::scale(1.0f / scale));
    g.setImageResamplingQuality(juce::Graphics::lowResamplingQuality);
    g.drawImageAt(scaled, device.getX(), device.getY());
}

bool MainComponent::Choose(const juce::String& title, const juce::File& start, const std::string& patterns, int flags,
                           char* path)
{
    juce::FileChooser chooser(title, start, juce::String::fromUTF8(patterns.c_str()), true);
    path[0] = '\0';
    bool chosen = false;
    {
        CCModalScope modal;
        chosen = chooser.showDialog(flags, nullptr);
    }
    if (!chosen)
        return false;
    const juce::File result = chooser.getResult();
    if (!CopyChosenPath(result.getFullPathName().toStdString(), path))
        return false;
    lastDirectory = result.getParentDirectory().getFullPathName();
    return true;
}

bool MainComponent::ChooseFileToOpen(char* path, const std::string& patterns)
{
    return Choose("Please select the file you want to load...", juce::File(lastDirectory), patterns,
                  juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles, path);
}

bool MainComponent::ChooseFileToSave(char* path, const std::string& patterns)
{
    const juce::File start(lastDirectory + "/" + juce::String::fromUTF8(path, int(strnlen(path, RQ5_PATH_BUFFER_SIZE))));
    // The dialog does not ask before it names an existing file: the editor asks
    // once the name has its extension, so that a name typed with or without it
    // gets the same question.
    return Choose("Please select the file you want to save...", start, patterns,
                  juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles, path);
}
