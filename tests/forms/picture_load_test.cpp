// Loading a picture file: what the reader refuses, and which loads reuse a picture decoded before.
#include "support/jpeg_fixtures.h"
#include "support/temp_dir.h"

#include "forms/exception.h"
#include "forms/jpeg_image.h"
#include "forms/picture.h"
#include "forms/picture_placement.h"
#include "gfx/canvas.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace {

using fixtures::Bytes;

// The player picture's box, and a picture that counts its changes.
struct PlayerPicture {
    PlayerPicture()
    {
        picture.OnChange = [this] { ++changes; };
    }

    // Loads the file; the message of the failure, or "" when it loaded.
    std::string Load(const std::string& name = "1.jpg")
    {
        try {
            picture.LoadFromFile(name);
            return "";
        } catch (const forms::Exception& e) {
            return e.Message();
        }
    }

    // Draws the picture into the box as the player picture does; the message of a fault found.
    std::string Draw()
    {
        forms::TGraphic* graphic = picture.Graphic();
        gfx::Canvas canvas(box, box.Bounds());
        try {
            graphic->Draw(canvas, forms::PlacePicture(graphic->Width(), graphic->Height(), 75, 57, { true, true, true }));
            return "";
        } catch (const forms::Exception& e) {
            return e.Message();
        }
    }

    const forms::TJPEGImage* Jpeg() const { return dynamic_cast<const forms::TJPEGImage*>(picture.Graphic()); }

    forms::TPicture picture;
    gfx::Bitmap box { 75, 57 };
    int changes { 0 };
};

Bytes Picture(int width, int height) { return fixtures::EncodeJpeg({ .width = width, .height = height }); }

TEST(PictureLoad, TheSameBytesAgainChangeNothingAndOtherBytesShowAtOnce)
{
    TempCurrentDir dir;
    PlayerPicture player;
    fixtures::WriteFile("1.jpg", Picture(40, 30));
    ASSERT_EQ(player.Load(), "");
    ASSERT_EQ(player.Draw(), "");
    const forms::TGraphic* first = player.picture.Graphic();

    fixtures::WriteFile("2.jpg", Picture(40, 30)); // the same bytes under another name
    ASSERT_EQ(player.Load("2.jpg"), "");
    EXPECT_EQ(player.picture.Graphic(), first);
    EXPECT_EQ(player.changes, 1);

    fixtures::WriteFile("1.jpg", Picture(33, 20));
    ASSERT_EQ(player.Load(), "");
    EXPECT_EQ(player.picture.Width(), 33);
    EXPECT_EQ(player.changes, 2);
}

TEST(PictureLoad, PicturesThatAlternateAreDecodedOnce)
{
    TempCurrentDir dir;
    PlayerPicture player;
    fixtures::WriteFile("1.jpg", Picture(40, 30));
    fixtures::WriteFile("3.jpg", Picture(80, 60));
    for (const char* name : { "1.jpg", "3.jpg" }) {
        ASSERT_EQ(player.Load(name), "");
        ASSERT_EQ(player.Draw(), "");
    }
    for (int round = 0; round < 3; ++round) {
        for (const char* name : { "1.jpg", "3.jpg" }) {
            ASSERT_EQ(player.Load(name), "");
            EXPECT_NE(player.Jpeg()->Decoded(), nullptr) << name << " was not reused";
            ASSERT_EQ(player.Draw(), "");
        }
    }
    EXPECT_EQ(player.picture.Width(), 80);
}

TEST(PictureLoad, AFileThatFailsToDecodeIsReportedAtEveryLoad)
{
    TempCurrentDir dir;
    PlayerPicture player;
    // The header is sound; the pixels need more memory than a picture may take.
    const Bytes tooLarge = fixtures::WithFrameSize(fixtures::EncodeJpeg({ .width = 64, .height = 64, .progressive = true }), 5000, 5000);
    for (const Bytes& bytes : { Bytes {}, tooLarge }) {
        fixtures::WriteFile("1.jpg", bytes);
        for (int load = 0; load < 3; ++load) {
            ASSERT_EQ(player.Load(), "");
            EXPECT_NE(player.Draw(), "") << "load " << load;
        }
    }
}

TEST(PictureLoad, FilesBeyondTheSizeLimitAreRefusedUnread)
{
    TempCurrentDir dir;
    PlayerPicture player;
    // Sparse: a 64 GiB file takes no room on the disk, and reading it would take minutes.
    const struct {
        const char* name;
        Bytes start;
        const char* message;
    } cases[] = {
        { "a JPEG header", Picture(16, 16), "Out of memory" },
        { "zeros", Bytes {}, "JPEG error #52" },
    };
    for (const auto& c : cases) {
        fixtures::WriteFile("1.jpg", c.start);
        std::filesystem::resize_file("1.jpg", 64ull << 30);
        EXPECT_EQ(player.Load(), c.message) << c.name;
    }
    EXPECT_EQ(player.picture.Graphic(), nullptr);
}

