/*
 * Checks LinearDrummingMatrix, a 3 by 3 grid of LEDs in which each row is a voice (BD, SN, HH) and
 * each column is one of three priority levels, backed by the linear_priority parameters of a
 * ParameterHost. Clicks and drags reach the grid through getOverlay, which finds a cell by
 * dividing a point by the 55 by 58 cell size. A change writes all three parameters inside gestures
 * and calls the write callback once, and updateFromParameters reads the parameters back into
 * levels and LED states. triggerPass and triggerBlock flash single LEDs with LightTiming's hold,
 * fade and step. Given a mapping manager, the matrix also listens for voice names for as long as
 * it exists.
 */
#include "gui/widgets/LinearDrummingMatrix.h"
#include "tests/gui/widgets/WidgetFixture.h"
#include "tests/support/ParameterHost.h"
#include "tools/mivo-snapshot/WidgetGallery.h"

#include <vector>

namespace mivo::gui_test
{
namespace
{
// The ids are in row order, so the gesture log is compared against their parameter indices in this
// order.
const char* const priorityIds[] = {"linear_priority_bd", "linear_priority_sn", "linear_priority_hh"};

// Records which parameters begin a gesture, in order.
struct GestureLog : juce::AudioProcessorParameter::Listener
{
    std::vector<int> begun;
    void parameterValueChanged(int, float) override {}
    void parameterGestureChanged(int index, bool starting) override
    {
        // Only gesture starts are kept; ends are counted by GestureCounter in the fixture.
        if (starting)
            begun.push_back(index);
    }
};

class Matrix : public WidgetFixture
{
protected:
    Matrix()
    {
        matrix.setLookAndFeel(&look);
        // 166 by 174 is three 55-pixel columns plus one spare pixel, by three 58-pixel rows.
        matrix.setBounds(0, 0, 166, 174);
    }
    // Detaches the fixture's look before the members go.
    ~Matrix() override { matrix.setLookAndFeel(nullptr); }

    void clickAt(int x, int y) { click(matrix.getOverlay(), {float(x), float(y)}); }

    float normalised(const char* id) { return host.apvts.getParameter(id)->getValue(); }

    // Declaration order matters: host must exist before gestures and matrix, which both take it.
    test::ParameterHost host;
    GestureCounter gestures{host};
    int writes = 0;
    // Each call of the last constructor argument counts one reported write.
    LinearDrummingMatrix matrix{host.apvts, ColorScheme::dark(), [this] { ++writes; }};
};
} // namespace

// Cell (r, c) starts at (55c, 58r), and its 23-pixel LED sits 16 in and 17 down, so LED (1, 2) is
// at (126, 75). The row picks the voice and the column the priority, so column 2 is Priority 3.
TEST_F(Matrix, LedsSit23PixelsWideInTheirCells)
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(matrix.getLed(r, c).getBounds(),
                      juce::Rectangle<int>(16 + 55 * c, 17 + 58 * r, 23, 23));
    EXPECT_EQ(matrix.getLed(0, 2).getTitle(), "BD Linear Drumming Priority 3");
    EXPECT_EQ(matrix.getLed(2, 0).getTitle(), "HH Linear Drumming Priority 1");
}

TEST_F(Matrix, ClickingACellWritesAllThreeThenReportsTheWrite)
{
    GestureLog log;
    for (const auto* id : priorityIds)
        host.apvts.getParameter(id)->addListener(&log);

    // x = 120 divides to column 2 and y = 68 to row 1: the snare at its highest level, stored as
    // normalised 1.0.
    clickAt(2 * 55 + 10, 58 + 10); // row 1, column 2
    EXPECT_EQ(normalised("linear_priority_sn"), 1.0f);
    EXPECT_EQ(matrix.getLevel(1), 2);
    EXPECT_TRUE(matrix.getLed(1, 2).isLit());
    EXPECT_FALSE(matrix.getLed(1, 0).isLit());
    std::vector<int> expected;
    for (const auto* id : priorityIds)
        expected.push_back(host.apvts.getParameter(id)->getParameterIndex());
    // All three parameters begin a gesture in row order, although only the snare changed.
    EXPECT_EQ(log.begun, expected);
    EXPECT_EQ(gestures.totalEnds(), 3);
    EXPECT_EQ(writes, 1);

    // A click on the cell that is already lit writes nothing and begins no gesture.
    clickAt(2 * 55 + 10, 58 + 10); // the lit cell
    EXPECT_EQ(gestures.totalBegins(), 3);
    EXPECT_EQ(writes, 1);
    for (const auto* id : priorityIds)
        host.apvts.getParameter(id)->removeListener(&log);
}

