// A minimal PNG encoder and a contact-sheet compositor, for looking at the generated art.
#include "PngWriter.h"

#include <algorithm>
#include <array>
#include <fstream>

namespace artsheets {

namespace {

// Encodes RGBA images as PNG without a compression library, and composes the images to encode.
// EncodePng puts a filter byte before each pixel row, wraps the bytes in uncompressed deflate
// blocks and frames them as chunks, each closed by this checksum. ContactSheet and Scene both
// start from an opaque background and blend sprites over it by their alpha, leaving the
// background's alpha alone, so their pictures stay opaque.
uint32_t Crc(const uint8_t* p, size_t n, uint32_t crc = 0) {
    // Built once, on the first call. Entry i is what byte i leaves after eight shift steps: entry
    // 0 is 0, and entry 128 reaches its lowest bit on the last step and becomes 0xEDB88320.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    // Inverted on the way in and again on the way out, so an earlier result passed as crc
    // continues that checksum.
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// PNG numbers put the highest byte first: 800 is written as 00 00 03 20.
void Be32(std::vector<uint8_t>& o, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) o.push_back(uint8_t(v >> s));
}

void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    Be32(out, uint32_t(data.size()));
    // Taken after the length is written, because the checksum covers the type and the data but not
    // the length.
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    Be32(out, Crc(out.data() + start, out.size() - start));
}

}  // namespace

std::vector<uint8_t> EncodePng(const art::Image& img) {
    std::vector<uint8_t> raw;
    raw.reserve(size_t(img.h) * (img.w * 4 + 1));
    for (int y = 0; y < img.h; ++y) {
        // PNG wants a filter type before every row; 0 means the pixels follow unchanged. A row 800
        // pixels wide thus takes 3201 bytes.
        raw.push_back(0);
        raw.insert(raw.end(), img.rgba.begin() + size_t(y) * img.w * 4,
                   img.rgba.begin() + size_t(y + 1) * img.w * 4);
    }
    std::vector<uint8_t> z = {0x78, 0x01};
    // A stored block has a 16-bit length, so 150000 bytes are split into 65535, 65535 and 18930.
    // The pos == 0 test lets an image without rows still get the one final block that the stream
    // needs.
    for (size_t pos = 0; pos < raw.size() || pos == 0;) {
        size_t n = std::min<size_t>(65535, raw.size() - pos);
        bool last = pos + n >= raw.size();
        z.push_back(last ? 1 : 0);
        // Length, then its complement, both low byte first, unlike the rest of the file: 18930 is
        // written as F2 49 0D B6.
        z.push_back(uint8_t(n));
        z.push_back(uint8_t(n >> 8));
        z.push_back(uint8_t(~n));
        z.push_back(uint8_t(~n >> 8));
        z.insert(z.end(), raw.begin() + pos, raw.begin() + pos + n);
        pos += n;
        if (last) break;
    }
    uint32_t a = 1, b = 0;
    // The Adler-32 checksum that ends a zlib stream, taken over the unpacked bytes including the
    // filter bytes. b must add the a that was just updated.
    for (uint8_t c : raw) a = (a + c) % 65521, b = (b + a) % 65521;
    Be32(z, (b << 16) | a);

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    Be32(ihdr, uint32_t(img.w));
    Be32(ihdr, uint32_t(img.h));
    // 8 bits per channel, colour type 6 (RGBA), then the standard compression and filter methods
    // and no interlacing.
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    Chunk(out, "IHDR", ihdr);
    Chunk(out, "IDAT", z);
    Chunk(out, "IEND", {});
    return out;
}

// The folder must exist already; a file that cannot be opened leaves the stream failed and gives
// false.
bool WritePng(const std::string& path, const art::Image& img) {
    std::vector<uint8_t> bytes = EncodePng(img);
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(f);
}