TEST(PictureLoad, AFileThatAnotherProgramHoldsOpenForWritingCannotBeOpened)
{
    TempCurrentDir dir;
    PlayerPicture player;
    fixtures::WriteFile("1.jpg", Picture(40, 30));
    // Any open for writing counts, this program's own too.
    const int writer = ::open("1.jpg", O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    EXPECT_EQ(player.Load(), "Cannot open file 1.jpg");
    ::close(writer);
    EXPECT_EQ(player.Load(), "");
    EXPECT_EQ(player.picture.Width(), 40);
}

TEST(PictureLoad, AFileLoadedCleanlyThenHeldOpenForWritingCannotBeOpened)
{
    TempCurrentDir dir;
    PlayerPicture player;
    fixtures::WriteFile("1.jpg", Picture(40, 30));
    // Past the moment in which a file just written is opened at every load.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(player.Load(), "");
    ASSERT_EQ(player.Load(), "");
    ASSERT_EQ(player.picture.Counts().fileOpens, 1); // the second load did not need the file

    const int writer = ::open("1.jpg", O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    EXPECT_EQ(player.Load(), "Cannot open file 1.jpg");
    EXPECT_EQ(player.Load(), "Cannot open file 1.jpg");
    ::close(writer);
    EXPECT_EQ(player.Load(), "");
    EXPECT_EQ(player.picture.Width(), 40);
}

}

namespace {

// Photos as cameras, web optimisers and desktops write them, each of a size that went beyond the
// budgets sized for hostile files alone.
TEST(PictureLoad, RealPhotosOfEveryCommonEncodingAreShown)
{
    TempCurrentDir dir;
    const struct {
        const char* name;
        fixtures::JpegSpec spec;
    } cases[] = {
        { "a 4:4:4 progressive wallpaper", { .width = 5120, .height = 2880, .progressive = true, .fullChroma = true, .gradient = true } },
        { "a 24-megapixel progressive photo", { .width = 6000, .height = 4000, .progressive = true, .gradient = true } },
        { "a 24-megapixel arithmetic-coded photo", { .width = 6000, .height = 4000, .arithmetic = true, .gradient = true } },
        { "a greyscale progressive photo", { .width = 6000, .height = 4000, .progressive = true, .grey = true, .gradient = true } },
    };
    for (const auto& c : cases) {
        PlayerPicture player;
        fixtures::WriteFile("1.jpg", fixtures::EncodeJpeg(c.spec));
        ASSERT_EQ(player.Load(), "") << c.name;
        EXPECT_EQ(player.Draw(), "") << c.name;
        EXPECT_NE(player.Jpeg()->Decoded(), nullptr) << c.name;
        // The middle of the box shows the middle of the picture.
        if (!c.spec.grey) {
            const int red = static_cast<int>(player.box.Pixel(37, 28) >> 16 & 0xFF);
            EXPECT_NEAR(red, fixtures::GradientRed(c.spec.width / 2, c.spec.width), 24) << c.name;
        }
    }
}

}

namespace {

// While it lives, the test program acts as the user nobody; its saved user stays root, so it can
// go back. The system gives nobody no read lease on the files the test made as root: the game
// then meets files as it does on a network or FUSE file system, or in a folder of another user.
class AsAnotherUser {
public:
    AsAnotherUser() { m_switched = ::seteuid(kNobody) == 0; }
    ~AsAnotherUser()
    {
        if (m_switched)
            (void)::seteuid(0);
    }
    AsAnotherUser(const AsAnotherUser&) = delete;
    AsAnotherUser& operator=(const AsAnotherUser&) = delete;
    bool Switched() const { return m_switched; }

private:
    static constexpr uid_t kNobody = 65534;
    bool m_switched { false };
};

// Writes the first `length` bytes of `bytes` over the file, as a writer that truncates it and is
// still at work leaves it.
void WriteStart(const std::string& path, const Bytes& bytes, std::size_t length)
{
    fixtures::WriteFile(path, Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)));
}

class UnleasedPicture : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "only root can make files that the test program then gets no read lease on";
        std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_all | std::filesystem::perms::group_exec | std::filesystem::perms::others_exec);
    }

    // Loads as nobody; the message of the failure, or "" when the load went through.
    std::string Load(const std::string& name = "1.jpg")
    {
        AsAnotherUser nobody;
        if (!nobody.Switched())
            return "could not act as another user";
        return player.Load(name);
    }

    TempCurrentDir dir;
    PlayerPicture player;
};

