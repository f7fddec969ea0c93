// The DLL that ships, read back as Windows reads it: its PE header, exports and imports, the
// link to its debug file, and its version resource through GetFileVersionInfoA. The file is the
// bevelkit.dll beside this executable, the one every other test of this build loads.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/win32.h"

namespace {

// Builds the path from the running executable's own location, so the result does not depend on the
// current directory: for C:\b\tests.exe and bevelkit.dll it is C:\b\bevelkit.dll. A path without a
// separator falls back to the current directory.
std::string besideExecutable(const char* name) {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string p(path, length);
    const size_t slash = p.find_last_of("\\/");
    return (slash == std::string::npos ? std::string(".") : p.substr(0, slash)) + "\\" + name;
}

// Returns no bytes when the file cannot be opened, the same as for an empty file, so callers must
// check the result. Binary mode matters: text mode would change CR LF pairs and could stop at a
// 0x1A byte.
std::vector<uint8_t> readFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    FILE* file = fopen(path.c_str(), "rb");
    if (!file) return bytes;
    uint8_t buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.insert(bytes.end(), buffer, buffer + n);
    fclose(file);
    return bytes;
}

// The few parts of a PE32 image the checks need, located by the format's fixed offsets. Every
// read is bounds-checked: a damaged file reads as zeros and fails the checks instead of crashing.
class PeImage {
public:
    // One entry of the section table. virtualAddress is relative to the image base, rawOffset
    // counts from the start of the file; fileOffset converts between the two.
    struct Section {
        std::string name;
        uint32_t virtualSize, virtualAddress, rawSize, rawOffset;
    };

