/*
 * Lets app tests see a window's device pixels without a display. repaint queues each asked area,
 * clipped to the window and scaled to device pixels. performAnyPendingRepaintsNow paints the
 * component once over the queue's bounding box and copies only the queued areas into a
 * device-sized image that lasts from one repaint to the next. Pixels() shows what a run of partial
 * repaints has left, and FullRepaint gives what a full expose would draw, so the two can be
 * compared. setBounds drops the stored image, and the next repaint starts from a cleared one of
 * the new size.
 */
#pragma once

#include <cstring>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

// A window without a display that repaints as the framework's X11 window does: the
// areas asked for are scaled to device pixels by the desktop's scale, and a repaint
// draws only them, with the component scaled up, into the device pixels the window
// keeps from one repaint to the next.
class ScaledWindowPeer : public juce::ComponentPeer
{
public:
    ScaledWindowPeer(juce::Component& window, int styleFlags, double desktopScale)
        : juce::ComponentPeer(window, styleFlags), desktopScale(desktopScale)
    {
    }

    // The window's device pixels as they stand; empty before the first repaint.
    const juce::Image& Pixels() const { return pixels; }
    // The device pixels the last repaint drew.
    juce::Rectangle<int> LastRepaintedArea() const { return lastRepainted; }

    // What an expose of the whole window shows, drawn afresh.
    juce::Image FullRepaint()
    {
        // Image copies share pixel data. Dropping pixels first makes the paint allocate a fresh
        // cleared image, which leaves the kept image untouched until it is put back. Areas already
        // queued are painted into the fresh image and leave the queue.
        juce::Image saved = pixels;
        pixels = juce::Image();
        repaint(bounds.withZeroOrigin());
        performAnyPendingRepaintsNow();
        juce::Image full = pixels;
        pixels = saved;
        return full;
    }

    void repaint(const juce::Rectangle<int>& area) override
    {
        // Clipping in window coordinates before scaling keeps every queued area inside the device
        // image; at scale 2 an area (5, 5, 10, 10) is queued as (10, 10, 20, 20).
        pending.add(area.getIntersection(bounds.withZeroOrigin()) * desktopScale);
    }

    void performAnyPendingRepaintsNow() override
    {
        // Clearing the queue before painting keeps any repaint asked during the paint for the next
        // call instead of losing it.
        const juce::RectangleList<int> areas = pending;
        pending.clear();
        const juce::Rectangle<int> total = areas.getBounds();
        // An empty queue, or one holding only areas outside the window, leaves the pixels and the
        // last repainted area unchanged.
        if (total.isEmpty())
            return;
        if (pixels.isNull())
            pixels = juce::Image(juce::Image::ARGB, DeviceBounds().getWidth(), DeviceBounds().getHeight(), true);
        juce::Image drawn(juce::Image::ARGB, total.getWidth(), total.getHeight(), true);
        juce::RectangleList<int> clip(areas);
        clip.offsetAll(-total.getX(), -total.getY());
        {
            // The scale applies before the origin shift: at scale 2 with the box at (10, 10),
            // logical point (5, 5) lands on pixel (0, 0) of the drawn image.
            auto context = getComponent().getLookAndFeel().createGraphicsContext(drawn, -total.getPosition(), clip);
            context->addTransform(juce::AffineTransform::scale(static_cast<float>(desktopScale)));
            handlePaint(*context);
        }
        const juce::Image::BitmapData from(drawn, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData to(pixels, juce::Image::BitmapData::writeOnly);
        // Only the queued areas are copied, row by row. Areas (0, 0, 10, 10) and (90, 90, 10, 10)
        // paint a 100 by 100 box but copy two 10 by 10 squares, and the rest keeps what earlier
        // repaints left.
        for (const juce::Rectangle<int>& area : areas)
            for (int y = area.getY(); y < area.getBottom(); ++y)
                std::memcpy(to.getPixelPointer(area.getX(), y),
                            from.getPixelPointer(area.getX() - total.getX(), y - total.getY()),
                            static_cast<size_t>(area.getWidth() * from.pixelStride));
        // Records the bounding box, which can be larger than the pixels actually copied.
        lastRepainted = total;
    }

    double getPlatformScaleFactor() const noexcept override { return desktopScale; }
    void setBounds(const juce::Rectangle<int>& newBounds, bool) override
    {
        bounds = newBounds;
        // Areas already queued stay queued, clipped against the old bounds.
        pixels = juce::Image();
    }
    juce::Rectangle<int> getBounds() const override { return bounds; }

    void* getNativeHandle() const override { return nullptr; }
    void setVisible(bool) override {}
    void setTitle(const juce::String&) override {}
    juce::Point<float> localToGlobal(juce::Point<float> p) override { return p + bounds.getPosition().toFloat(); }
    juce::Point<float> globalToLocal(juce::Point<float> p) override { return p - bounds.getPosition().toFloat(); }
    void setMinimised(bool) override {}
    bool isMinimised() const override { return false; }
    void setFullScreen(bool) override {}
    bool isFullScreen() const override { return false; }
    void setIcon(const juce::Image&) override {}
    bool contains(juce::Point<int> p, bool) const override { return bounds.withZeroOrigin().contains(p); }
    OptionalBorderSize getFrameSizeIfPresent() const override { return {}; }
    juce::BorderSize<int> getFrameSize() const override { return {}; }
    bool setAlwaysOnTop(bool) override { return false; }
    void toFront(bool) override {}
    void toBehind(juce::ComponentPeer*) override {}
    bool isFocused() const override { return false; }
    void grabFocus() override {}
    void textInputRequired(juce::Point<int>, juce::TextInputTarget&) override {}
    void setAlpha(float) override {}
    juce::StringArray getAvailableRenderingEngines() override { return {"Software Renderer"}; }

private:
    // The window's size in device pixels at the origin, which is also the size of the pixels
    // image.
    juce::Rectangle<int> DeviceBounds() const { return bounds.withZeroOrigin() * desktopScale; }

    const double desktopScale;
    juce::Rectangle<int> bounds;
    juce::RectangleList<int> pending;
    juce::Rectangle<int> lastRepainted;
    juce::Image pixels;
};
