/*
 * Checks that images survive a trip through PNG and that bad input or a failed write is reported
 * as false. A small computed gradient serves as the known picture, read back both from the file
 * and from its bytes in memory. The last test lowers the process's file size limit to imitate a
 * full disk, so it must put the limit and the signal handler back.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/resource.h>
#include <unistd.h>

#include "engine/media/Image.h"

namespace {

std::string tempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("mirabel_image_" + std::to_string(::getpid()) + "_" + name))
        .string();
}

// Every byte distinct enough that a channel swap or a row flip shows.
eng::Image gradient(int w, int h) {
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
            // No channel wraps up to 7 x 6 pixels: x = 6 gives 240 and y = 5 gives 250.
            p[0] = uint8_t(x * 40), p[1] = uint8_t(y * 50), p[2] = uint8_t(200 - x * 10), p[3] = uint8_t(60 + y * 30);
        }
    eng::Image image;
    EXPECT_TRUE(image.initWithRGBA(w, h, px));
    return image;
}

}  // namespace

TEST(Image, PngRoundTripKeepsEveryChannelAndRowOrder) {
    const eng::Image original = gradient(5, 4);
    const std::string path = tempPath("roundtrip.png");
    ASSERT_TRUE(original.saveToPNG(path));

    eng::Image fromFile;
    ASSERT_TRUE(fromFile.initWithFile(path));
    EXPECT_EQ(fromFile.width(), 5);
    EXPECT_EQ(fromFile.height(), 4);
    EXPECT_EQ(fromFile.pixels(), original.pixels());

    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    eng::Image fromBytes;
    ASSERT_TRUE(fromBytes.initWithBytes(bytes.data(), bytes.size()));
    EXPECT_EQ(fromBytes.pixels(), original.pixels());
    // 0xRRGGBBAA of the top-right pixel: x = 4, y = 0.
    EXPECT_EQ(fromBytes.pixelAt(4, 0), 0xa000a03cu);
    // Outside the picture reads as 0. Plain row arithmetic would turn (5, 0) into (0, 1), which is
    // 0x0032c85a here, so a missing bounds check shows.
    EXPECT_EQ(fromBytes.pixelAt(5, 0), 0u);
    EXPECT_EQ(fromBytes.pixelAt(0, -1), 0u);
    std::remove(path.c_str());
}

TEST(Image, BadInputIsRefused) {
    eng::Image image;
    EXPECT_FALSE(image.initWithFile(tempPath("does-not-exist.png")));
    EXPECT_FALSE(image.initWithFile(""));
    // Starts like a PNG signature but departs from it at the fifth byte.
    const uint8_t garbage[] = {0x89, 'P', 'N', 'G', 1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_FALSE(image.initWithBytes(garbage, sizeof garbage));
    EXPECT_FALSE(image.initWithBytes(nullptr, 0));
    // 2 x 2 pixels need 16 bytes; this is one short.
    EXPECT_FALSE(image.initWithRGBA(2, 2, std::vector<uint8_t>(15)));
    EXPECT_TRUE(image.empty());
    EXPECT_FALSE(image.saveToPNG(tempPath("empty.png")));
    EXPECT_FALSE(gradient(2, 2).saveToPNG("/nonexistent-dir/x.png"));
}

// The last bytes reach the file only when it is closed: a full disk must not pass as saved.
TEST(Image, SaveRefusedWhenTheFileCannotTakeTheBytes) {
    const std::string path = tempPath("over-limit.png");
    eng::Image noisy;
    // Small enough to sit in the stream's buffer until the close, larger than the limit.
    std::vector<uint8_t> pixels(16 * 16 * 4);
    uint32_t seed = 12345;
    // Noise from a fixed seed barely compresses, so the PNG stays well above the 200 byte limit,
    // and it is the same on each run.
    for (uint8_t& byte : pixels) byte = uint8_t((seed = seed * 1103515245u + 12345u) >> 24);
    ASSERT_TRUE(noisy.initWithRGBA(16, 16, pixels));
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    // Writing past the limit raises SIGXFSZ, which ends the process by default; ignored, the write
    // fails with an error instead.
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    // Only the soft limit drops. The hard one stays, so an unprivileged process may raise it
    // again.
    small.rlim_cur = 200;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = noisy.saveToPNG(path);
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(saved);
    EXPECT_FALSE(std::filesystem::exists(path));
    // The same image and path succeed once the limit is back, so the limit caused the refusal.
    EXPECT_TRUE(noisy.saveToPNG(path));
    std::filesystem::remove(path);
}
