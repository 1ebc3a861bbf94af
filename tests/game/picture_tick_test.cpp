// The picture tick: which files it loads into the player picture, and every way a file can be bad.
#include "support/child_process.h"
#include "support/game_session.h"
#include "support/jpeg_fixtures.h"
#include "support/sanitizer_build.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include "forms/exception.h"
#include "gfx/jpeg.h"

#include <filesystem>
#include <fstream>
#include <optional>

#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using fixtures::Bytes;
using Unit15::Game;

constexpr int kEmbeddedWidth = 100;
// The picture files have different widths, so the player picture tells which one it holds.
constexpr int kFrame1Width = 40;
constexpr int kFrame2Width = 60;
constexpr int kHitWidth = 80;

Bytes Picture(int width, int height) { return fixtures::EncodeJpeg({ .width = width, .height = height }); }

void WritePictures(bool withFrame1 = true)
{
    if (withFrame1)
        fixtures::WriteFile("1.jpg", Picture(kFrame1Width, 30));
    fixtures::WriteFile("2.jpg", Picture(kFrame2Width, 45));
    fixtures::WriteFile("3.jpg", Picture(kHitWidth, 60));
}

class PictureTick : public ::testing::Test {
protected:
    PictureTick() { WritePictures(); }
    int Shown() { return game.form->Image2->Picture().Width(); }
    // A picture tick, and the messages it leaves: a new picture arrives from its decoder.
    void Tick()
    {
        game.form->Timer2Timer(nullptr);
        ASSERT_TRUE(game.RunFor(0));
    }

    TempCurrentDir dir;
    GameSession game;
};

TEST_F(PictureTick, LoadsTheFrameFileThatPictureFrameNames)
{
    const struct {
        int found;
        int loadedWidth;
        int after;
    } cases[] = { { 1, kFrame1Width, 1 }, { 2, kFrame2Width, 2 }, { 3, kFrame1Width, 1 }, { 4, kFrame1Width, 1 }, { 1000, kFrame1Width, 1 } };
    for (const auto& c : cases) {
        Game.PictureFrame = c.found;
        Game.RecentHits = 0;
        Tick();
        EXPECT_EQ(Shown(), c.loadedWidth) << c.found;
        EXPECT_EQ(Game.PictureFrame, c.after) << c.found;
    }
}

TEST_F(PictureTick, LoadsTheHitPictureWhileRecentHitsSelectsIt)
{
    const struct {
        int found;
        int after;
        bool hitPicture;
    } cases[] = { { 0, 0, false }, { 1, 1, true }, { 2, 2, false }, { 3, 1, true }, { 7, 1, true } };
    for (const auto& c : cases) {
        Game.PictureFrame = 1;
        Game.RecentHits = c.found;
        Tick();
        EXPECT_EQ(Shown(), c.hitPicture ? kHitWidth : kFrame1Width) << c.found;
        EXPECT_EQ(Game.RecentHits, c.after) << c.found;
    }
}

TEST_F(PictureTick, FromTheStartTheHitPictureShowsAndSteadyTicksLoadFrameOne)
{
    game.form->Timer1->SetEnabled(false);
    game.Show();
    EXPECT_EQ(Shown(), kEmbeddedWidth);
    ASSERT_TRUE(game.RunFor(260));
    EXPECT_EQ(Shown(), kHitWidth);
    Game.RecentHits = 0;
    Game.PictureFrame = 3; // two snowfall ticks since the last picture tick
    ASSERT_TRUE(game.RunFor(250));
    EXPECT_EQ(Shown(), kFrame1Width);
}

TEST_F(PictureTick, AFrameTickAfterASingleSnowfallTickLoadsFrameTwo)
{
    game.Show();
    game.ParkFlakes();
    Game.RecentHits = 2;
    // The first picture tick is slow: by its end a snowfall tick has been lost, and the next
    // picture tick finds only one snowfall tick since it.
    game.form->Timer2->SetOnTimer([&](forms::TObject* sender) {
        game.form->Timer2Timer(sender);
        if (game.backend.NowMs() == 250)
            game.backend.Advance(310);
    });
    ASSERT_TRUE(game.desktop.RunUntilTime(560));
    EXPECT_EQ(Shown(), kFrame2Width);
    EXPECT_EQ(Game.PictureFrame, 2);
}

TEST_F(PictureTick, AFileChangedOnDiskShowsAtTheNextTick)
{
    Game.RecentHits = 0;
    Tick();
    EXPECT_EQ(Shown(), kFrame1Width);
    fixtures::WriteFile("1.jpg", Picture(33, 20));
    Tick();
    EXPECT_EQ(Shown(), 33);
}

struct BadFileCase {
    const char* name;
    std::optional<Bytes> frame1; // nothing: the file is missing
    std::optional<std::string> report;
    int widthAfter;
};