TEST_F(UnleasedPicture, AFileThatReplacedAnotherShowsAtTheSecondLookWithoutAFailure)
{
    fixtures::WriteFile("1.jpg", Picture(40, 30));
    EXPECT_EQ(Load(), "");
    EXPECT_EQ(player.picture.Graphic(), nullptr) << "a state seen once was shown";
    EXPECT_EQ(Load(), "");
    EXPECT_EQ(player.picture.Width(), 40);

    const struct {
        const char* how;
        std::function<void()> replace;
        int width;
    } cases[] = {
        { "renamed over it", [] { fixtures::WriteFile("new.jpg", Picture(33, 20)); std::filesystem::rename("new.jpg", "1.jpg"); }, 33 },
        { "copied over it", [] { fixtures::WriteFile("1.jpg", Picture(50, 40)); }, 50 },
        { "deleted and made again", [] { std::filesystem::remove("1.jpg"); fixtures::WriteFile("1.jpg", Picture(20, 10)); }, 20 },
    };
    int width = 40;
    for (const auto& c : cases) {
        c.replace();
        EXPECT_EQ(Load(), "") << c.how;
        EXPECT_EQ(player.picture.Width(), width) << c.how << ": shown at the first look";
        EXPECT_EQ(Load(), "") << c.how;
        EXPECT_EQ(player.picture.Width(), c.width) << c.how;
        width = c.width;
    }
    EXPECT_EQ(player.Draw(), "");
}

TEST_F(UnleasedPicture, AFileBeingWrittenIsNeverShownHalfWritten)
{
    fixtures::WriteFile("1.jpg", Picture(40, 30));
    ASSERT_EQ(Load(), "");
    ASSERT_EQ(Load(), "");
    // A slow writer: the file grows a piece at a time, and each state is seen at two looks.
    const Bytes next = fixtures::EncodeJpeg({ .width = 120, .height = 90, .gradient = true });
    for (std::size_t length = 0; length < next.size(); length += next.size() / 7 + 1) {
        WriteStart("1.jpg", next, length);
        for (int look = 0; look < 3; ++look) {
            EXPECT_EQ(Load(), "") << length << " bytes";
            EXPECT_EQ(player.picture.Width(), 40) << length << " bytes written of " << next.size();
        }
    }
    fixtures::WriteFile("1.jpg", next);
    ASSERT_EQ(Load(), "");
    ASSERT_EQ(Load(), "");
    EXPECT_EQ(player.picture.Width(), 120);
}

TEST_F(UnleasedPicture, AFileThatChangesAtEveryLookIsNotRead)
{
    for (int look = 0; look < 6; ++look) {
        // Another size each time, so that a change within one step of the file clock shows too.
        Bytes bytes = Picture(40, 30);
        bytes.resize(bytes.size() + static_cast<std::size_t>(look) + 1, 0);
        fixtures::WriteFile("1.jpg", bytes);
        EXPECT_EQ(Load(), "");
    }
    EXPECT_EQ(player.picture.Counts().fileReads, 0);
    EXPECT_EQ(player.picture.Graphic(), nullptr);
}

// Some programs leave a picture without its end, and a download may stop short: bytes that stay
// as they are for a while are shown as far as they go, and empty ones fail as empty.
TEST_F(UnleasedPicture, BytesCutShortAreShownOnceTheyStayUnchanged)
{
    const struct {
        const char* name;
        Bytes bytes;
        std::string fault;
    } cases[] = {
        { "1.jpg", fixtures::CutInScan(Picture(64, 48)), "" }, // cut in a scan
        { "3.jpg", Bytes {}, "JPEG error #41" },
    };
    for (const auto& c : cases) {
        const forms::TGraphic* before = player.picture.Graphic();
        fixtures::WriteFile(c.name, c.bytes);
        for (int look = 1; look < forms::TPicture::kLooksForCutShortFile; ++look) {
            ASSERT_EQ(Load(c.name), "") << c.name;
            EXPECT_EQ(player.picture.Graphic(), before) << c.name << ", look " << look;
        }
        ASSERT_EQ(Load(c.name), "") << c.name;
        ASSERT_NE(player.picture.Graphic(), before) << c.name;
        EXPECT_EQ(player.Draw(), c.fault) << c.name;
    }
}

// What the user must hear of is still reported: a file that is missing, or not a JPEG file (as
// soon as its state has been seen twice).
TEST_F(UnleasedPicture, MissingAndForeignFilesAreStillReported)
{
    EXPECT_EQ(Load(), "Cannot open file 1.jpg");
    fixtures::WriteFile("1.jpg", fixtures::PngSignature());
    EXPECT_EQ(Load(), "");
    EXPECT_EQ(Load(), "JPEG error #52");
    EXPECT_EQ(Load(), "JPEG error #52");
}

}