// Measures all rows first, then draws them. Both passes skip names without an image in the same
// way, which keeps the drawing inside the measured size.
art::Image ContactSheet(const std::vector<std::vector<std::string>>& rows, int zoom) {
    const int gap = 2;
    int width = 0, height = 0;
    std::vector<int> rowH;
    for (const auto& row : rows) {
        int w = gap, h = 0;
        for (const std::string& n : row) {
            auto img = art::GetImage(n);
            if (!img) continue;
            // The gap at the start and one after each sprite leave a margin on both sides: two
            // sprites 16 wide at zoom 2 need 2 + 34 + 34 = 70.
            w += img->w * zoom + gap;
            h = std::max(h, img->h * zoom);
        }
        rowH.push_back(h);
        width = std::max(width, w);
        height += h + gap;
    }
    height += gap;
    art::Image sheet;
    sheet.w = std::max(width, 1);
    sheet.h = std::max(height, 1);
    sheet.rgba.assign(size_t(sheet.w) * sheet.h * 4, 0);
    for (int y = 0; y < sheet.h; ++y)
        for (int x = 0; x < sheet.w; ++x) {
            uint8_t* p = &sheet.rgba[(size_t(y) * sheet.w + x) * 4];
            uint8_t v = ((x / 8 + y / 8) % 2) ? 150 : 170;
            p[0] = v;
            p[1] = uint8_t(v + 8);
            p[2] = uint8_t(v + 14);
            p[3] = 255;
        }
    int y0 = gap;
    for (size_t r = 0; r < rows.size(); ++r) {
        int x0 = gap;
        for (const std::string& n : rows[r]) {
            auto img = art::GetImage(n);
            if (!img) continue;
            int oy = y0 + rowH[r] - img->h * zoom;  // bottoms aligned, like sprites standing on the ground
            for (int y = 0; y < img->h * zoom; ++y)
                for (int x = 0; x < img->w * zoom; ++x) {
                    // Dividing by zoom repeats each source pixel as a square block, so enlarged
                    // sprites stay sharp.
                    const uint8_t* s = &img->rgba[(size_t(y / zoom) * img->w + x / zoom) * 4];
                    uint8_t* d = &sheet.rgba[(size_t(oy + y) * sheet.w + x0 + x) * 4];
                    float a = s[3] / 255.0f;
                    for (int c = 0; c < 3; ++c) d[c] = uint8_t(s[c] * a + d[c] * (1 - a));
                }
            x0 += img->w * zoom + gap;
        }
        y0 += rowH[r] + gap;
    }
    return sheet;
}

Scene::Scene(int w, int h) {
    img_.w = w;
    img_.h = h;
    img_.rgba.assign(size_t(w) * h * 4, 255);
}

namespace {
// Clips to the picture, so callers may place sprites partly or wholly outside it.
void Over(art::Image& dst, int x, int y, const uint8_t* s) {
    if (x < 0 || y < 0 || x >= dst.w || y >= dst.h || s[3] == 0) return;
    uint8_t* d = &dst.rgba[(size_t(y) * dst.w + x) * 4];
    float a = s[3] / 255.0f;
    for (int c = 0; c < 3; ++c) d[c] = uint8_t(s[c] * a + d[c] * (1 - a));
}
}  // namespace

void Scene::Put(const std::string& name, float x, float y, bool mirror) {
    const art::SpriteDef* s = art::GetSprite(name);
    if (!s) return;
    const art::Image& im = *s->image;
    // pivotY counts from the bottom of the image: with pivotY 0, a sprite 40 high placed at y =
    // 340 fills rows 300 to 339. Mirroring does not enter here, so a mirrored sprite covers the
    // same rectangle.
    int left = int(x - s->pivotX * im.w + 0.5f), top = int(y - (1 - s->pivotY) * im.h + 0.5f);
    for (int j = 0; j < im.h; ++j)
        for (int i = 0; i < im.w; ++i) {
            int si = mirror ? im.w - 1 - i : i;
            Over(img_, left + i, top + j, &im.rgba[(size_t(j) * im.w + si) * 4]);
        }
}

void Scene::Stretch(const std::string& name, int x, int y, int w, int h) {
    auto im = art::GetImage(name);
    if (!im) return;
    // Picks the nearest source pixel, multiplying before dividing so that the whole-number
    // division keeps its steps: column 799 of 800 reads column 3 of an image 4 wide.
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            Over(img_, x + i, y + j, &im->rgba[(size_t(j * im->h / h) * im->w + i * im->w / w) * 4]);
}

}  // namespace artsheets