TEST(PictureFiles, EachKindOfFileIsShownOrReportedAndTheGameGoesOn)
{
    Bytes valid = Picture(40, 30);
    const BadFileCase cases[] = {
        { "missing", std::nullopt, "Cannot open file 1.jpg.", kEmbeddedWidth },
        { "not a JPEG", Bytes { 'h', 'e', 'l', 'l', 'o' }, "JPEG error #52.", kEmbeddedWidth },
        { "a PNG named .jpg", fixtures::PngSignature(), "JPEG error #52.", kEmbeddedWidth },
        { "empty", Bytes {}, "JPEG error #41.", 0 },
        { "cut short", fixtures::CutInScan(Picture(64, 48)), std::nullopt, 64 },
        { "corrupt header", fixtures::WithFrameSize(valid, 0, 30), "JPEG error #" + std::to_string(fixtures::CodecErrorEmptyImage()) + ".", kEmbeddedWidth },
        { "corrupt scan data", fixtures::WithCorruptScan(Picture(64, 48)), std::nullopt, 64 },
        { "progressive", fixtures::EncodeJpeg({ .width = 40, .height = 30, .progressive = true }), std::nullopt, 40 },
        { "huge header", fixtures::WithFrameSize(valid, 60000, 60000), "Out of memory.", 60000 },
        { "a large picture", fixtures::EncodeJpeg({ .width = 3000, .height = 2000, .gradient = true }), std::nullopt, 3000 },
        { "grey-scale", fixtures::EncodeJpeg({ .width = 40, .height = 30, .grey = true }), std::nullopt, 40 },
        { "1 x 1", Picture(1, 1), std::nullopt, 1 },
        { "5000 x 20", Picture(5000, 20), std::nullopt, 5000 },
    };
    for (const BadFileCase& c : cases) {
        TempCurrentDir dir;
        WritePictures(false);
        if (c.frame1)
            fixtures::WriteFile("1.jpg", *c.frame1);
        GameSession game;
        game.AnswerErrorBoxes();
        game.Show();
        Game.RecentHits = 0; // no hit picture over the frame picture
        ASSERT_TRUE(game.RunFor(300)) << c.name;
        std::vector<std::string> expected;
        if (c.report)
            expected.push_back(*c.report);
        EXPECT_EQ(game.boxes, expected) << c.name;
        EXPECT_EQ(game.form->Image2->Picture().Width(), c.widthAfter) << c.name;
        // The game goes on: the snowfall tick still places the player picture.
        EXPECT_EQ(game.form->Image2->Left(), 700) << c.name;
    }
}

// Files that once held the game for seconds or took gigabytes: each is shown or reported at once.
// Each budget of the decoder (the codec's memory, scans, blocks) stops one of them; the message
// tells which.
TEST(PictureFiles, HostileFilesAreShownOrReportedWithinTheBudgets)
{
    const std::string scanBudget = "JPEG error #" + std::to_string(gfx::kJpegErrorBadProgression) + ".";
    const struct {
        const char* file;
        std::optional<std::string> report;
    } cases[] = {
        { "10000x10000_1000_empty_scans.jpg", scanBudget },
        { "4096x4096_1000_empty_scans.jpg", scanBudget },
        { "found_4096x4096_empty_scans.jpg", scanBudget },
        { "1024x1024_10000_empty_scans.jpg", scanBudget },
        { "10000x10000_progressive_rgb.jpg", scanBudget }, // ten scans over 2.3 million blocks
        { "10000x10000_progressive_cmyk.jpg", "Out of memory." },
        { "10000x10000_grey.jpg", std::nullopt },
        { "65500x65500_grey.jpg", "Out of memory." },
    };
    for (const auto& c : cases) {
        TempCurrentDir dir;
        WritePictures(false);
        std::filesystem::copy_file(std::filesystem::path(FUZZ_REGRESSION_DIR) / c.file, "1.jpg");
        GameSession game;
        game.AnswerErrorBoxes();
        game.Show();
        Game.RecentHits = 0;
        ASSERT_TRUE(game.RunFor(300)) << c.file;
        std::vector<std::string> expected;
        if (c.report)
            expected.push_back(*c.report);
        EXPECT_EQ(game.boxes, expected) << c.file;
        EXPECT_EQ(game.form->Image2->Left(), 700) << c.file;
    }
}

TEST(PictureFiles, OnlyRegularFilesAreRead)
{
    TempCurrentDir dir;
    WritePictures(false);
    GameSession game;
    for (const char* name : { "a folder", "a FIFO" }) {
        std::filesystem::remove_all("1.jpg");
        if (std::string(name) == "a folder")
            std::filesystem::create_directory("1.jpg");
        else
            ASSERT_EQ(::mkfifo("1.jpg", 0600), 0);
        Game.PictureFrame = 1;
        try {
            game.form->Timer2Timer(nullptr);
            ADD_FAILURE() << name << " was read";
        } catch (const forms::Exception& e) {
            EXPECT_EQ(e.Message(), "Cannot open file 1.jpg") << name;
        }
    }
}