TEST_F(Matrix, PressesOutsideTheCellsOrBeforeLayoutDoNothing)
{
    clickAt(165, 10); // the remainder column: 165 / 55 = 3
    // y = 174 divides to row 3, one past the last row.
    clickAt(10, 174 - 0);
    EXPECT_EQ(writes, 0);

    // A matrix that was never given bounds has no cells, so clicks and double-clicks on it do
    // nothing.
    LinearDrummingMatrix unplaced{host.apvts, ColorScheme::dark(), [this] { ++writes; }};
    click(unplaced.getOverlay(), {1.0f, 1.0f});
    unplaced.getOverlay().mouseDoubleClick(mouseEvent(unplaced.getOverlay(), {1.0f, 1.0f}, {}, 2));
    EXPECT_EQ(writes, 0);
}

// Every new cell entered during a drag sets that row's level, including when the drag crosses into
// another row. Two cells change here, so there are two writes.
TEST_F(Matrix, DraggingAcrossARowPicksEachLevelPassedOver)
{
    auto& overlay = matrix.getOverlay();
    press(overlay, {10.0f, 10.0f});
    overlay.mouseDrag(mouseEvent(overlay, {60.0f, 10.0f}));
    overlay.mouseDrag(mouseEvent(overlay, {70.0f, 10.0f})); // same cell: nothing new
    overlay.mouseDrag(mouseEvent(overlay, {60.0f, 70.0f})); // down the column: the snare
    // Above or left of the matrix: integer division would round -20 / 58 to row 0.
    overlay.mouseDrag(mouseEvent(overlay, {120.0f, -20.0f}));
    // A negative x is ignored in the same way.
    overlay.mouseDrag(mouseEvent(overlay, {-20.0f, 10.0f}));
    release(overlay, {60.0f, 70.0f});
    EXPECT_EQ(matrix.getLevel(0), 1);
    EXPECT_EQ(matrix.getLevel(1), 1);
    EXPECT_EQ(writes, 2);
}

// Plain value 2 is Priority 3 on each voice. A double-click in column 0 sets all three back to
// Priority 1.
TEST_F(Matrix, DoubleClickInColumnZeroSetsAllToPriority1)
{
    for (const auto* id : priorityIds)
        host.set(id, 2.0f);
    matrix.updateFromParameters();
    matrix.getOverlay().mouseDoubleClick(mouseEvent(matrix.getOverlay(), {20.0f, 150.0f}, {}, 2));
    for (const auto* id : priorityIds)
    {
        auto* parameter = host.apvts.getParameter(id);
        EXPECT_EQ(parameter->getCurrentValueAsText(), "Priority 1") << id;
    }
    EXPECT_EQ(writes, 1);
    // The write is reported even when every level already matches.
    matrix.getOverlay().mouseDoubleClick(mouseEvent(matrix.getOverlay(), {20.0f, 150.0f}, {}, 2));
    EXPECT_EQ(writes, 2) << "also when nothing changed";
}

