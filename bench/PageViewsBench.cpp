/*
 * Times a full redraw of each editor view into a 640 x 480 offscreen against a frame copy through
 * MeasureAgainstPeer, with and without an emulated device. OpenedEditor installs the image
 * archive, the resource hook, the toolkit and an emulator bus, then opens the editor on its
 * context. ShowView switches the view through the page's view selector before timing starts. The
 * destructor drops the editor before removing the bus and exiting the toolkit.
 */
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FrameMemcpy.h"
#include "PeerRatio.h"

#include "device/CHidDevice.h"
#include "editor/CBackPage.h"
#include "editor/CCEditor.h"
#include "editor/EditorIds.h"
#include "emulator/EmulatorBus.h"
#include "platform/ResourceCipher.h"
#include "toolkit/controls/CControl.h"
#include "toolkit/core/CCHooks.h"
#include "toolkit/core/CCResourceFolder.h"
#include "toolkit/core/CCStringRegistry.h"
#include "toolkit/core/CCToolkit.h"
#include "toolkit/draw/CCDrawContext.h"

namespace
{
constexpr u32 kWidth = 640;
constexpr u32 kHeight = 480;

std::string ResourceFolder()
{
    std::vector<char> path(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
    // When the executable's path cannot be read, a relative Resources folder is used instead.
    if (n <= 0)
        return "Resources";
    return (std::filesystem::path(std::string(path.data(), static_cast<size_t>(n))).parent_path() / "Resources")
        .string();
}

// The opened editor over the built image archive, on an emulator bus so no
// real device is touched; with a device, its settings have been read.
struct OpenedEditor
{
    explicit OpenedEditor(bool withDevice)
    {
        CCStringRegistry::Set(CCSTR_BUNDLE_ID, "rq5");
        CCStringRegistry::Set(CCSTR_IMAGE_ARCHIVE, "Rq5.dat");
        CCSetResourceFolder(ResourceFolder().c_str());
        CCSetHook(CCHOOK_RESOURCE_DATA, &DecipherResourceData);
        CCInitToolkit();
        bus = std::make_shared<EmulatorBus>();
        // Without a device the bus stays empty, so the editor opens with nothing to connect to.
        if (withDevice)
            bus->Add(std::make_shared<Rq5Emulator>("RQ5-BENCH"));
        CHidDevice::SetBus(bus);
        editor = std::make_unique<CCEditor>();
        editor->requestRepaint = [](const CCRect&) {};
        editor->setAlwaysOnTop = [](bool) {};
        editor->offscreen = &ctx;
        editor->drawContext = &ctx;
        editor->Open();
    }

    ~OpenedEditor()
    {
        editor.reset();
        CHidDevice::SetBus(nullptr);
        CCExitToolkit();
        CCSetHook(CCHOOK_RESOURCE_DATA, static_cast<ResourceDataHook>(nullptr));
    }

    void ShowView(i32 view)
    {
        // If no selector is found, or it is not a CControl, nothing changes and the current view
        // is drawn.
        if (auto* selector = dynamic_cast<CControl*>(editor->page->FindChild(CCID_VIEW_SELECTOR, true)))
            selector->SetValue(view, false, false, false);
    }

    CCDrawContext ctx{kWidth, kHeight};
    std::shared_ptr<EmulatorBus> bus;
    std::unique_ptr<CCEditor> editor;
};

// The whole page with one view shown, drawn into the offscreen: 0 the
// overview, 1 to 4 configurations A to D, 5 the settings; second argument 1
// with a device (controls enabled), 0 without (controls faded).
void BM_FullRedrawOfView(benchmark::State& state)
{
    OpenedEditor opened(state.range(1) != 0);
    opened.ShowView(static_cast<i32>(state.range(0)));
    FrameMemcpy copy;
    // Draws the whole tree each call, and one frame's bytes are reported per iteration.
    MeasureAgainstPeer(state, kFullRedrawTarget, 1, [&] { opened.editor->DrawTree(&opened.ctx, true); }, copy);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kWidth * kHeight * 4);
}
// Six views times two device states make twelve runs.
BENCHMARK(BM_FullRedrawOfView)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 1}})
    ->ArgNames({"view", "device"})
    ->UseManualTime()
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
}