    // The word at 0x3C gives the offset of the PE signature. The optional header follows 24 bytes
    // later, after the 4-byte signature and the 20-byte file header, and its stored size leads to
    // the section table. header_ must be set before the loop, because symbolTable and symbolCount
    // read through it.
    explicit PeImage(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {
        header_ = u32(0x3C);
        optional_ = header_ + 24;
        const uint32_t sectionTable = optional_ + u16(header_ + 20);
        for (uint32_t i = 0; i < u16(header_ + 6); ++i) {
            const uint32_t at = sectionTable + 40 * i;
            // The field is 8 bytes wide and has no NUL when full, hence the limit. Names such as
            // .eh_frame (9 characters) and .gnu_debuglink (14) do not fit, so the lookups by those
            // names depend on the string table step below. A symbol record takes 18 bytes; with no
            // symbols the string table starts right at symbolTable().
            std::string name = text(at, 8);
            // A longer name is "/N": N is its offset in the string table after the symbols.
            if (name.size() > 1 && name[0] == '/')
                name = text(symbolTable() + 18 * symbolCount() + static_cast<uint32_t>(atoi(name.c_str() + 1)), 256);
            sections_.push_back({name, u32(at + 8), u32(at + 12), u32(at + 16), u32(at + 20)});
        }
    }

    // Tests for the PE signature and the magic number of a 32-bit image. The offsets used below
    // hold for that layout alone, since the 64-bit header places the image base differently, so
    // check this before relying on the other values.
    bool valid() const { return bytes_.size() > 64 && u32(header_) == 0x00004550 && u16(optional_) == 0x10B; }
    uint16_t machine() const { return u16(header_ + 4); }
    uint32_t timeDateStamp() const { return u32(header_ + 8); }
    uint32_t symbolTable() const { return u32(header_ + 12); }
    uint32_t symbolCount() const { return u32(header_ + 16); }
    uint16_t characteristics() const { return u16(header_ + 22); }
    uint32_t imageBase() const { return u32(optional_ + 28); }
    uint16_t majorImageVersion() const { return u16(optional_ + 44); }
    uint16_t minorImageVersion() const { return u16(optional_ + 46); }
    uint16_t subsystem() const { return u16(optional_ + 68); }
    uint16_t dllCharacteristics() const { return u16(optional_ + 70); }
    const std::vector<Section>& sections() const { return sections_; }

    // Returns the first section of that name, or null. The pointer leads into this object's own
    // list and is good only as long as the image lives.
    const Section* section(const std::string& name) const {
        for (const Section& s : sections_)
            if (s.name == name) return &s;
        return nullptr;
    }

    // The export directory is the first entry of the data directories, at offset 96 of the
    // optional header. The count of names is at 24 and the table of their addresses at 32. The
    // limit of 4096 keeps a damaged count from running on.
    std::vector<std::string> exportNames() const {
        std::vector<std::string> names;
        const uint32_t directory = fileOffset(u32(optional_ + 96));
        if (!directory) return names;
        const uint32_t count = u32(directory + 24), table = fileOffset(u32(directory + 32));
        for (uint32_t i = 0; i < count && i < 4096; ++i) names.push_back(text(fileOffset(u32(table + 4 * i)), 256));
        return names;
    }

    // The address of the routine of the first export, as loaded at the image base.
    uint32_t firstExportAddress() const {
        // Offset 28 leads to the table of routine addresses. Its first entry is relative, so the
        // image base is added to make it comparable with the ranges from unwoundRanges. 0 means
        // that there is no export directory.
        const uint32_t directory = fileOffset(u32(optional_ + 96));
        if (!directory) return 0;
        return imageBase() + u32(fileOffset(u32(directory + 28)));
    }

    // Follows the second data directory, 8 bytes after the export entry, through descriptors of 20
    // bytes each. The list ends at a descriptor whose name address is 0, and the limit of 64 ends
    // it if that one is damaged.
    std::vector<std::string> importedLibraries() const {
        std::vector<std::string> names;
        const uint32_t directory = fileOffset(u32(optional_ + 104));
        if (!directory) return names;
        for (uint32_t at = directory; u32(at + 12) != 0 && names.size() < 64; at += 20)
            names.push_back(text(fileOffset(u32(at + 12)), 256));
        return names;
    }

    // Takes the virtual size, because the raw size is rounded up to the file alignment and would
    // add padding. A range that reaches beyond the file gives an empty result.
    std::vector<uint8_t> contents(const Section& s) const {
        const size_t begin = s.rawOffset, end = begin + s.virtualSize;
        if (end > bytes_.size() || end < begin) return {};
        return std::vector<uint8_t>(bytes_.begin() + static_cast<ptrdiff_t>(begin),
                                    bytes_.begin() + static_cast<ptrdiff_t>(end));
    }

private:
    // Returns 32 bits although it reads 16, so that u32 can shift the upper half left by 16
    // without overflowing a signed int. The bytes 4C 01 read as 0x14C.
    uint32_t u16(uint32_t at) const {
        return at + 2 <= bytes_.size() ? static_cast<uint32_t>(bytes_[at] | bytes_[at + 1] << 8) : 0;
    }
    uint32_t u32(uint32_t at) const { return u16(at) | u16(at + 2) << 16; }
    std::string text(uint32_t at, size_t limit) const {
        std::string out;
        for (size_t i = at; i < bytes_.size() && out.size() < limit && bytes_[i]; ++i) out += static_cast<char>(bytes_[i]);
        return out;
    }
    // Turns an address relative to the image base into a file offset: with a section at 0x1000
    // stored at 0x400, 0x1010 becomes 0x410. An address outside the stored sections gives 0, which
    // the directory readers above take as absent.
    uint32_t fileOffset(uint32_t rva) const {
        for (const Section& s : sections_)
            if (rva >= s.virtualAddress && rva < s.virtualAddress + s.rawSize) return rva - s.virtualAddress + s.rawOffset;
        return 0;
    }

    std::vector<uint8_t> bytes_;
    uint32_t header_ = 0, optional_ = 0;
    std::vector<Section> sections_;
};

// The CRC that .gnu_debuglink records: CRC-32 with the reflected polynomial 0xEDB88320.
uint32_t crc32(const std::vector<uint8_t>& bytes) {
    // The register starts as all ones and is inverted at the end, as the standard CRC-32 requires.
    // In the inner loop 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so
    // the polynomial is applied without a branch.
    uint32_t crc = 0xFFFFFFFFu;
    for (uint8_t byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The code ranges [begin, end) that the .eh_frame records cover, as loaded at the image base:
// each CIE names how its FDEs encode their start (GCC writes pc-relative or absolute 4-byte
// values), each FDE gives its start and its length.
std::vector<std::pair<uint32_t, uint32_t>> unwoundRanges(const PeImage& image) {
    // A missing section gives an empty list, which the calling test treats as a failure and not as
    // proof that there are no records.
    std::vector<std::pair<uint32_t, uint32_t>> ranges;
    const PeImage::Section* section = image.section(".eh_frame");
    if (!section) return ranges;
    const std::vector<uint8_t> data = image.contents(*section);
    const uint32_t base = image.imageBase() + section->virtualAddress;
    auto u32 = [&](size_t at) {
        return at + 4 <= data.size() ? static_cast<uint32_t>(data[at] | data[at + 1] << 8 | data[at + 2] << 16 |
                                                             static_cast<uint32_t>(data[at + 3]) << 24)
                                     : 0u;
    };
    // Reads an unsigned LEB128 number, 7 bits per byte with the lowest first, and moves at past
    // it: E5 8E 26 gives 624485. The callers drop the value, so it can also skip the signed data
    // alignment, which has the same length rule.
    auto leb = [&](size_t& at) {
        uint32_t value = 0;
        for (int shift = 0; at < data.size() && shift < 35; shift += 7) {
            const uint8_t byte = data[at++];
            value |= static_cast<uint32_t>(byte & 0x7F) << shift;
            if (!(byte & 0x80)) break;
        }
        return value;
    };
    std::map<size_t, uint8_t> encodings;  // per CIE offset: the FDE pointer encoding
    for (size_t at = 0; at + 8 <= data.size();) {
        const uint32_t length = u32(at);
        // A length of 0 marks the end of the records, and 0xFFFFFFFF announces a 64-bit length,
        // which this reader does not follow.
        if (length == 0 || length == 0xFFFFFFFFu) break;
        const size_t body = at + 4, next = body + length;
        const uint32_t id = u32(body);
        if (id == 0) {
            size_t p = body + 5;  // after the version
            std::string augmentation;
            while (p < data.size() && data[p]) augmentation += static_cast<char>(data[p++]);
            ++p;
            leb(p);  // code alignment
            leb(p);  // data alignment
            leb(p);  // return register (a byte in version 1, below 128 here)
            uint8_t encoding = 0;  // absolute
            if (!augmentation.empty() && augmentation[0] == 'z') {
                leb(p);  // the augmentation data's length
                // Each letter after the z owns some bytes of the data, in the same order, so those
                // before R must be skipped exactly. For "zPLR", P takes 5 bytes and L takes 1, and
                // the next byte is the encoding.
                for (size_t i = 1; i < augmentation.size() && p < data.size(); ++i) {
                    if (augmentation[i] == 'R') encoding = data[p++];
                    else if (augmentation[i] == 'L') ++p;
                    else if (augmentation[i] == 'P') p += 5;  // its encoding and a 4-byte pointer
                }
            }
            encodings[at] = encoding;
        } else {
            // In an FDE the id is the distance back from the id field to its CIE. A record at 0x18
            // has its id field at 0x1C, so an id of 0x1C leads to the CIE at 0.
            const size_t cie = body - id;
            const uint8_t encoding = encodings.count(cie) ? encodings[cie] : 0;
            const size_t field = body + 4;
            uint32_t begin = u32(field);
            // A pc-relative start counts from the address of the field itself. Unsigned arithmetic
            // wraps, so a negative distance, as for code placed before this section, still gives
            // the right address.
            if ((encoding & 0x70) == 0x10) begin += base + static_cast<uint32_t>(field);  // pc-relative
            ranges.push_back({begin, begin + u32(field + 4)});
        }
        at = next;
    }
    return ranges;
}

// Windows ignores case in library names, and import tables spell them differently, so names are
// brought to upper case to match the allowed set. Only ASCII letters change.
std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return s;
}

class ShippedDll : public ::testing::Test {
protected:
    // path must stay declared before image, since members are initialized in order and image reads
    // the file that path names.
    const std::string path = besideExecutable("bevelkit.dll");
    const PeImage image{readFile(path)};
};

TEST_F(ShippedDll, IsAStrippedGuiSubsystemDllWithNoLinkTime) {
    // This has to stop the test: reads outside the file give 0, and the checks below that expect 0
    // for the link time and the symbol count would otherwise pass on a missing file.
    ASSERT_TRUE(image.valid()) << path << " is not a PE32 image";
    EXPECT_EQ(image.machine(), 0x14Cu) << "i386";
    EXPECT_NE(image.characteristics() & 0x2000u, 0u) << "IMAGE_FILE_DLL";
    EXPECT_EQ(image.subsystem(), 2u) << "the Windows GUI subsystem, not the console (3)";
    EXPECT_NE(image.dllCharacteristics() & 0x0040u, 0u) << "DYNAMIC_BASE";
    EXPECT_NE(image.dllCharacteristics() & 0x0100u, 0u) << "NX_COMPAT";
    EXPECT_EQ(image.timeDateStamp(), 0u) << "a link time would make every build differ";
    EXPECT_EQ(image.symbolCount(), 0u) << "COFF symbols are left";
    // rfind with position 0 matches at the start of the name only, so .debug_info is refused while
    // .gnu_debuglink may stay.
    for (const PeImage::Section& s : image.sections()) EXPECT_NE(s.name.rfind(".debug", 0), 0u) << s.name;
}

TEST_F(ShippedDll, ExportsOnlyTheEntryAndImportsOnlyTheSystemLibraries) {
    ASSERT_TRUE(image.valid()) << path;
    EXPECT_EQ(image.exportNames(), std::vector<std::string>{"KOVAPluginMain"});
    const std::set<std::string> allowed = {"KERNEL32.DLL", "USER32.DLL", "GDI32.DLL", "MSVCRT.DLL"};
    const std::vector<std::string> imported = image.importedLibraries();
    // With an empty list the loop below would check nothing and pass.
    EXPECT_FALSE(imported.empty());
    for (const std::string& library : imported) EXPECT_EQ(allowed.count(upper(library)), 1u) << library;
}

TEST_F(ShippedDll, NamesItsDebugFileWhoseChecksumMatches) {
    ASSERT_TRUE(image.valid()) << path;
    const PeImage::Section* link = image.section(".gnu_debuglink");
    ASSERT_NE(link, nullptr) << "no .gnu_debuglink section";
    const std::vector<uint8_t> record = image.contents(*link);
    // The file name, NUL-terminated and padded to four bytes, then the debug file's CRC-32.
    const std::string name(reinterpret_cast<const char*>(record.data()), strnlen(reinterpret_cast<const char*>(record.data()), record.size()));
    ASSERT_EQ(name, "bevelkit.dll.debug");
    // Adding 4 covers the NUL and the rounding up to a multiple of four. The expected name has 18
    // characters, so its NUL is at 18, one byte of padding follows, and the CRC starts at (18 + 4)
    // & ~3 = 20.
    const size_t crcAt = (name.size() + 4) & ~size_t{3};
    ASSERT_GE(record.size(), crcAt + 4);
    const uint32_t recorded = static_cast<uint32_t>(record[crcAt] | record[crcAt + 1] << 8 | record[crcAt + 2] << 16 |
                                                    static_cast<uint32_t>(record[crcAt + 3]) << 24);
    const std::vector<uint8_t> debugFile = readFile(besideExecutable("bevelkit.dll.debug"));
    ASSERT_FALSE(debugFile.empty()) << "bevelkit.dll.debug is missing beside the DLL";
    EXPECT_EQ(recorded, crc32(debugFile)) << "the debug file is not the one of this DLL";
    // The image is a temporary, so the pointer is just compared with null and not kept.
    EXPECT_NE(PeImage(debugFile).section(".debug_info"), nullptr) << "the debug file holds no DWARF";
}

// Built without exceptions, the plug-in's own code needs no unwind records: what .eh_frame
// holds belongs to the compiler's runtime alone.
TEST_F(ShippedDll, CarriesNoUnwindRecordsForThePluginsOwnCode) {
    ASSERT_TRUE(image.valid()) << path;
    // The entry point stands for the plug-in's code: if its address lies in none of the ranges,
    // the test passes. Both sides are addresses at the preferred image base.
    const uint32_t entry = image.firstExportAddress();
    ASSERT_NE(entry, 0u);
    const std::vector<std::pair<uint32_t, uint32_t>> ranges = unwoundRanges(image);
    EXPECT_FALSE(ranges.empty()) << "no runtime routine has a record either: the reading went wrong";
    for (const auto& range : ranges)
        EXPECT_FALSE(entry >= range.first && entry < range.second)
            << std::hex << "KOVAPluginMain at 0x" << entry << " has an unwind record, 0x" << range.first << "-0x"
            << range.second;
}

// Looks a string up in the table for US English (0409) with the Unicode code page (04B0), which
// the resource must use as well. The length that Windows reports counts the closing NUL, which is
// cut off so that the result compares equal to plain text. "(missing)" keeps an absent entry apart
// from an empty one.
std::string versionString(const std::vector<char>& block, const char* name) {
    void* value = nullptr;
    UINT length = 0;
    const std::string query = std::string("\\StringFileInfo\\040904B0\\") + name;
    if (!VerQueryValueA(block.data(), query.c_str(), &value, &length) || !value) return "(missing)";
    return std::string(static_cast<const char*>(value), length && static_cast<const char*>(value)[length - 1] == 0 ? length - 1 : length);
}

TEST_F(ShippedDll, VersionResourceAndImageVersionCarryTheProjectVersion) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
    ASSERT_GT(size, 0u) << "no version resource in " << path;
    std::vector<char> block(size);
    ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, size, block.data()));

    const struct {
        const char* name;
        std::string expected;
    } strings[] = {{"FileVersion", BK_VERSION},
                   {"ProductVersion", BK_VERSION},
                   {"ProductName", "bevelkit"},
                   {"OriginalFilename", "bevelkit.dll"}};
    for (const auto& s : strings) EXPECT_EQ(versionString(block, s.name), s.expected) << s.name;
    // The wording of these two is left open, so they just have to exist and hold some text.
    for (const char* name : {"FileDescription", "LegalCopyright"}) {
        const std::string text = versionString(block, name);
        EXPECT_TRUE(text != "(missing)" && !text.empty()) << name;
    }

    // VS_FIXEDFILEINFO: signature, structure version, then file and product versions as
    // major << 16 | minor and patch << 16 | build.
    void* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\", &fixed, &length));
    // 24 bytes are six 32-bit words, exactly enough for the indexes 0 to 5 read below.
    ASSERT_GE(length, 24u);
    const uint32_t* words = static_cast<const uint32_t*>(fixed);
    EXPECT_EQ(words[0], 0xFEEF04BDu);
    // A version 2.1.3 would give 0x00020001 for high and 0x00030000 for low, whose lower half, the
    // build number, is expected to be 0.
    const uint32_t high = BK_VERSION_MAJOR << 16 | BK_VERSION_MINOR, low = BK_VERSION_PATCH << 16;
    EXPECT_EQ(words[2], high) << "file version, major and minor";
    EXPECT_EQ(words[3], low) << "file version, patch";
    EXPECT_EQ(words[4], high) << "product version, major and minor";
    EXPECT_EQ(words[5], low) << "product version, patch";

    ASSERT_TRUE(image.valid()) << path;
    // The PE header has room for a major and a minor number only, so the patch is checked in the
    // resource alone.
    EXPECT_EQ(image.majorImageVersion(), BK_VERSION_MAJOR);
    EXPECT_EQ(image.minorImageVersion(), BK_VERSION_MINOR);
}

}  // namespace