// Normalised values below 0.25 map to level 0, values below 0.75 to level 1 and the rest to level
// 2. Values outside 0..1 clamp to the nearest end.
TEST_F(Matrix, LevelsFollowTheParametersAndRepaintOnlyChangedLeds)
{
    const struct
    {
        float normalised;
        int level;
    } cases[] = {{0.0f, 0}, {0.24f, 0}, {0.25f, 1}, {0.74f, 1}, {0.75f, 2}, {1.0f, 2}, {-1.0f, 0}, {3.0f, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(LinearDrummingMatrix::levelFromNormalised(c.normalised), c.level) << c.normalised;

    host.set("linear_priority_sn", 2.0f);
    matrix.updateFromParameters();
    EXPECT_EQ(matrix.getLevel(1), 2);

    auto& unchanged = countRepaints(matrix.getLed(0, 0));
    auto& lit = countRepaints(matrix.getLed(0, 2));
    // Reading parameters that have not changed repaints no LED.
    matrix.updateFromParameters();
    EXPECT_EQ(unchanged.repaints + lit.repaints, 0);
    // Moving BD from level 0 to level 2 turns LED (0, 0) off and LED (0, 2) on, one repaint each.
    host.set("linear_priority_bd", 2.0f);
    matrix.updateFromParameters();
    EXPECT_EQ(unchanged.repaints, 1);
    EXPECT_EQ(lit.repaints, 1);
}

// A pass holds full brightness for 75 ms at 120 bpm and then falls by a factor of 0.78 per 16 ms,
// as a PatternLED does. A further 400 ms takes it past the cut-off to zero.
TEST_F(Matrix, PassFlashHoldsThenFadesAndBlockFlashLastsOneStep)
{
    matrix.triggerPass(0, 120.0);
    auto& led = matrix.getLed(0, 0);
    EXPECT_TRUE(led.isFlashing());
    clock.advance(74);
    tick(led);
    EXPECT_EQ(led.getBrightness(), 1.0f);
    clock.advance(1 + 16);
    tick(led);
    EXPECT_FLOAT_EQ(led.getBrightness(), 0.78f);
    clock.advance(16);
    tick(led);
    EXPECT_FLOAT_EQ(led.getBrightness(), 0.6084f);
    clock.advance(400);
    tick(led);
    EXPECT_EQ(led.getBrightness(), 0.0f);
    EXPECT_FALSE(led.isFlashing());

    // The snare's note blocked by the kick: the snare row's LED under the kick's level.
    host.set("linear_priority_bd", 1.0f);
    matrix.updateFromParameters();
    // triggerBlock(row, blocker) flashes the LED in the blocked row under the blocker's level. BD
    // is now at level 1, so LED (1, 1) flashes.
    matrix.triggerBlock(1, 0, 120.0);
    auto& blocked = matrix.getLed(1, 1);
    EXPECT_TRUE(blocked.isBlockFlash());
    // A block flash is steady: full for the 125 ms step, then dark at once.
    clock.advance(124);
    tick(blocked);
    EXPECT_EQ(blocked.getBrightness(), 1.0f);
    clock.advance(1);
    tick(blocked);
    EXPECT_EQ(blocked.getBrightness(), 0.0f);
    EXPECT_FALSE(blocked.isFlashing());
}

// At 200 bpm the step would be 75 ms and is raised to the 100 ms minimum, and 0 bpm falls back to
// 100 ms as well. LED (0, 0) lights because HH, the blocker, sits at level 0.
TEST_F(Matrix, FlashTimeIs100MillisecondsAt200BpmOrWithoutTempo)
{
    for (const double bpm : {200.0, 0.0})
    {
        matrix.triggerBlock(0, 2, bpm);
        auto& led = matrix.getLed(0, 0);
        clock.advance(99);
        tick(led);
        EXPECT_EQ(led.getBrightness(), 1.0f) << bpm;
        clock.advance(1);
        tick(led);
        EXPECT_EQ(led.getBrightness(), 0.0f) << bpm;
    }
}

// Rows or blockers outside 0..2 flash nothing.
TEST_F(Matrix, EventsOutsideTheVoicesFlashNothing)
{
    matrix.triggerBlock(0, -1, 120.0);
    matrix.triggerBlock(0, 3, 120.0);
    matrix.triggerBlock(-1, 0, 120.0);
    matrix.triggerBlock(3, 0, 120.0);
    matrix.triggerPass(3, 120.0);
    matrix.triggerPass(-1, 120.0);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_FALSE(matrix.getLed(r, c).isFlashing()) << r << c;
}

// HH blocked by itself lands on the LED already passing, LED (2, 0). It switches to a block flash
// at full brightness while the timer keeps its 16 ms interval.
TEST_F(Matrix, ARetriggerKeepsTheRunningTimer)
{
    matrix.triggerPass(2, 120.0);
    clock.advance(50);
    matrix.triggerBlock(2, 2, 120.0);
    auto& led = matrix.getLed(2, 0);
    EXPECT_TRUE(led.isBlockFlash());
    EXPECT_EQ(led.getBrightness(), 1.0f);
    EXPECT_EQ(led.getTimerInterval(), 16);
}

TEST_F(Matrix, DefaultAndPassPixels)
{
    const auto& dark = ColorScheme::dark();
    // The matrix renders without the fixture's look here, and the look is put back at the end.
    matrix.setLookAndFeel(nullptr);
    const auto idle = snapshot::renderWidget(matrix, dark);
    // The level-0 LED of each voice shows its voice colour near its top edge at y = 20 while its
    // centre stays background. BD's level-1 LED at x = 82 stays dark.
    EXPECT_EQ(hex(pixel(idle, 27, 20)), "#ff4757");
    EXPECT_EQ(hex(pixel(idle, 82, 20)), "#313135");
    EXPECT_EQ(hex(pixel(idle, 27, 78)), "#5f9fec");
    EXPECT_EQ(hex(pixel(idle, 27, 136)), "#feca57");
    EXPECT_EQ(hex(pixel(idle, 27, 28)), hex(dark.background));
    matrix.triggerPass(0, 120.0);
    const auto passing = snapshot::renderWidget(matrix, dark);
    // During a pass, the centre of BD's level-0 LED takes the colour of its top edge.
    EXPECT_EQ(hex(pixel(passing, 27, 28)), "#ff4757");
    matrix.setLookAndFeel(&look);
}

TEST_F(Matrix, ListensForVoiceNamesWhileItLives)
{
    // A local subclass exposes makeProcessor. TestBody must be defined because the bed is a test
    // fixture class.
    class Bed : public GuiTestBed
    {
        void TestBody() override {}

    public:
        using GuiTestBed::makeProcessor;
    };
    Bed bed;
    auto& processor = bed.makeProcessor();
    ASSERT_NE(processor.midiMappingManager, nullptr);
    {
        // With the mapping manager passed in, the matrix hears name changes until it is destroyed
        // at the end of this block.
        LinearDrummingMatrix named{
            processor.apvts, processor.colorScheme, {}, processor.midiMappingManager.get()};
        processor.midiMappingManager->setInstrumentName(0, "KICK");
    }
    processor.midiMappingManager->setInstrumentName(0, "BOOM"); // no listener left behind
    // The test passes if renaming after the matrix is gone reaches no destroyed listener.
    SUCCEED();
}

} // namespace mivo::gui_test
