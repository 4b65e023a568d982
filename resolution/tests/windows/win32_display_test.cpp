// The Windows display layer over a double of user32's display calls: what it reads, what it asks
// with CDS_TEST, what it changes and what it puts back.
#include "resolution/displays/windows/win32_display.h"
#include "resolution/rules/model_display_layer.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace vorlane::resolution;

namespace {

struct Mode {
    DWORD width, height, bits, rate;
};

struct FakeDevice {
    std::wstring name;
    DWORD flags;
    Mode current;
    POINTL position;
    std::vector<Mode> modes;
};

struct Call {
    std::wstring device;
    DWORD fields;
    Mode mode;
    POINTL position;
    DWORD flags;
};

// The displays as a documented user32 shows them, and every change asked of it.
struct FakeUser32 {
    std::vector<FakeDevice> devices;
    std::vector<Call> calls;
    // The answer to each change; the display takes it when it says yes to flags 0.
    std::function<LONG(const Call&)> answer = [](const Call&) { return DISP_CHANGE_SUCCESSFUL; };
};
FakeUser32* user32 = nullptr;

FakeDevice* deviceNamed(LPCWSTR name) {
    for (FakeDevice& device : user32->devices) {
        if (!name || device.name == name)
            return &device;
    }
    return nullptr;
}

BOOL WINAPI enumDevices(LPCWSTR, DWORD index, PDISPLAY_DEVICEW device, DWORD) {
    if (index >= user32->devices.size() || device->cb != sizeof *device)
        return FALSE;
    const FakeDevice& fake = user32->devices[index];
    wcsncpy(device->DeviceName, fake.name.c_str(), 31);
    device->StateFlags = fake.flags;
    return TRUE;
}

void fill(DEVMODEW* record, const Mode& mode) {
    record->dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY;
    record->dmPelsWidth = mode.width;
    record->dmPelsHeight = mode.height;
    record->dmBitsPerPel = mode.bits;
    record->dmDisplayFrequency = mode.rate;
}

BOOL WINAPI enumSettings(LPCWSTR name, DWORD index, DEVMODEW* record) {
    FakeDevice* device = deviceNamed(name);
    if (!device || record->dmSize != sizeof *record)
        return FALSE;
    if (index == ENUM_CURRENT_SETTINGS) {
        fill(record, device->current);
        record->dmFields |= DM_POSITION;
        record->dmPosition = device->position;
        return TRUE;
    }
    if (index >= device->modes.size())
        return FALSE;
    fill(record, device->modes[index]);
    return TRUE;
}

LONG WINAPI changeSettings(LPCWSTR name, DEVMODEW* record, HWND, DWORD flags, LPVOID) {
    FakeDevice* device = deviceNamed(name);
    if (!device)
        return DISP_CHANGE_BADPARAM;
    const Call call{device->name,
                    record->dmFields,
                    {record->dmPelsWidth, record->dmPelsHeight, record->dmBitsPerPel,
                     record->dmDisplayFrequency},
                    record->dmPosition,
                    flags};
    user32->calls.push_back(call);
    const LONG result = user32->answer(call);
    if (result == DISP_CHANGE_SUCCESSFUL && flags == 0) {
        if (record->dmFields & DM_PELSWIDTH)
            device->current = call.mode;
        if (record->dmFields & DM_POSITION)
            device->position = record->dmPosition;
    }
    return result;
}

constexpr DWORD attached = DISPLAY_DEVICE_ATTACHED_TO_DESKTOP;

class Win32DisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        fake = FakeUser32{};
        user32 = &fake;
        // The primary second in the list, a neighbour on its right, and a
        // device that is not on the desktop.
        fake.devices = {
            {L"\\\\.\\DISPLAY2", attached, {1024, 768, 32, 60}, {1280, 0}, {{1024, 768, 32, 60}}},
            {L"\\\\.\\DISPLAY1",
             attached | DISPLAY_DEVICE_PRIMARY_DEVICE,
             {1280, 1024, 32, 60},
             {0, 0},
             {{1280, 1024, 32, 60},
              {1024, 768, 32, 75},
              {1024, 768, 32, 60},
              {1024, 768, 16, 75},
              {1024, 768, 16, 60},
              {800, 600, 16, 60}}},
            {L"\\\\.\\DISPLAY3", 0, {640, 480, 32, 60}, {0, 0}, {{640, 480, 32, 60}}},
        };
    }
    void TearDown() override { user32 = nullptr; }

    static std::unique_ptr<Win32Display> layer() {
        return std::make_unique<Win32Display>(
            DisplayCalls{enumDevices, enumSettings, changeSettings});
    }

    FakeUser32 fake;
};

