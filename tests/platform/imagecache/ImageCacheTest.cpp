/*
 * Runs the image database and its downloader together over a temporary folder and a fake
 * transport, from a requested URL to a stored file and a sprite in the map. A test requests a URL,
 * supplies the answer by hand with Reply, then steps the runner so that the result is handled and
 * the next download goes out. AppRun stands for one run of the app, so a second one over the same
 * folder shows what survives a restart.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/services/DataFolder.h"
#include "engine/services/FakeHttpTransport.h"
#include "engine/services/Http.h"
#include "platform/imagecache/ImageDatabase.h"
#include "platform/imagecache/ImageDownloader.h"
#include "tests/platform/imagecache/TinyImageCodec.h"
#include "tests/support/TempFolder.h"

namespace kavo::testing {
namespace {

namespace fs = std::filesystem;

// The last part of the path without .jpg, game_icon, becomes both the key in the map and the stem
// of the file name.
constexpr const char* kIconUrl = "http://127.0.0.1:8787/static/icons/game_icon.jpg";

// One run of the app: a database over the data folder and its downloader in a scene.
struct AppRun {
    explicit AppRun(const fs::path& folder, size_t maxBytes = ImageDownloader::kDefaultMaxBytes)
        : dataFolder(engine::DataFolder::Open(folder).Value()), database(dataFolder, codec) {
        auto& object = engine.GetScene().CreateObject("ImageDownloader");
        downloader = &object.AddComponent<ImageDownloader>(database, http, maxBytes);
        runner.Step();
        // Subscribing after the first step keeps events raised during start-up out of updates, so
        // the first test sees a single entry for its single download.
        database.ImagesUpdatedHandler.Subscribe(
            [this](const ImageDatabase::ImageMap& images) { updates.push_back(images.size()); });
    }

    // Members are constructed in the order declared here, whatever the initialiser list says:
    // clock must stand before engine, engine before runner and http, and codec and dataFolder
    // before database.
    engine::FakeClock clock;
    engine::Engine engine{clock};
    engine::HeadlessRunner runner{engine, 1.0 / 64.0, &clock};
    engine::FakeHttpTransport transport;
    engine::Http http{engine, transport};
    TinyImageCodec codec;
    engine::DataFolder dataFolder;
    ImageDatabase database;
    ImageDownloader* downloader = nullptr;
    std::vector<size_t> updates;  // the map's size at each event
};

class ImageCacheTest : public ::testing::Test {
  protected:
    fs::path Images() const { return fs::path(temp_.Path()) / ImageDatabase::FOLDER; }
    // Directories are skipped and paths are relative to root. The iteration order is unspecified,
    // so compare a whole list only where at most one file is expected.
    std::vector<std::string> FilesUnder(const fs::path& root) const {
        std::vector<std::string> out;
        for (const auto& entry : fs::recursive_directory_iterator(root))
            if (entry.is_regular_file())
                out.push_back(fs::relative(entry.path(), root).string());
        return out;
    }

    // GoogleTest builds a new fixture for each test, so the AppRuns of one test share this folder
    // and other tests have their own.
    testsupport::TempFolder temp_{"imagecache"};
};

TEST_F(ImageCacheTest, AnImageIsFetchedOnceKeptAsAFileAndLoadedAtTheNextStart) {
    {
        AppRun run(temp_.Path());
        // The folder is made at start, and the inventories hear of the empty set.
        EXPECT_TRUE(fs::is_directory(Images()));
        // Two requests before the first finishes queue the URL once.
        run.database.RequestDownload(kIconUrl);
        run.database.RequestDownload(kIconUrl);
        // No step has run yet: the first request reaches the transport straight from
        // RequestDownload.
        ASSERT_EQ(run.transport.PendingCount(), 1u);
        EXPECT_TRUE(run.transport.Pending().headers.empty());
        run.transport.Reply(200, TinyImageCodec::Picture(2, 3));
        run.runner.Step(2);
        ASSERT_TRUE(run.database.HasSprite("game_icon"));
        EXPECT_EQ(run.database.Images().at("game_icon")->Name(), "game_icon");
        EXPECT_EQ(run.database.Images().at("game_icon")->Width(), 2);
        EXPECT_EQ(run.updates, (std::vector<size_t>{1}));
        EXPECT_FALSE(run.downloader->IsDownloading());
        // Kept: asking again sends nothing.
        run.database.RequestDownload(kIconUrl);
        run.runner.Step(2);
        EXPECT_EQ(run.transport.Sent().size(), 1u);
    }
    EXPECT_EQ(FilesUnder(temp_.Path()), (std::vector<std::string>{"Images/game_icon.jpg"}));

    AppRun second(temp_.Path());
    ASSERT_TRUE(second.database.HasSprite("game_icon"));
    // The first run received a picture 2 wide and 3 high. This run's transport has sent nothing,
    // so the height of 3 can only come from the file.
    EXPECT_EQ(second.database.Images().at("game_icon")->Height(), 3);
    second.database.RequestDownload(kIconUrl);
    second.runner.Step(2);
    EXPECT_TRUE(second.transport.Sent().empty());
}

TEST_F(ImageCacheTest, DownloadsRunOneAtATimeInRequestOrder) {
    AppRun run(temp_.Path());
    run.database.RequestDownload("http://127.0.0.1/a.jpg");
    run.database.RequestDownload("http://127.0.0.1/b");
    // The request for b is held back until a has been answered, so just one is pending.
    ASSERT_EQ(run.transport.PendingCount(), 1u);
    EXPECT_EQ(run.transport.Pending().url, "http://127.0.0.1/a.jpg");
    run.transport.Reply(200, TinyImageCodec::Picture(1, 1));
    run.runner.Step(2);
    ASSERT_EQ(run.transport.PendingCount(), 1u);
    EXPECT_EQ(run.transport.Pending().url, "http://127.0.0.1/b");
    // This URL has no extension, yet the image is named b and its file b.jpg.
    run.transport.Reply(200, TinyImageCodec::Picture(1, 1, TinyImageCodec::Kind::Jpeg));
    run.runner.Step(2);
    EXPECT_TRUE(run.database.HasSprite("a"));
    EXPECT_TRUE(run.database.HasSprite("b"));
    EXPECT_TRUE(fs::exists(Images() / "b.jpg"));
}

// A reply that is no icon is dropped: no picture, no file, the queue goes on, and a later
// request fetches it again.
TEST_F(ImageCacheTest, ARejectedReplyLeavesNoImageAndIsFetchedAgainLater) {
    struct Case {
        const char* what;
        long status;
        std::string body;
    };
    // The cap passed to AppRun below is 64 * 1024 = 65536 bytes. The padding alone is 65537, so
    // the body exceeds it whatever the header's length, although the declared size is just 1 by 1.
    const std::string hugePng = TinyImageCodec::Header(1, 1) + std::string(64 * 1024 + 1, '\0');
    const Case cases[] = {
        {"a page, not a picture", 200, "<html>not found</html>"},
        {"larger than the cap", 200, hugePng},
        {"a damaged picture", 200, TinyImageCodec::Picture(4, 4).substr(0, 30)},
        {"a picture too large to be an icon", 200, TinyImageCodec::Picture(1, 1)},
        {"a small file declaring a huge picture", 200, TinyImageCodec::Header(30000, 30000)},
        {"an error status", 404, TinyImageCodec::Picture(1, 1)},
        {"a redirect", 302, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs its own folder: a next.jpg kept from an earlier case would be loaded at
        // start, and requesting it would then send nothing.
        testsupport::TempFolder folder("imagecache-bad");
        AppRun run(folder.Path(), 64 * 1024);
        // This case bypasses the transport, leaving its status and body unused. SaveImage gets a
        // buffer one pixel over the side limit, which tests the limit on decoded pixels and not on
        // a declared size.
        if (std::string(c.what) == "a picture too large to be an icon") {
            // Pixels a decoder may hand back for a tiny file: wider than any icon.
            run.database.SaveImage("wide", std::make_shared<engine::PixelBuffer>(
                                               ImageDatabase::kMaxSidePixels + 1, 1));
            EXPECT_FALSE(run.database.HasSprite("wide"));
            continue;
        }
        run.database.RequestDownload(kIconUrl);
        run.database.RequestDownload("http://127.0.0.1/next.jpg");
        run.transport.Reply(c.status, c.body);
        run.runner.Step(2);
        EXPECT_FALSE(run.database.HasSprite("game_icon"));
        // The pending request is now next.jpg, sent because the refused reply released its place
        // in the queue.
        ASSERT_EQ(run.transport.PendingCount(), 1u);
        run.transport.Reply(200, TinyImageCodec::Picture(1, 1));
        run.runner.Step(2);
        EXPECT_TRUE(run.database.HasSprite("next"));
        EXPECT_FALSE(fs::exists(fs::path(folder.Path()) / "Images" / "game_icon.jpg"));
        run.database.RequestDownload(kIconUrl);
        // The queue was empty before this request, so the one pending download is game_icon again.
        EXPECT_EQ(run.transport.PendingCount(), 1u);
    }
}

TEST_F(ImageCacheTest, AConnectionFailureIsSkippedAndTheQueueGoesOn) {
    AppRun run(temp_.Path());
    run.database.RequestDownload(kIconUrl);
    run.database.RequestDownload("http://127.0.0.1/next.jpg");
    // Here no status arrives at all, unlike the 404 case above, and the queue still has to move
    // on.
    run.transport.FailConnection("connection refused");
    run.runner.Step(2);
    // This answers next.jpg; the failed icon is not retried ahead of it.
    run.transport.Reply(200, TinyImageCodec::Picture(1, 1));
    run.runner.Step(2);
    EXPECT_FALSE(run.database.HasSprite("game_icon"));
    EXPECT_TRUE(run.database.HasSprite("next"));
}

TEST_F(ImageCacheTest, AUrlWithoutAnAcceptableNameIsNeverFetched) {
    AppRun run(temp_.Path());
    // The first URL ends in a parent folder, the next two carry separators as %2F or backslashes,
    // and the last two leave nothing to take a name from.
    for (const char* url : {"http://127.0.0.1/icons/..", "http://127.0.0.1/..%2F..%2Fx.jpg",
                            "http://127.0.0.1/a\\..\\b.jpg", "http://127.0.0.1/", ""})
        run.database.RequestDownload(url);
    run.runner.Step(2);
    EXPECT_TRUE(run.transport.Sent().empty());
    EXPECT_TRUE(run.database.Images().empty());
    // Saving under such a name is refused as well.
    EXPECT_FALSE(run.database.SaveImage("../escape", std::make_shared<engine::PixelBuffer>(1, 1)));
    // Only regular files are listed, so the image folder made at start does not count.
    EXPECT_TRUE(FilesUnder(temp_.Path()).empty());
}

TEST_F(ImageCacheTest, DamagedFilesAreDeletedAndStrangersLeftAlone) {
    // The files must be in place before AppRun is built, because its constructor runs the step in
    // which the folder is loaded.
    fs::create_directories(Images());
    std::ofstream(Images() / "good.jpg", std::ios::binary) << TinyImageCodec::Picture(1, 2);
    std::ofstream(Images() / "broken.jpg", std::ios::binary) << "half a picture";
    // Unlike broken.jpg, this file begins as a real picture and stops after 20 bytes.
    std::ofstream(Images() / "cut.jpg", std::ios::binary)
        << TinyImageCodec::Picture(2, 2, TinyImageCodec::Kind::Jpeg).substr(0, 20);
    std::ofstream(Images() / "notes.txt") << "not ours";

    AppRun run(temp_.Path());
    EXPECT_TRUE(run.database.HasSprite("good"));
    EXPECT_FALSE(run.database.HasSprite("broken"));
    EXPECT_EQ(run.database.Images().size(), 1u);
    EXPECT_FALSE(fs::exists(Images() / "broken.jpg"));
    EXPECT_FALSE(fs::exists(Images() / "cut.jpg"));
    // Without the .jpg ending the file maps to no image name, so it is neither loaded nor deleted.
    EXPECT_TRUE(fs::exists(Images() / "notes.txt"));
    // Dropped from disk, it is fetched again when asked for.
    run.database.RequestDownload("http://127.0.0.1/broken.jpg");
    EXPECT_EQ(run.transport.PendingCount(), 1u);

    run.database.DeleteAllImages();
    EXPECT_TRUE(run.database.Images().empty());
    // The map and the files have to be cleared together, or good would be loaded again at the next
    // start.
    EXPECT_FALSE(fs::exists(Images() / "good.jpg"));
}

TEST_F(ImageCacheTest, AStoppedDownloaderTakesItsQueueUpAgainWhenEnabled) {
    AppRun run(temp_.Path());
    run.database.RequestDownload(kIconUrl);
    run.downloader->gameObject().SetActive(false);
    // Deactivating the object cancels the request in flight at once, without a step.
    EXPECT_EQ(run.transport.Cancelled(), 1u);
    run.downloader->gameObject().SetActive(true);
    // The URL is not requested a second time, so this download shows that cancelling left it in
    // the queue.
    ASSERT_EQ(run.transport.PendingCount(), 1u);
    run.transport.Reply(200, TinyImageCodec::Picture(1, 1));
    run.runner.Step(2);
    EXPECT_TRUE(run.database.HasSprite("game_icon"));
}

}  // namespace
}  // namespace kavo::testing