TEST(PictureFiles, AMissingFrameFileShowsNoHitPictureAndItsReportsStayBounded)
{
    TempCurrentDir dir;
    WritePictures(false);
    GameSession game;
    game.app->Random().SetScript(nullptr); // real random numbers: the flakes really fall
    game.AnswerErrorBoxes();
    game.Show();
    gfx::Rect firstFlake = Game.Flakes[0]->BoundsRect();
    ASSERT_TRUE(game.RunFor(300));
    ASSERT_EQ(game.boxes, std::vector<std::string> { "Cannot open file 1.jpg." });
    EXPECT_EQ(game.form->Image2->Picture().Width(), kEmbeddedWidth); // "3.jpg" exists but was not loaded

    ASSERT_TRUE(game.RunFor(60'000));
    EXPECT_GE(game.boxes.size(), 2u); // still reported, now and then
    EXPECT_LE(game.boxes.size(), static_cast<std::size_t>(60'000 / forms::TApplication::kQuietAfterBoxMs + 2));
    EXPECT_NE(Game.Flakes[0]->BoundsRect(), firstFlake);
}

int OpenFileCount()
{
    int n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++n;
    return n;
}

TEST(PictureFiles, AFileTooLargeForMemoryIsReportedAsOutOfMemoryAndTheGameGoesOn)
{
    SKIP_UNDER_THREAD_SANITIZER("its shadow memory needs far more address space than the limit the child sets");
    TempCurrentDir dir;
    WritePictures(false);
    {
        std::ofstream("1.jpg", std::ios::binary) << "\xFF\xD8";
    }                                                                  // starts as a JPEG file
    std::filesystem::resize_file("1.jpg", std::uintmax_t { 8 } << 30); // sparse: takes no room on disk
    // The child's address space is limited, so that the allocation fails on any machine.
    std::string result = InChild({}, [] {
        if constexpr (!kAddressSanitizer) { // AddressSanitizer reserves terabytes of address space for itself
            rlimit limit { rlim_t { 2 } << 30, rlim_t { 2 } << 30 };
            setrlimit(RLIMIT_AS, &limit);
        }
        GameSession game;
        game.AnswerErrorBoxes();
        game.Show();
        if (!game.RunFor(300))
            return std::string("ended");
        int files = OpenFileCount();
        if (!game.RunFor(30'000))
            return std::string("ended");
        std::string texts;
        for (const std::string& text : game.boxes)
            texts += text + "|";
        return texts + " files opened and kept: " + std::to_string(OpenFileCount() - files);
    });
    EXPECT_EQ(result.substr(0, 15), "Out of memory.|") << result;
    EXPECT_NE(result.find("files opened and kept: 0"), std::string::npos) << result;
}

TEST(PictureFiles, WhileABoxIsOpenTheGameWindowTakesNoInputAndGetsItsFocusBack)
{
    TempCurrentDir dir;
    WritePictures(false);
    GameSession game;
    game.Show();
    game.ParkFlakes();
    game.backend.KeyDown(desktop::Key::Tab); // focus in the key box
    ASSERT_TRUE(game.RunFor(130));
    ASSERT_TRUE(game.form->Edit1->Focused());

    // The box opens at the picture tick at 250.
    game.backend.InjectAt(300, GameSession::KeyEvent(desktop::Key::Left));
    desktop::InputEvent press;
    press.kind = desktop::InputEvent::Kind::MouseDown;
    press.pos = { 300, 600 }; // the background, behind the box
    game.backend.InjectAt(310, press);
    std::int64_t ticksWhileOpen = 0;
    game.desktop.SetTimer(50, [&] { ticksWhileOpen += game.app->OpenErrorBox() != nullptr; });
    game.backend.InjectAt(400, GameSession::KeyEvent(desktop::Key::Return));
    ASSERT_TRUE(game.desktop.RunUntilTime(420));
    EXPECT_EQ(game.app->ErrorBoxesShown(), 1);
    EXPECT_EQ(game.app->OpenErrorBox(), nullptr);
    EXPECT_EQ(Unit15::Game.PlayerLeft, 700);
    EXPECT_GE(ticksWhileOpen, 2); // timers went on behind the box
    EXPECT_TRUE(game.form->Edit1->Focused());

    game.backend.KeyDown(desktop::Key::Left);
    ASSERT_TRUE(game.RunFor(1));
    EXPECT_EQ(Unit15::Game.PlayerLeft, 680);
}

}
