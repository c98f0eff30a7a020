// Writes the window icon's pixels (src/generated/IconPixels.cpp) as a Windows .ico
// file, for the program's resource icon that Explorer shows. Besides the
// 128 x 128 picture itself it holds 64, 32 and 16 pixel ones, each pixel the
// average of the block of the large picture it covers, so that small views
// need not shrink the large one.
//
// Usage: icon_file OUTPUT.ico

#include "Icon.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

void put16(Bytes& out, unsigned value)
{
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put32(Bytes& out, std::uint32_t value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// RGBA rows, top first, of the icon shrunk to size x size.
Bytes shrunk(unsigned size)
{
    const unsigned block = kwelIconSize / size;
    Bytes pixels;
    for (unsigned y = 0; y < size; ++y)
        for (unsigned x = 0; x < size; ++x)
            for (unsigned channel = 0; channel < 4; ++channel) {
                unsigned sum = 0;
                for (unsigned by = 0; by < block; ++by)
                    for (unsigned bx = 0; bx < block; ++bx)
                        sum +=
                            kwelIconPixels[((y * block + by) * kwelIconSize + x * block + bx) * 4 + channel];
                pixels.push_back(static_cast<std::uint8_t>((sum + block * block / 2) / (block * block)));
            }
    return pixels;
}

// One picture as an icon stores it: a bitmap header of twice the height,
// BGRA rows from the bottom up, then an all-clear transparency mask (the
// alpha channel is what counts).
Bytes iconImage(unsigned size)
{
    const Bytes rgba = shrunk(size);
    const unsigned maskRowBytes = (size + 31) / 32 * 4;
    Bytes image;
    put32(image, 40);
    put32(image, size);
    put32(image, size * 2);
    put16(image, 1);
    put16(image, 32);
    put32(image, 0);
    put32(image, size * size * 4 + maskRowBytes * size);
    for (int field = 0; field < 4; ++field)
        put32(image, 0);
    for (unsigned row = size; row-- > 0;)
        for (unsigned x = 0; x < size; ++x) {
            const std::uint8_t* pixel = &rgba[(row * size + x) * 4];
            image.insert(image.end(), {pixel[2], pixel[1], pixel[0], pixel[3]});
        }
    image.insert(image.end(), maskRowBytes * size, 0);
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: icon_file OUTPUT.ico\n", stderr);
        return 2;
    }

    const unsigned sizes[] = {kwelIconSize, 64, 32, 16};
    const unsigned count = sizeof sizes / sizeof sizes[0];
    std::vector<Bytes> images;
    for (unsigned size : sizes)
        images.push_back(iconImage(size));

    Bytes file;
    put16(file, 0);
    put16(file, 1);
    put16(file, count);
    std::uint32_t offset = 6 + 16 * count;
    for (unsigned i = 0; i < count; ++i) {
        file.push_back(static_cast<std::uint8_t>(sizes[i]));
        file.push_back(static_cast<std::uint8_t>(sizes[i]));
        put16(file, 0);
        put16(file, 1);
        put16(file, 32);
        put32(file, static_cast<std::uint32_t>(images[i].size()));
        put32(file, offset);
        offset += static_cast<std::uint32_t>(images[i].size());
    }
    for (const Bytes& image : images)
        file.insert(file.end(), image.begin(), image.end());

    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "icon_file: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