TEST_F(Win32DisplayTest, ReadsTheAttachedDisplaysWithEveryModeAtItsDepth) {
    const auto model = layer()->read();
    ASSERT_TRUE(model);
    ASSERT_EQ(model->outputs.size(), 2u) << "the display off the desktop is left out";
    ASSERT_EQ(model->primary, std::optional<std::size_t>(1));
    EXPECT_TRUE(model->depthChanges);
    EXPECT_EQ(model->depth, 32);
    const Output& primary = model->outputs[1];
    EXPECT_EQ(primary.name, "\\\\.\\DISPLAY1");
    EXPECT_EQ(primary.currentSize, (ScreenSize{1280, 1024}));
    EXPECT_EQ(primary.currentRefreshMilliHz, 60000);
    EXPECT_EQ(primary.mode, std::optional<std::size_t>(0));
    ASSERT_EQ(primary.modes.size(), 6u);
    EXPECT_EQ(primary.modes[3].depth, 16);
    EXPECT_EQ(primary.modes[3].refreshMilliHz, 75000);
    EXPECT_EQ(model->outputs[0].x, 1280);

    ModelDisplayLayer display(layer());
    EXPECT_EQ(display.fixedDepth(), std::nullopt) << "Windows switches depths";
    EXPECT_EQ(display.currentSize(), (ScreenSize{1280, 1024}));
    ASSERT_EQ(display.mode(0), (DisplayMode{1280, 1024, 32}));
    EXPECT_EQ(display.mode(3), (DisplayMode{1024, 768, 16}));
}

TEST_F(Win32DisplayTest, AsksEveryDisplayFirstThenChangesThemForThisSessionOnly) {
    ModelDisplayLayer display(layer());
    ASSERT_TRUE(display.mode(0));
    display.change({1024, 768, 16});
    EXPECT_EQ(display.lastChange(), ChangeOutcome::Accepted);
    // The 16-bit mode at the rate in effect, then the neighbour moved with
    // the primary's right edge; each asked with CDS_TEST before any change.
    ASSERT_EQ(fake.calls.size(), 4u);
    const Call& testPrimary = fake.calls[0];
    EXPECT_EQ(testPrimary.device, L"\\\\.\\DISPLAY1");
    EXPECT_EQ(testPrimary.flags, static_cast<DWORD>(CDS_TEST));
    EXPECT_EQ(testPrimary.fields, static_cast<DWORD>(DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT |
                                                     DM_DISPLAYFREQUENCY));
    EXPECT_EQ(testPrimary.mode.bits, 16u);
    EXPECT_EQ(testPrimary.mode.rate, 60u);
    EXPECT_EQ(fake.calls[1].device, L"\\\\.\\DISPLAY2");
    EXPECT_EQ(fake.calls[1].flags, static_cast<DWORD>(CDS_TEST));
    EXPECT_EQ(fake.calls[1].fields, static_cast<DWORD>(DM_POSITION));
    EXPECT_EQ(fake.calls[1].position.x, 1024);
    EXPECT_EQ(fake.calls[2].device, L"\\\\.\\DISPLAY1");
    EXPECT_EQ(fake.calls[2].flags, 0u) << "never CDS_UPDATEREGISTRY";
    EXPECT_EQ(fake.calls[3].device, L"\\\\.\\DISPLAY2");
    EXPECT_EQ(fake.calls[3].flags, 0u);
    EXPECT_EQ(display.mode(0), (DisplayMode{1280, 1024, 32}));
    EXPECT_EQ(display.currentSize(), (ScreenSize{1024, 768}));
}

TEST_F(Win32DisplayTest, RefusalsLeaveEveryDisplayAsItWas) {
    const struct {
        const char* what;
        std::function<LONG(const Call&)> answer;
        std::size_t calls; // how many the layer makes in all
    } cases[] = {
        {"the primary's mode is refused when asked",
         [](const Call& c) { return c.flags == CDS_TEST ? DISP_CHANGE_BADMODE : 0; }, 1},
        {"the neighbour's place is refused when asked",
         [](const Call& c) {
             return c.flags == CDS_TEST && c.device == L"\\\\.\\DISPLAY2" ? DISP_CHANGE_FAILED : 0;
         },
         2},
        {"a restart would be needed for the primary",
         [](const Call& c) { return c.flags == 0 ? DISP_CHANGE_RESTART : 0; }, 3},
        {"the neighbour fails after the primary changed: the primary goes back",
         [](const Call& c) {
             return c.flags == 0 && c.device == L"\\\\.\\DISPLAY2" ? DISP_CHANGE_FAILED : 0;
         },
         5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        fake.answer = c.answer;
        ModelDisplayLayer display(layer());
        ASSERT_TRUE(display.mode(0));
        display.change({1024, 768, 16});
        EXPECT_EQ(display.lastChange(), ChangeOutcome::Refused);
        EXPECT_EQ(fake.calls.size(), c.calls);
        EXPECT_EQ(display.currentSize(), (ScreenSize{1280, 1024}));
        EXPECT_EQ(fake.devices[1].current.bits, 32u);
        EXPECT_EQ(fake.devices[0].position.x, 1280);
    }
}

TEST_F(Win32DisplayTest, AChangeSinceTheReadIsPlannedAgain) {
    ModelDisplayLayer display(layer());
    ASSERT_TRUE(display.mode(0));
    // Someone else moves the neighbour after the read.
    fake.devices[0].position = {0, 1024};
    display.change({800, 600, 16});
    EXPECT_EQ(display.lastChange(), ChangeOutcome::Accepted);
    ASSERT_EQ(fake.calls.size(), 4u);
    EXPECT_EQ(fake.calls[1].position.x, 0);
    EXPECT_EQ(fake.calls[1].position.y, 600) << "it follows the bottom edge now";
}

TEST_F(Win32DisplayTest, NoModeAtTheDepthChangesNothing) {
    ModelDisplayLayer display(layer());
    ASSERT_TRUE(display.mode(0));
    display.change({1280, 1024, 16});
    EXPECT_EQ(display.lastChange(), ChangeOutcome::Refused);
    EXPECT_TRUE(fake.calls.empty());
}

} // namespace
